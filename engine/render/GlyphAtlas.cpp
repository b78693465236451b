#include "engine/render/GlyphAtlas.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/Resources.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace engine {

namespace {

// (Not PAGE_SIZE: the C library of the web build defines that as a macro.)
constexpr int ATLAS_PAGE_SIZE = 1024;
// A page with fewer rows than this left gets its successor made ahead (see prepareNextPage).
constexpr int NEXT_PAGE_ROWS = 256;
constexpr int MARGIN = 1; // transparent texels around each glyph, so linear filtering reads no neighbour

// Opened fonts and their atlases by (file, pixel size). Never closed: labels share them for the whole
// run, and the process-wide table outlives every label.
class FontTable {
  public:
    static FontTable& instance() {
        static FontTable* table = new FontTable();
        return *table;
    }

    TTF_Font* font(const std::string& fontFile, int pixelSize) {
        if (!ready_) return nullptr;
        auto key = std::make_pair(fontFile, pixelSize);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        std::string path = Resources::fullPathFor(fontFile);
        TTF_Font* font = path.empty() ? nullptr : open(path, pixelSize);
        if (!font)
            Log::warn("[label] cannot open font %s at %d: %s", fontFile.c_str(), pixelSize, TTF_GetError());
        fonts_.emplace(key, font); // a failure is remembered, so it is logged once
        return font;
    }

    std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>> atlases;
    // The pages every atlas packs into, and the shelf being filled.
    std::vector<Ptr<Texture>> pages;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    // A blank page made ahead, taken when the page being filled is full.
    Ptr<Texture> spare;

  private:
    FontTable() {
        ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!ready_) Log::warn("[label] SDL_ttf does not start: %s", TTF_GetError());
    }
    // The font file is read once, checked like every file of the pack, and its bytes kept: SDL_ttf
    // reads a font's glyphs from them for as long as the font is open.
    TTF_Font* open(const std::string& path, int pixelSize) {
        auto bytes = files_.find(path);
        if (bytes == files_.end()) {
            std::string contents, problem;
            if (!RegularFile::read(path, contents, problem)) {
                TTF_SetError("%s", problem.c_str());
                return nullptr;
            }
            bytes = files_.emplace(path, std::move(contents)).first;
        }
        return TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())), 1,
                              pixelSize);
    }

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> files_; ///< font file bytes by full path
};

size_t& rasterisedSoFar() {
    static size_t count = 0;
    return count;
}

// White texels with no coverage: one row is filled, then copied down the page (a page is 4 MB, and it
// is made on the frame a glyph first needs it).
std::vector<uint8_t> blankPage() {
    const size_t row = size_t(ATLAS_PAGE_SIZE) * 4;
    std::vector<uint8_t> blank(row * ATLAS_PAGE_SIZE);
    for (size_t i = 0; i < row; i += 4) blank[i] = blank[i + 1] = blank[i + 2] = 255;
    for (size_t y = 1; y < size_t(ATLAS_PAGE_SIZE); ++y)
        std::memcpy(blank.data() + y * row, blank.data(), row);
    return blank;
}

TTF_Font* ttf(void* font) {
    return static_cast<TTF_Font*>(font);
}

/// The coverage of a rendered surface, rows top to bottom.
std::vector<uint8_t> coverageOf(SDL_Surface* surface, int& width, int& height) {
    std::vector<uint8_t> alpha;
    width = height = 0;
    if (!surface) return alpha;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return alpha;
    width = rgba->w;
    height = rgba->h;
    alpha.resize(size_t(width) * size_t(height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y;
        for (int x = 0; x < width; ++x) alpha[size_t(y) * size_t(width) + size_t(x)] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return alpha;
}

} // namespace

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

GlyphAtlas* GlyphAtlas::get(const std::string& fontFile, int pixelSize) {
    FontTable& table = FontTable::instance();
    auto key = std::make_pair(fontFile, pixelSize);
    auto it = table.atlases.find(key);
    if (it != table.atlases.end()) return it->second.get();
    TTF_Font* font = table.font(fontFile, pixelSize);
    if (!font) return nullptr;
    auto made = table.atlases.emplace(key, std::unique_ptr<GlyphAtlas>(new GlyphAtlas(font)));
    return made.first->second.get();
}

int GlyphAtlas::countMissingGlyphs(const std::string& fontFile, const std::string& text) {
    TTF_Font* font = FontTable::instance().font(fontFile, 16);
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (cp == 0xFFFFFFFFu || !font || !TTF_GlyphIsProvided32(font, cp)) ++missing;
    }
    return missing;
}

