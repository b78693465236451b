/*
 * Turns a string into placed glyphs and draws them as textured quads. A change of text, font size,
 * wrap width, alignment or shadow goes through layout(), which drops the old placement, fetches
 * the atlas for the rounded pixel size and refills placed_. That happens glyph by glyph or, when a
 * line's measured width differs from the sum of its glyphs, as one picture of the whole text.
 * draw() and composePixels() only read the result, so a new text colour needs no layout. Placement
 * runs y down from the top left, and draw() flips it into node space.
 */
#include "engine/core/Label.h"

#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Rounds to the nearest whole pixel with a floor of 1: 12.5 gives 13 and 0.2 gives 1.
// createWithTTF() and layout() both use it, so they ask for the same atlas.
int pixelSize(float fontSize) {
    return std::max(1, int(std::lround(fontSize)));
}

bool isNewline(uint32_t c) {
    return c == '\n' || c == '\r';
}

/// Where SDL_ttf may break a wrapped line.
bool isDelimiter(uint32_t c) {
    return c == ' ' || isNewline(c);
}

/// Straight-alpha `color` painted through `alpha` (0-255) over one RGBA pixel.
void paintOver(uint8_t* px, float alpha, const Color4B& color) {
    // Both alphas run 0-255, so dividing by 255 twice gives a coverage of 0-1.
    float a = alpha * float(color.a) / (255.0f * 255.0f);
    // Leaving here also keeps `out` above zero for the division below.
    if (a <= 0.0f) return;
    // What shows of the old pixel. Half coverage over an opaque pixel gives a = 0.5, below = 0.5
    // and out = 1, so the two colours are averaged.
    float below = px[3] / 255.0f * (1.0f - a);
    float out = a + below;
    const uint8_t src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::lround((src[c] * a + px[c] * below) / out));
    px[3] = uint8_t(std::lround(out * 255.0f));
}

// The products are computed as int and truncated: 128 * 128 / 255 gives 64, and a context value of
// 255 leaves the channel unchanged.
Color4B tinted(const Color4B& color, const DrawContext& context) {
    return {uint8_t(color.r * context.color.r / 255), uint8_t(color.g * context.color.g / 255),
            uint8_t(color.b * context.color.b / 255), uint8_t(color.a * context.opacity / 255)};
}

} // namespace

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                float maxLineWidth, TextAlignment alignment) {
    // Tested before anything is built, so a font without an atlas gives null instead of an empty
    // label.
    if (!GlyphAtlas::get(fontFile, pixelSize(fontSize))) return nullptr;
    Ptr<Label> label(new Label());
    label->init();
    // The fields are set directly rather than through the setters, so the text is laid out once,
    // at the end.
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->maxLineWidth_ = maxLineWidth;
    label->alignment_ = alignment;
    label->layout();
    return label;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    // Setting the same text again costs one comparison and keeps the placement.
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
}

void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    // The offset is part of the content size and of the text's origin, so the shadow needs a
    // layout although no glyph changes.
    layout();
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    layout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    layout();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    layout();
}

// Lines as SDL_ttf's wrapped rendering makes them: at every newline and, with a maximum width, before
// the last space that still fits (in the middle of a word that alone is too long).
std::vector<std::string> Label::splitLines() const {
    std::vector<std::string> lines;
    int wrap = maxLineWidth_ > 0.0f ? int(std::lround(maxLineWidth_)) : 0;
    size_t pos = 0;
    while (pos < text_.size()) {
        std::string rest = text_.substr(pos);
        // At least one byte, so a character wider than the wrap width still gets a line and the
        // outer loop moves on.
        size_t fits = wrap > 0 ? std::max<size_t>(atlas_->fittingBytes(rest, wrap), 1) : rest.size();
        size_t i = 0, cut = std::string::npos, resume = std::string::npos;
        bool newline = false;
        while (i < rest.size()) {
            size_t start = i;
            uint32_t c = nextCodepoint(rest, i);
            if (isNewline(c)) {
                // The line ends before the newline and the next one starts after it, with "\r\n"
                // counted as one break.
                cut = start;
                if (c == '\r' && i < rest.size() && rest[i] == '\n') ++i;
                resume = i;
                newline = true;
                break;
            }
            // A wrapped line keeps its last space: SDL_ttf measures it (it draws nothing).
            if (wrap > 0 && isDelimiter(c)) cut = resume = i;
            // Tested after the delimiter, so a space that just fits still counts as a cut. For "ab
            // cd" with 4 fitting bytes, the cut is at 3 and the lines are "ab " and "cd".
            if (i >= fits) break;
        }
        // When the loop has reached the end of the text, the rest fits and is kept whole, whatever
        // spaces it contains. A newline at the very end adds no empty line after it.
        if (newline || (i < rest.size() && cut != std::string::npos)) {
            lines.push_back(rest.substr(0, cut));
            pos += resume;
        } else {
            lines.push_back(rest.substr(0, i));
            pos += i;
        }
    }
    return lines;
}

