#include "engine/core/Label.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL_ttf.h>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Opened fonts by (file, pixel size). Never closed: labels and glyph checks share them for the whole
// run, and the process-wide table outlives every label.
class FontCache {
  public:
    static FontCache& instance() {
        static FontCache* cache = new FontCache();
        return *cache;
    }

    TTF_Font* get(const std::string& fontFile, int pointSize) {
        if (!ready_) return nullptr;
        auto key = std::make_pair(fontFile, pointSize);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        std::string path = Resources::fullPathFor(fontFile);
        TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
        if (!font)
            Log::print("[label] cannot open font %s at %d: %s", fontFile.c_str(), pointSize, TTF_GetError());
        fonts_.emplace(key, font); // a failure is remembered, so it is logged once
        return font;
    }

  private:
    FontCache() {
        ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!ready_) Log::print("[label] SDL_ttf does not start: %s", TTF_GetError());
    }
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

int pixelSize(float fontSize) {
    return std::max(1, int(std::lround(fontSize)));
}

/// Decodes one UTF-8 character at `i` and advances past it; an invalid sequence yields 0xFFFFFFFF.
uint32_t nextCodepoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0) return 0xFFFFFFFFu;
    uint32_t cp = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFFFFFFu;
        cp = (cp << 6) | (byte(i++) & 0x3Fu);
    }
    return cp;
}

constexpr struct {
    TextAlignment alignment;
    int ttf;
} WRAP_ALIGN[] = {
    {TextAlignment::Left, TTF_WRAPPED_ALIGN_LEFT},
    {TextAlignment::Center, TTF_WRAPPED_ALIGN_CENTER},
    {TextAlignment::Right, TTF_WRAPPED_ALIGN_RIGHT},
};

/// Glyph coverage (0–255) of a rendered text, rows top to bottom.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

Coverage renderCoverage(TTF_Font* font, const std::string& text, float maxLineWidth,
                        TextAlignment alignment) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // Wrapped rendering also breaks lines at '\n', which single-line rendering would draw as a box.
    if (maxLineWidth > 0.0f || text.find('\n') != std::string::npos) {
        for (const auto& entry : WRAP_ALIGN) {
            if (entry.alignment == alignment) TTF_SetFontWrappedAlign(font, entry.ttf);
        }
        Uint32 wrap = maxLineWidth > 0.0f ? Uint32(std::lround(maxLineWidth)) : 0;
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    Coverage coverage;
    if (!surface) return coverage;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return coverage;
    coverage.width = rgba->w;
    coverage.height = rgba->h;
    coverage.alpha.resize(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y;
        for (int x = 0; x < rgba->w; ++x)
            coverage.alpha[size_t(y) * size_t(rgba->w) + size_t(x)] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return coverage;
}

/// Paints `color` through the coverage mask at (ox, oy) over straight-alpha RGBA pixels.
void paintOver(std::vector<uint8_t>& canvas, int canvasWidth, const Coverage& mask, int ox, int oy,
               const Color4B& color) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float a = mask.alpha[size_t(y) * size_t(mask.width) + size_t(x)] * color.a / (255.0f * 255.0f);
            if (a <= 0.0f) continue;
            uint8_t* px = &canvas[(size_t(y + oy) * size_t(canvasWidth) + size_t(x + ox)) * 4];
            float below = px[3] / 255.0f * (1.0f - a);
            float out = a + below;
            const uint8_t src[3] = {color.r, color.g, color.b};
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::lround((src[c] * a + px[c] * below) / out));
            px[3] = uint8_t(std::lround(out * 255.0f));
        }
    }
}

} // namespace

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                float maxLineWidth, TextAlignment alignment) {
    if (!FontCache::instance().get(fontFile, pixelSize(fontSize))) return nullptr;
    Ptr<Label> label(new Label());
    label->init();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->maxLineWidth_ = maxLineWidth;
    label->alignment_ = alignment;
    label->rebuild();
    return label;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    rebuild();
}

void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    rebuild();
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    rebuild();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    rebuild();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    rebuild();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    rebuild();
}

// Renders the text (and its shadow) into one texture; 1 font pixel is 1 scene unit.
void Label::rebuild() {
    TTF_Font* font = FontCache::instance().get(fontFile_, pixelSize(fontSize_));
    Coverage text =
        font && !text_.empty() ? renderCoverage(font, text_, maxLineWidth_, alignment_) : Coverage();
    if (text.width <= 0 || text.height <= 0) {
        setTexture(nullptr);
        return;
    }
    // The shadow offset is y up; texture rows run down.
    int dx = shadow_ ? int(std::lround(shadowOffset_.x)) : 0;
    int dy = shadow_ ? -int(std::lround(shadowOffset_.y)) : 0;
    int width = text.width + std::abs(dx);
    int height = text.height + std::abs(dy);
    int textX = dx < 0 ? -dx : 0;
    int textY = dy < 0 ? -dy : 0;
    std::vector<uint8_t> canvas(size_t(width) * size_t(height) * 4, 0);
    if (shadow_) paintOver(canvas, width, text, textX + dx, textY + dy, shadowColor_);
    paintOver(canvas, width, text, textX, textY, textColor_);
    setTexture(Texture::createWithPixels(width, height, std::move(canvas)));
}

int Label::countMissingGlyphs(const std::string& fontFile, const std::string& text) {
    TTF_Font* font = FontCache::instance().get(fontFile, 16);
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (cp == 0xFFFFFFFFu || !font || !TTF_GlyphIsProvided32(font, cp)) ++missing;
    }
    return missing;
}

} // namespace engine
