#pragma once
// A node that draws text from a TrueType font.

#include "engine/core/Sprite.h"
#include "engine/render/GlyphAtlas.h"

#include <string>
#include <vector>

namespace engine {

/// Horizontal alignment of the lines of a label.
enum class TextAlignment { Left, Center, Right };

/// UTF-8 text (Korean included) drawn with a TrueType font at a point size. The text is laid out as
/// SDL_ttf lays it out and drawn as quads of the font's cached glyphs (GlyphAtlas), so changing the
/// text rasterises nothing new once its characters have been seen. A line that SDL_ttf's shaping
/// changes (a ligature such as "fi", kerning) is not what its glyphs add up to: such a text is
/// rasterised whole instead, once per change of text. Colour and shadow never rasterise. The content
/// size is the laid-out text's size; it changes whenever the text, font or width change.
class Label : public Sprite {
  public:
    /// Null (logged) when the font file cannot be opened.
    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                    float maxLineWidth = 0.0f, TextAlignment alignment = TextAlignment::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Text colour (multiplied by the node colour).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    /// Adds a drop shadow drawn under the text at `offset` (scene units, y up).
    void enableShadow(const Color4B& color = {0, 0, 0, 128}, const Vec2& offset = {2, -2});
    void disableShadow();
    /// Word-wraps lines longer than this width; 0 = no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextAlignment alignment);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }

    /// The label as one straight-alpha RGBA picture of its content size (rows top to bottom), composed
    /// from the cached glyphs the way draw() lays them: for screenshots of text and for tests.
    std::vector<uint8_t> composePixels() const;

    /// Number of characters the font cannot draw in `text` (0 when every glyph is present).
    static int countMissingGlyphs(const std::string& fontFile, const std::string& text);

    void draw(const DrawContext& context) override;

  protected:
    Label() = default;
    ~Label() override;

  private:
    /// A glyph at its place: the top left of its atlas pixels in the label's text box (y down).
    struct Placed {
        const Glyph* glyph;
        float x, y;
    };
    void layout();
    bool layOutGlyphs();
    void layOutWhole();
    /// Places the line's glyphs with its pen at x; returns the pen's end.
    int placeLine(const std::string& line, int x, int y);
    std::vector<std::string> splitLines() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    float maxLineWidth_ = 0.0f;
    TextAlignment alignment_ = TextAlignment::Left;
    Color4B textColor_{255, 255, 255, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Vec2 shadowOffset_;
    GlyphAtlas* atlas_ = nullptr;
    std::vector<Placed> placed_;
    Ptr<Texture> whole_; ///< the text rasterised whole, when its glyphs do not add up to it
    Glyph wholeGlyph_;
    Size textSize_;    ///< the laid-out text without its shadow
    Vec2 textOrigin_;  ///< where the text box sits in the content box (y down)
    Vec2 shadowShift_; ///< the shadow relative to the text (y down)
};

} // namespace engine