int Label::placeLine(const std::string& line, int x, int y) {
    int pen = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t c = nextCodepoint(line, i);
        // Kerning belongs to a pair, so the first character has none; 0 marks that there is no
        // previous one.
        if (previous != 0) pen += atlas_->kerning(previous, c);
        const Glyph& glyph = atlas_->glyph(c);
        // A glyph without a page places nothing but still moves the pen.
        if (glyph.page)
            placed_.push_back({&glyph, float(x + pen - glyph.cellLeft) + glyph.cellOffset.x,
                               float(y) + glyph.cellOffset.y});
        pen += glyph.advance;
        previous = c;
    }
    // Does not include x, so layOutGlyphs() can compare it directly with the atlas's measured
    // width.
    return pen;
}

// Lays the text out in pixels (1 font pixel is 1 scene unit), with the shadow's offset added to the
// content size.
void Label::layout() {
    // Cleared before any return below, so a missing atlas or empty text leaves nothing to draw.
    // The entries also point at glyphs of the previous atlas or at wholeGlyph_, which may be about
    // to change.
    placed_.clear();
    whole_ = nullptr;
    atlas_ = GlyphAtlas::get(fontFile_, pixelSize(fontSize_));
    setTexture(nullptr);
    if (!atlas_ || text_.empty()) return;
    if (!layOutGlyphs()) layOutWhole();
    if (placed_.empty()) return;
    // The shadow offset is y up; the text box runs down.
    int dx = shadow_ ? int(std::lround(shadowOffset_.x)) : 0;
    // An offset of (2, -2) becomes dx = 2, dy = 2, which is right and down in the text box.
    int dy = shadow_ ? -int(std::lround(shadowOffset_.y)) : 0;
    // A shadow to the left or above pushes the text instead, so neither gets a negative
    // coordinate: dx = -3 puts the text at 3 and the shadow at 0.
    textOrigin_ = Vec2(float(dx < 0 ? -dx : 0), float(dy < 0 ? -dy : 0));
    shadowShift_ = Vec2(float(dx), float(dy));
    setContentSize(Size(textSize_.width + float(std::abs(dx)), textSize_.height + float(std::abs(dy))));
}

// False when some line is not the sum of its glyphs (SDL_ttf shaped it).
bool Label::layOutGlyphs() {
    bool wrapped = maxLineWidth_ > 0.0f || text_.find_first_of("\r\n") != std::string::npos;
    std::vector<std::string> lines = wrapped ? splitLines() : std::vector<std::string>{text_};
    std::vector<int> widths;
    int width = 0;
    for (const std::string& line : lines) {
        widths.push_back(atlas_->lineWidth(line));
        width = std::max(width, widths.back());
    }
    // SDL_ttf's wrapped picture is as wide as the wrap width once it wraps or aligns other than left.
    if (maxLineWidth_ > 0.0f && (lines.size() > 1 || alignment_ != TextAlignment::Left))
        width = int(std::lround(maxLineWidth_));
    // Without wrapping or newlines the font's height is used; otherwise each line takes a full
    // line skip, so 3 lines at a skip of 20 are 60 high.
    int height = wrapped ? int(lines.size()) * atlas_->lineSkip() : atlas_->height();
    textSize_ = Size(float(width), float(height));
    // Nothing to place counts as success, so the whole-text fallback is not tried.
    if (width <= 0 || height <= 0) return true;
    for (size_t k = 0; k < lines.size(); ++k) {
        // Left-aligned lines stay at 0. A 51 pixel line centred in a wrap width of 100 starts at
        // (49 + 1) / 2 = 25; without a wrap width it would start at 49 / 2 = 24.
        int x = 0;
        // Centred lines round as SDL_ttf rounds them: up when wrapping to a width, down otherwise.
        if (wrapped && alignment_ == TextAlignment::Center)
            x = (width - widths[k] + (maxLineWidth_ > 0.0f)) / 2;
        if (wrapped && alignment_ == TextAlignment::Right) x = width - widths[k];
        // One mismatching line discards the lines already placed, because the fallback draws the
        // complete text.
        if (placeLine(lines[k], x, int(k) * atlas_->lineSkip()) != widths[k]) {
            placed_.clear();
            return false;
        }
    }
    return true;
}

