/*
 * A small software rasteriser on RGBA pixels whose colours are not premultiplied by alpha. Shapes
 * work out which pixels they cover and hand them to blend, which checks the bounds itself, so a
 * shape may run over the edge. Circles, polygons and thick lines test pixel centres, at x + 0.5
 * and y + 0.5, and a pixel is either covered or not, without smoothing. outline and autoShade read
 * from a snapshot while they write, and the scaling, mirroring and turning methods return new
 * images.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    // Clamping t keeps the result between a and b; from 10 to 20 at 0.25 the value 12.5 rounds to
    // 13.
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * std::clamp(t, 0.0f, 1.0f)));
}

uint8_t clamp8(float v) {
    // The clamp comes before the narrowing: 200 * 1.5 = 300 becomes 255, where a plain cast would
    // wrap to 44.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// An ordered-dither matrix: each value from 0 to 15 occurs once, spread so that neighbouring cells
// differ strongly.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

Rgba mix(Rgba a, Rgba b, float t) {
    return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

Rgba shade(Rgba c, float f) {
    return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    return {c.r, c.g, c.b, a};
}

Rgba dither(Rgba a, Rgba b, float t, int x, int y) {
    // Thresholds run from 1/32 to 31/32, so t = 0 always gives a and t = 1 always gives b. At t =
    // 0.5, eight of the sixteen cells give b.
    const float threshold = (kBayer4[y & 3][x & 3] + 0.5f) / 16.0f;
    return t > threshold ? b : a;
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Rgba Image::get(int x, int y) const {
    // Reads outside return a default colour, so code that looks at neighbours needs no bounds
    // checks of its own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Image::blend(int x, int y, Rgba c) {
    // An opaque colour replaces the pixel outright; set does the bounds check on this path.
    if (c.a == 255) return set(x, y, c);
    if (c.a == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float sa = c.a / 255.0f;
    const float da = d.a / 255.0f;
    // Source-over blending. Dividing by oa restores the unpremultiplied colour: over a fully
    // transparent pixel the result is c itself, not a darkened c. oa cannot be zero, as c.a is at
    // least 1 here.
    const float oa = sa + da * (1 - sa);
    auto channel = [&](uint8_t s, uint8_t t) { return clamp8((s * sa + t * da * (1 - sa)) / oa); };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), clamp8(oa * 255)};
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, c);
}

void Image::strokeRect(int x, int y, int w, int h, Rgba c) {
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    // The sides leave out the corner rows, so a translucent colour is not blended twice there.
    fillRect(x, y + 1, 1, h - 2, c);
    fillRect(x + w - 1, y + 1, 1, h - 2, c);
}

void Image::fillCircle(float cx, float cy, float r, Rgba c) {
    fillEllipse(cx, cy, r, r, c);
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) blend(x, y, c);
        }
}

void Image::ring(float cx, float cy, float outer, float inner, Rgba c) {
    const int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
    const int y0 = static_cast<int>(std::floor(cy - outer)), y1 = static_cast<int>(std::ceil(cy + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Both radii are inclusive, and an inner radius of 0 gives a full disc.
            if (d <= outer && d >= inner) blend(x, y, c);
        }
}

void Image::fillPolygon(std::span<const Point> points, Rgba c) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    std::vector<float> xs;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i], b = points[(i + 1) % points.size()];
            // One end is inclusive and the other not, so a vertex exactly on the scan line is not
            // counted twice where an edge passes through it. Horizontal edges never pass the test,
            // which keeps b.y - a.y from being zero.
            if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are filled in pairs, the even-odd rule, so areas covered twice stay
        // empty.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Crossings at 2.3 and 5.6 fill pixels 2 to 5, whose centres are 2.5 to 5.5.
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x + 0.5f <= xs[i + 1]; ++x)
                blend(x, y, c);
        }
    }
}

void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    // Bresenham's algorithm with dy kept negative, so one error term serves all directions. Both
    // end points are drawn.
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken before either step, so both tests see the same error; when both hold, the line
        // moves diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float r, Rgba c) {
    const int x0i = static_cast<int>(std::floor(std::min(x0, x1) - r)),
              x1i = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    const int y0i = static_cast<int>(std::floor(std::min(y0, y1) - r)),
              y1i = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = y0i; y <= y1i; ++y)
        for (int x = x0i; x <= x1i; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the segment, as a fraction of its length. The clamp gives round
            // ends, and a segment of no length becomes a dot of radius r.
            const float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            if (std::hypot(px - t * vx, py - t * vy) <= r) blend(x, y, c);
        }
}

void Image::gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 lets the last row reach the bottom colour; a single row takes the top
        // colour.
        const float t = h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f;
        for (int i = 0; i < w; ++i) blend(x + i, y + j, dither(top, bottom, t, x + i, y + j));
    }
}

void Image::outline(Rgba c) {
    // Without the snapshot, fresh outline pixels would count as solid neighbours and the outline
    // would spread across the image.
    const Image source = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Only fully transparent pixels are painted, so the outline lies outside the shape and
            // needs a free margin in the image. Diagonal neighbours do not count.
            if (source.get(x, y).a != 0) continue;
            if (source.get(x - 1, y).a > 127 || source.get(x + 1, y).a > 127 ||
                source.get(x, y - 1).a > 127 || source.get(x, y + 1).a > 127)
                set(x, y, c);
        }
}

void Image::autoShade(float highlight, float shadow) {
    const Image source = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Rgba p = source.get(x, y);
            if (p.a < 128) continue;
            const bool upLeftOpen = source.get(x - 1, y).a < 128 || source.get(x, y - 1).a < 128;
            const bool downRightOpen = source.get(x + 1, y).a < 128 || source.get(x, y + 1).a < 128;
            // A pixel open on both sides, as in a line one pixel thick, keeps its colour.
            if (upLeftOpen && !downRightOpen)
                set(x, y, shade(p, highlight));
            else if (downRightOpen && !upLeftOpen)
                set(x, y, shade(p, shadow));
        }
}

void Image::recolor(Rgba from, Rgba to) {
    for (Rgba& p : pixels_)
        if (p == from) p = to;
}

void Image::blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) blend(x + i, y + j, src.get(i, j));
}

void Image::copy(const Image& src, int x, int y) {
    // Unlike blit, this overwrites with transparent pixels too. AtlasBuilder uses it so that
    // translucent pixels reach the texture unchanged.
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) set(x + i, y + j, src.get(i, j));
}

Image Image::upscaled(int factor) const {
    return upscaled(factor, factor);
}

Image Image::upscaled(int fx, int fy) const {
    Image out(width_ * fx, height_ * fy);
    // Integer division repeats each source pixel: with fx = 3, columns 3, 4 and 5 all read column
    // 1.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, get(x / fx, y / fy));
    return out;
}

Image Image::mirroredX() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, get(x, y));
    return out;
}

Image Image::mirroredY() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(x, height_ - 1 - y, get(x, y));
    return out;
}

Image Image::rotatedQuarter() const {
    Image out(height_, width_);
    // A clockwise turn: in an image 3 wide and 2 high, the top left pixel goes to (1, 0), the top
    // right of the 2 x 3 result.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(height_ - 1 - y, x, get(x, y));
    return out;
}

} // namespace assetgen
