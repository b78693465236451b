#pragma once
// The glyphs of one font at one pixel size, each rasterised once into shared atlas pages.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One cached glyph: where its coverage sits in an atlas page and where it sits in its cell.
struct Glyph {
    Texture* page = nullptr; ///< null for a glyph with no visible pixels (a space)
    Rect source;             ///< pixels in the page, one transparent pixel of margin on every side
    Vec2 cellOffset;         ///< top left of `source` inside the glyph's cell (x right, y down)
    int cellLeft = 0;        ///< the cell starts this far left of the pen
    int advance = 0;
};

/// Glyphs of a font file at a pixel size. Each glyph is rendered the way SDL_ttf renders it inside a
/// string (a cell of the font's height with the glyph on the baseline), trimmed to its visible pixels
/// and packed into 1024 x 1024 pages, shared by every font and size, of white texels whose alpha is the
/// coverage. Atlases and pages live for the whole run, like the fonts they read.
class GlyphAtlas {
  public:
    /// The atlas of `fontFile` at `pixelSize`; null (logged once) when the font cannot be opened.
    static GlyphAtlas* get(const std::string& fontFile, int pixelSize);
    /// Number of characters of UTF-8 `text` the font cannot draw.
    static int countMissingGlyphs(const std::string& fontFile, const std::string& text);

    /// The glyph of a code point, rasterised on first use.
    const Glyph& glyph(uint32_t codepoint);
    /// True when the glyph of a code point has been rasterised.
    bool has(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    /// Makes the next atlas page ahead when the one being filled is nearly full (or none exists yet),
    /// so the glyph that overflows it does not pay for a new page; true when it made one.
    static bool prepareNextPage();
    /// Glyphs rasterised by every atlas since the program started.
    static size_t rasterisedTotal();
    /// Kerning between two consecutive code points in pixels.
    int kerning(uint32_t left, uint32_t right) const;
    /// Width in pixels of one line of UTF-8 text, as SDL_ttf measures it.
    int lineWidth(const std::string& utf8) const;
    /// How many bytes of UTF-8 `text` fit in `width` pixels (SDL_ttf's measure), and their width.
    size_t fittingBytes(const std::string& utf8, int width) const;
    /// The whole text rasterised at once by SDL_ttf (shaped, so with its ligatures and kerning): white
    /// texels with the coverage as alpha. `wrap` 0 breaks only at newlines; `align` is 0 left, 1 centre,
    /// 2 right. Null for text that draws nothing.
    Ptr<Texture> renderWhole(const std::string& utf8, int wrap, int align) const;
    int height() const { return height_; }
    int lineSkip() const { return lineSkip_; }
    /// Glyphs rasterised so far (each once for the life of the atlas).
    size_t rasterisedCount() const { return glyphs_.size(); }

    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  private:
    explicit GlyphAtlas(void* font);
    Glyph rasterise(uint32_t codepoint);
    Glyph pack(const std::vector<uint8_t>& alpha, int width, int height);

    void* font_; // TTF_Font, opened and kept by the font table
    int height_ = 0;
    int lineSkip_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

/// Decodes one UTF-8 character at `i` and advances past it; an invalid sequence yields 0xFFFFFFFF.
uint32_t nextCodepoint(const std::string& text, size_t& i);

} // namespace engine
