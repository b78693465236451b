/*
 * Shape, lighting and noise helpers that the painters share. The drawing helpers change the given
 * image in place, and the noise depends only on its arguments, so the same call always gives the
 * same value.
 */
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

std::vector<Point> symmetric(std::initializer_list<Point> leftHalf, float axis) {
    std::vector<Point> points(leftHalf);
    // Walking the left half backwards continues the outline from the bottom up to the top; with
    // axis 12, {3, 12} becomes {21, 12}.
    for (auto it = leftHalf.end(); it != leftHalf.begin();) {
        --it;
        points.push_back({2 * axis - it->x, it->y});
    }
    return points;
}

std::vector<Point> mirrored(const std::vector<Point>& points, float axis) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back({2 * axis - p.x, p.y});
    return out;
}

void finish(Image& image) {
    // Shading must come before the outline, or the ink would become the edge that gets lit.
    image.autoShade(1.3f, 0.68f);
    image.outline(kInk);
}

void shadedBall(Image& image, float cx, float cy, float r, Rgba light, Rgba base, Rgba dark) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy;
            if (d2 > 1.0f) continue;
            // Height of the unit sphere at this pixel, which serves as the part of the surface
            // normal facing the viewer.
            const float nz = std::sqrt(1.0f - d2);
            // At the centre this gives 0.6, just into the light range; up and to the left,
            // negative dx and dy raise it.
            const float lit = std::clamp(-0.55f * dx - 0.6f * dy + 0.6f * nz, 0.0f, 1.0f);
            const Rgba c = lit > 0.55f ? dither(base, light, (lit - 0.55f) * 3.0f, x, y)
                                       : dither(dark, base, lit * 2.2f, x, y);
            image.set(x, y, c);
        }
}

void glow(Image& image, float cx, float cy, float r, Rgba c) {
    for (int i = 4; i >= 1; --i)
        image.fillCircle(cx, cy, r * i / 4.0f, withAlpha(c, static_cast<uint8_t>(c.a * (5 - i) / 5)));
}

namespace {

float lattice(int x, int y, int period, uint64_t seed) {
    // The remainder of a negative number is negative in C++, so the period is added and reduced
    // again: -1 with period 5 becomes 4.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    Random r(seed ^ (static_cast<uint64_t>(x) * 73856093ULL) ^ (static_cast<uint64_t>(y) * 19349663ULL));
    return r.unit();
}

} // namespace

float tiledNoise(float x, float y, int period, float cell, uint64_t seed) {
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Smoothstep flattens the blend at cell borders, so no creases show along the lattice.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

} // namespace assetgen::art
