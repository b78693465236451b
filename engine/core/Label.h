#pragma once
// A node that draws text from a TrueType font.

#include "engine/core/Sprite.h"

#include <string>

namespace engine {

/// Horizontal alignment of the lines of a label.
enum class TextAlignment { Left, Center, Right };

/// UTF-8 text (Korean included) rendered with a TrueType font at a point size. The content size is
/// the rendered text's size; it changes whenever the text, font or width change.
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

    /// Number of characters the font cannot draw in `text` (0 when every glyph is present).
    static int countMissingGlyphs(const std::string& fontFile, const std::string& text);

  protected:
    Label() = default;
    ~Label() override;

  private:
    void rebuild();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    float maxLineWidth_ = 0.0f;
    TextAlignment alignment_ = TextAlignment::Left;
    Color4B textColor_{255, 255, 255, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Vec2 shadowOffset_;
};

} // namespace engine
