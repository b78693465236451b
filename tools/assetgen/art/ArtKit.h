#pragma once
// Shared palette and shape helpers of the procedural pixel art.

#include "tools/assetgen/Image.h"
#include "tools/assetgen/Random.h"

#include <initializer_list>
#include <vector>

namespace assetgen::art {

/// A colour from 0-255 channels.
constexpr Rgba rgb(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
            static_cast<uint8_t>(a)};
}

inline constexpr Rgba kInk = rgb(18, 14, 32);        ///< outline colour of every sprite
inline constexpr Rgba kWhite = rgb(255, 255, 255);   ///< pure white
inline constexpr Rgba kClear = rgb(0, 0, 0, 0);      ///< transparent
inline constexpr Rgba kGlass = rgb(120, 230, 255);   ///< cockpit glass
inline constexpr Rgba kSteel = rgb(150, 160, 180);   ///< metal grey
inline constexpr Rgba kDarkSteel = rgb(80, 86, 104); ///< dark metal

/// A polygon from its left half (top to bottom), mirrored about x = axis into a closed outline.
std::vector<Point> symmetric(std::initializer_list<Point> leftHalf, float axis);
/// Mirrors a point list about x = axis.
std::vector<Point> mirrored(const std::vector<Point>& points, float axis);
/// Lights the sprite from the top-left and draws its dark outline.
void finish(Image& image);
/// A shaded ball: base colour, lit from the top-left, dithered toward dark at the rim.
void shadedBall(Image& image, float cx, float cy, float r, Rgba light, Rgba base, Rgba dark);
/// A soft glow: concentric discs fading out from the centre colour.
void glow(Image& image, float cx, float cy, float r, Rgba c);
/// Tileable value noise in [0, 1] on a period x period lattice of cells `cell` pixels wide.
float tiledNoise(float x, float y, int period, float cell, uint64_t seed);

} // namespace assetgen::art