void Label::layOutWhole() {
    int align = alignment_ == TextAlignment::Center ? 1 : alignment_ == TextAlignment::Right ? 2 : 0;
    whole_ = atlas_->renderWhole(text_, int(std::lround(std::max(0.0f, maxLineWidth_))), align);
    if (!whole_) return;
    textSize_ = whole_->getContentSize();
    // placed_ stores a pointer to its glyph, so this one has to be a member; whole_ holds the
    // texture that it refers to.
    wholeGlyph_.page = whole_;
    wholeGlyph_.source = Rect(0, 0, textSize_.width, textSize_.height);
    placed_.push_back({&wholeGlyph_, 0.0f, 0.0f});
}

void Label::draw(const DrawContext& context) {
    if (!context.renderer || placed_.empty()) return;
    // Two triangles that share the edge between corners 1 and 2.
    static constexpr int QUAD[6] = {0, 1, 2, 1, 3, 2};
    // Subtracting from the height turns y down into y up: in a box 30 high, a glyph 10 high with
    // its top at 5 spans y 15 to 25.
    const float boxHeight = getContentSize().height;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    auto addQuads = [&](Texture* page, const Vec2& shift, const Color4B& color) {
        const float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
        for (const Placed& p : placed_) {
            // A draw call takes one texture, so glyphs of other pages wait for their own call.
            if (p.glyph->page != page) continue;
            const Rect& r = p.glyph->source;
            float left = textOrigin_.x + shift.x + p.x, top = textOrigin_.y + shift.y + p.y;
            // Corners bottom left, bottom right, top left, top right in node space (y up).
            const Vec2 corners[4] = {{left, boxHeight - top - r.size.height},
                                     {left + r.size.width, boxHeight - top - r.size.height},
                                     {left, boxHeight - top},
                                     {left + r.size.width, boxHeight - top}};
            const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
            const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
            // Texture rows run downwards, so the bottom corners take v1 and the top ones v0.
            const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
            // Indices count from the start of the shared vertex list, so the second quad's begin
            // at 4.
            int base = int(vertices.size());
            for (int k = 0; k < 4; ++k) {
                Vec2 at = context.transform.apply(corners[k]);
                vertices.push_back({at.x, at.y, color, us[k], vs[k]});
            }
            for (int k : QUAD) indices.push_back(base + k);
        }
    };
    // One call per atlas page: the shadow's quads first, the text's over them.
    std::vector<Texture*> pages;
    for (const Placed& p : placed_)
        if (std::find(pages.begin(), pages.end(), p.glyph->page) == pages.end())
            pages.push_back(p.glyph->page);
    for (Texture* page : pages) {
        vertices.clear();
        indices.clear();
        if (shadow_) addQuads(page, shadowShift_, tinted(shadowColor_, context));
        addQuads(page, Vec2(), tinted(textColor_, context));
        context.renderer->drawTriangles(page, vertices.data(), int(vertices.size()), indices.data(),
                                        int(indices.size()), getBlendMode());
    }
}

// Uses the label's own text and shadow colours; the node's colour and opacity arrive through
// DrawContext and play no part here.
std::vector<uint8_t> Label::composePixels() const {
    const Size size = getContentSize();
    const int width = int(size.width), height = int(size.height);
    std::vector<uint8_t> canvas(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4, 0);
    auto paint = [&](const Vec2& shift, const Color4B& color) {
        for (const Placed& p : placed_) {
            const Rect& r = p.glyph->source;
            const std::vector<uint8_t>& texels = p.glyph->page->getPixels();
            const int pageWidth = p.glyph->page->getPixelsWide();
            for (int y = 0; y < int(r.size.height); ++y)
                for (int x = 0; x < int(r.size.width); ++x) {
                    int cx = int(textOrigin_.x + shift.x + p.x) + x,
                        cy = int(textOrigin_.y + shift.y + p.y) + y;
                    // Pixels outside the content box are dropped instead of being written past the
                    // canvas.
                    if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                    // Only the fourth byte of the RGBA texel is read, as coverage; the colour
                    // comes from the label.
                    uint8_t alpha =
                        texels[(size_t(r.origin.y + y) * size_t(pageWidth) + size_t(r.origin.x + x)) * 4 + 3];
                    paintOver(&canvas[(size_t(cy) * size_t(width) + size_t(cx)) * 4], alpha, color);
                }
        }
    };
    if (shadow_) paint(shadowShift_, shadowColor_);
    paint(Vec2(), textColor_);
    return canvas;
}

int Label::countMissingGlyphs(const std::string& fontFile, const std::string& text) {
    return GlyphAtlas::countMissingGlyphs(fontFile, text);
}

} // namespace engine
