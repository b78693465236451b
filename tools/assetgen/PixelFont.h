#pragma once
// A built-in 5x7 pixel font (capitals, digits, a few signs) for the words painted into
// pictures, such as badge banners and the stage-clear sign.

#include "tools/assetgen/Image.h"

#include <string_view>

namespace assetgen {

/// Draws text with the built-in 5x7 font.
class PixelFont {
  public:
    /// Width in pixels of text at the given integer scale (one blank column between letters).
    static int measure(std::string_view text, int scale);
    /// Draws text with its top-left corner at (x, y), each font pixel a scale x scale block.
    static void draw(Image& image, std::string_view text, int x, int y, int scale, Rgba color);
    /// Draws text centred horizontally on cx.
    static void drawCentred(Image& image, std::string_view text, int cx, int y, int scale, Rgba color);
};

} // namespace assetgen
