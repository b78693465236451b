#pragma once
// An RGBA picture with the small drawing toolkit the procedural art is made with. Coordinates
// are pixels, origin at the top-left corner, y downward (the PNG and atlas convention).

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

/// One 8-bit RGBA colour, straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

static_assert(sizeof(Rgba) == 4, "pixels are handed to libpng as packed RGBA bytes");

/// A point in picture space, pixels.
struct Point {
    float x = 0, y = 0;
};

/// Colour `a` moved toward `b` by t (0..1), alpha included.
Rgba mix(Rgba a, Rgba b, float t);
/// Colour scaled in brightness by f (alpha kept).
Rgba shade(Rgba c, float f);
/// Colour with alpha replaced.
Rgba withAlpha(Rgba c, uint8_t a);
/// Picks `a` or `b` by an ordered 4x4 dither of t (0 gives a, 1 gives b) at pixel (x, y).
Rgba dither(Rgba a, Rgba b, float t, int x, int y);

/// RGBA picture with drawing helpers; drawing outside the picture is clipped.
class Image {
  public:
    Image() = default;
    /// A width x height picture filled with `fill` (transparent by default).
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    /// Row-major RGBA bytes, width x height x 4.
    const std::vector<Rgba>& pixels() const { return pixels_; }

    /// Pixel at (x, y); transparent outside.
    Rgba get(int x, int y) const;
    /// Overwrites one pixel.
    void set(int x, int y, Rgba c);
    /// Draws c over one pixel with alpha blending.
    void blend(int x, int y, Rgba c);

    void fillRect(int x, int y, int w, int h, Rgba c);
    void strokeRect(int x, int y, int w, int h, Rgba c);
    /// Filled disc; pixels whose centre lies within r of (cx, cy).
    void fillCircle(float cx, float cy, float r, Rgba c);
    /// Filled ellipse with radii rx, ry.
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    /// Ring between radii inner and outer.
    void ring(float cx, float cy, float outer, float inner, Rgba c);
    /// Filled polygon (even-odd rule, pixel centres).
    void fillPolygon(std::span<const Point> points, Rgba c);
    /// One-pixel line from (x0, y0) to (x1, y1), ends included.
    void line(int x0, int y0, int x1, int y1, Rgba c);
    /// Thick line: discs of radius r along the segment.
    void thickLine(float x0, float y0, float x1, float y1, float r, Rgba c);
    /// Vertical gradient from top to bottom colour over the rectangle, dithered.
    void gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom);

    /// Colours every transparent pixel that touches an opaque one (4-neighbourhood) with c.
    void outline(Rgba c);
    /// Pixel-art lighting from the top-left: opaque edge pixels facing up-left get brighter,
    /// those facing down-right darker.
    void autoShade(float highlight, float shadow);
    /// Replaces every pixel of colour `from` by `to`.
    void recolor(Rgba from, Rgba to);

    /// Draws src over this picture with its top-left corner at (x, y).
    void blit(const Image& src, int x, int y);
    /// Copies src unblended into this picture at (x, y).
    void copy(const Image& src, int x, int y);
    /// The picture upscaled by an integer factor with nearest neighbour.
    Image upscaled(int factor) const;
    /// Upscaled by separate integer factors per axis.
    Image upscaled(int fx, int fy) const;
    /// Mirror image about the vertical centre line.
    Image mirroredX() const;
    /// Mirror image about the horizontal centre line.
    Image mirroredY() const;
    /// The picture rotated by a quarter turn clockwise.
    Image rotatedQuarter() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

} // namespace assetgen