GlyphAtlas::GlyphAtlas(void* font)
    : font_(font), height_(TTF_FontHeight(ttf(font))), lineSkip_(TTF_FontLineSkip(ttf(font))) {}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::prepareNextPage() {
    FontTable& t = FontTable::instance();
    bool nearlyFull = t.pages.empty() || t.shelfY + t.shelfHeight + NEXT_PAGE_ROWS > ATLAS_PAGE_SIZE;
    if (t.spare || !nearlyFull) return false;
    t.spare = Texture::createWithPixels(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, blankPage());
    return true;
}

size_t GlyphAtlas::rasterisedTotal() {
    return rasterisedSoFar();
}

const Glyph& GlyphAtlas::glyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    ++rasterisedSoFar();
    return glyphs_.emplace(codepoint, rasterise(codepoint)).first->second;
}

int GlyphAtlas::kerning(uint32_t left, uint32_t right) const {
    return TTF_GetFontKerningSizeGlyphs32(ttf(font_), left, right);
}

int GlyphAtlas::lineWidth(const std::string& utf8) const {
    int width = 0;
    if (utf8.empty() || TTF_SizeUTF8(ttf(font_), utf8.c_str(), &width, nullptr) != 0) return 0;
    return width;
}

size_t GlyphAtlas::fittingBytes(const std::string& utf8, int width) const {
    int extent = 0, count = 0;
    if (utf8.empty() || TTF_MeasureUTF8(ttf(font_), utf8.c_str(), width, &extent, &count) != 0) return 0;
    size_t bytes = 0;
    for (int k = 0; k < count && bytes < utf8.size(); ++k) nextCodepoint(utf8, bytes);
    return bytes;
}

Ptr<Texture> GlyphAtlas::renderWhole(const std::string& utf8, int wrap, int align) const {
    TTF_Font* font = ttf(font_);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // Wrapped rendering also breaks lines at '\n', which single-line rendering would draw as a box.
    if (wrap > 0 || utf8.find_first_of("\r\n") != std::string::npos) {
        TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, Uint32(std::max(0, wrap)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    int width = 0, height = 0;
    std::vector<uint8_t> alpha = coverageOf(surface, width, height);
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    return Texture::createWithPixels(width, height, std::move(rgba));
}

// The cell SDL_ttf draws for one glyph: the font's height, the pen max(0, -minx) from its left edge.
Glyph GlyphAtlas::rasterise(uint32_t codepoint) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf(font_), codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return {};
    int width = 0, height = 0;
    std::vector<uint8_t> cell =
        coverageOf(TTF_RenderGlyph32_Blended(ttf(font_), codepoint, {255, 255, 255, 255}), width, height);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cell[size_t(y) * size_t(width) + size_t(x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Glyph glyph;
    glyph.advance = advance;
    glyph.cellLeft = std::max(0, -minx);
    if (right < 0) return glyph;
    int w = right - left + 1 + 2 * MARGIN, h = bottom - top + 1 + 2 * MARGIN;
    std::vector<uint8_t> trimmed(size_t(w) * size_t(h), 0);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            trimmed[size_t(y - top + MARGIN) * size_t(w) + size_t(x - left + MARGIN)] =
                cell[size_t(y) * size_t(width) + size_t(x)];
    Glyph packed = pack(trimmed, w, h);
    glyph.page = packed.page;
    glyph.source = packed.source;
    glyph.cellOffset = Vec2(float(left - MARGIN), float(top - MARGIN));
    return glyph;
}

// Shelf packing into the pages all fonts and sizes share: glyphs go left to right along a shelf as
// tall as its tallest glyph; a full page starts another.
Glyph GlyphAtlas::pack(const std::vector<uint8_t>& alpha, int width, int height) {
    if (width > ATLAS_PAGE_SIZE || height > ATLAS_PAGE_SIZE) return {};
    FontTable& t = FontTable::instance();
    if (t.pages.empty() || t.shelfX + width > ATLAS_PAGE_SIZE) {
        t.shelfY += t.shelfHeight;
        t.shelfX = 0;
        t.shelfHeight = 0;
    }
    if (t.pages.empty() || t.shelfY + height > ATLAS_PAGE_SIZE) {
        t.pages.push_back(t.spare ? std::move(t.spare)
                                  : Texture::createWithPixels(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, blankPage()));
        t.shelfX = t.shelfY = t.shelfHeight = 0;
    }
    Texture* page = t.pages.back();
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) rgba[i * 4 + 3] = alpha[i];
    page->writePixels(t.shelfX, t.shelfY, width, height, rgba.data());
    Glyph glyph;
    glyph.page = page;
    glyph.source = Rect(float(t.shelfX), float(t.shelfY), float(width), float(height));
    t.shelfX += width;
    t.shelfHeight = std::max(t.shelfHeight, height);
    return glyph;
}

} // namespace engine
