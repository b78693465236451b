// Items, coins, stars, explosions and the scrolling star-field tiles.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

namespace assetgen {

namespace {

using namespace art;

constexpr float kPi = std::numbers::pi_v<float>;

// The weapon item's case: a dark capsule with a light rim; the icon of its colour sits inside.
Image drawItemEdge() {
    Image img(32, 32);
    img.fillCircle(16, 16, 15, rgb(230, 235, 255));
    img.fillCircle(16, 16, 13, rgb(30, 34, 60, 230));
    // Covers the outermost pixel of the dark disc, as a softer step between it and the pale rim.
    img.ring(16, 16, 13, 12, rgb(120, 130, 170));
    img.outline(kInk);
    img.set(9, 7, kWhite);
    img.set(10, 6, kWhite);
    return img;
}

// Each colour has its own symbol so the four items read apart without colour: green an arrow
// (general shot), blue a crosshair (homing), red a spear (pass-through), white a burst (bombs).
Image drawItemIcon(int kind) {
    Image img(24, 24);
    switch (kind) {
    case 0: {
        const Rgba c = rgb(70, 230, 90);
        img.fillPolygon(symmetric({{12, 2}, {3, 12}, {8, 12}, {8, 21}}, 12), c);
        break;
    }
    case 1: {
        const Rgba c = rgb(70, 140, 255);
        img.ring(12, 12, 9, 6.5f, c);
        // The bars span pixels 1 to 22 of 24, which leaves one free pixel at each end for the ink
        // outline that finish adds.
        img.fillRect(11, 1, 2, 22, c);
        img.fillRect(1, 11, 22, 2, c);
        img.fillCircle(12, 12, 2, kWhite);
        break;
    }
    case 2: {
        const Rgba c = rgb(240, 50, 50);
        img.fillPolygon(symmetric({{12, 1}, {7, 8}, {10, 8}, {10, 22}}, 12), c);
        img.fillRect(6, 15, 12, 2, c);
        break;
    }
    default: {
        const Rgba c = rgb(245, 245, 255);
        std::vector<Point> star;
        for (int i = 0; i < 16; ++i) {
            // Sixteen points alternate between outer and inner radius, making eight rays. The
            // quarter turn back makes the first ray point up, to (12, 1.5), since y grows
            // downward.
            const float a = i * kPi / 8 - kPi / 2;
            const float r = i % 2 ? 4.5f : 10.5f;
            star.push_back({12 + std::cos(a) * r, 12 + std::sin(a) * r});
        }
        img.fillPolygon(star, c);
        break;
    }
    }
    finish(img);
    return img;
}

// Coin turning: full face, narrowing, edge-on, widening.
Image drawCoin(int frame) {
    Image img(8, 8);
    constexpr float kWidths[4] = {3.6f, 2.4f, 0.9f, 2.4f};
    // Frames count from 1 to 4. Frames 2 and 4 share a width, so the loop narrows and widens
    // evenly.
    const float rx = kWidths[frame - 1];
    img.fillEllipse(4, 4, rx, 3.6f, rgb(250, 200, 40));
    // The edge-on frame skips the inner face, whose radius would be 0.9 - 1.2, below zero.
    if (rx > 2) img.fillEllipse(4, 4, rx - 1.2f, 2.4f, rgb(255, 236, 120));
    if (rx > 2) img.fillRect(4, 2, 1, 4, rgb(220, 150, 30));
    img.set(3, 1, kWhite);
    return img;
}

// Layers a glint from back to front: two faint bars, a stronger disc, then a solid square, so the
// opacity rises toward the centre.
Image drawStar() {
    Image img(16, 16);
    img.fillRect(7, 1, 2, 14, rgb(255, 255, 255, 120));
    img.fillRect(1, 7, 14, 2, rgb(255, 255, 255, 120));
    img.fillCircle(8, 8, 3.5f, rgb(255, 255, 255, 200));
    img.fillRect(6, 6, 4, 4, kWhite);
    return img;
}

// Explosions, 40 x 40: 1 fire ball (11 frames), 2 shock ring (9), 3 debris and smoke (9). Each opens
// on a white-hot flash, so a kill reads at a glance even at scale 1, and burns out through yellow,
// orange and red into thin smoke.
constexpr int kBlast = 40;
// 20 is the border between pixels 19 and 20, so discs centred here come out symmetric.
constexpr float kMid = kBlast / 2.0f;

Rgba heat(float h, float alpha) { // 1 white-hot .. 0 dull red
    const Rgba ramp[4] = {rgb(150, 20, 10), rgb(255, 90, 20), rgb(255, 200, 40), rgb(255, 255, 230)};
    // The whole part picks a pair of neighbouring ramp colours and the fraction mixes them: h =
    // 0.5 gives 1.5, halfway between orange and yellow.
    const float x = std::clamp(h, 0.0f, 1.0f) * 3;
    // The cap keeps h = 1 in the last pair, with fraction 1, instead of reading past the ramp.
    const int i = std::min(2, static_cast<int>(x));
    // Alpha is clamped before the conversion because callers may pass more than 1, as the debris
    // sparks do with fade * 1.2.
    return withAlpha(mix(ramp[i], ramp[i + 1], x - i),
                     static_cast<uint8_t>(255 * std::clamp(alpha, 0.0f, 1.0f)));
}

// Paints one fire ball frame at time t, 0 to 1. All random values come from one sequence in a
// fixed order, so adding or removing a draw changes every lump, ember and puff after it.
void drawFireBall(Image& img, float t, Random& r) {
    // The square root makes the ball burst open and then slow down: the radius is 5 at t = 0, 11.5
    // at 0.25 and 18 at 1.
    const float rad = 5 + 13 * std::sqrt(t), fade = 1.0f - t * t;
    img.fillCircle(kMid, kMid, rad, heat(0.35f - 0.35f * t, fade));
    // Lumps of flame around the ball, hotter toward the middle.
    for (int i = 0; i < 9; ++i) {
        const float a = r.range(0, 2 * kPi), d = r.range(0.3f, 0.85f) * rad;
        img.fillCircle(kMid + std::cos(a) * d, kMid + std::sin(a) * d, r.range(0.25f, 0.45f) * rad,
                       heat(0.7f - 0.6f * t, fade));
    }
    img.fillCircle(kMid, kMid, rad * (0.65f - 0.35f * t), heat(0.9f - 0.5f * t, fade));
    // The white core shrinks from radius 3 to about 1 and ends at half time, before 1 - 2t turns
    // negative.
    if (t < 0.5f) img.fillCircle(kMid, kMid, rad * 0.4f * (1 - 2 * t) + 1, heat(1, 1));
    // Embers thrown out, then smoke where the ball was.
    for (int i = 0; i < 10; ++i) {
        // Late embers can land beyond the 20 pixels from centre to edge; the image clips them.
        const float a = r.range(0, 2 * kPi), d = rad * (1.0f + 0.5f * t) * r.range(0.9f, 1.15f);
        img.fillCircle(kMid + std::cos(a) * d, kMid + std::sin(a) * d, 1.2f * (1 - t) + 0.4f,
                       heat(0.8f, fade));
    }
    if (t > 0.5f)
        for (int i = 0; i < 6; ++i) {
            const float a = r.range(0, 2 * kPi), d = r.range(0, 0.7f) * rad;
            // Smoke starts near alpha 160 just after half time and thins to 0 at the end.
            img.fillCircle(kMid + std::cos(a) * d, kMid + std::sin(a) * d, r.range(2, 4),
                           withAlpha(rgb(90, 70, 70), static_cast<uint8_t>(160 * (1 - t) * 2)));
        }
}

void drawShockRing(Image& img, float t, Random& r) {
    const float rad = 4 + 15 * t, fade = 1.0f - t;
    // The flash is gone at t = 0.75, and the lower bound keeps its radius from going negative
    // after that.
    img.fillCircle(kMid, kMid, std::max(0.0f, 9 - 12 * t), rgb(255, 255, 255));
    img.fillCircle(kMid, kMid, std::max(0.0f, 12 - 12 * t), withAlpha(rgb(170, 230, 255), 170));
    // The ring thins from 5 pixels to 1 as it grows. At t = 0 the inner radius is held at 0, so it
    // starts as a full disc.
    img.ring(kMid, kMid, rad, std::max(0.0f, rad - 4 * fade - 1),
             withAlpha(rgb(200, 245, 255), static_cast<uint8_t>(255 * fade)));
    img.ring(kMid, kMid, rad * 0.65f, std::max(0.0f, rad * 0.65f - 2),
             withAlpha(rgb(255, 255, 255), static_cast<uint8_t>(230 * fade)));
    // Sparks racing ahead of the ring.
    for (int i = 0; i < 12; ++i) {
        // Sparks sit 30 degrees apart with under 9 degrees of jitter either way, so neighbours
        // never cross. The jitter is new in each frame, which makes them flicker.
        const float a = i * kPi / 6 + r.range(-0.15f, 0.15f), d0 = rad * 0.8f, d1 = rad * 1.15f;
        img.thickLine(kMid + std::cos(a) * d0, kMid + std::sin(a) * d0, kMid + std::cos(a) * d1,
                      kMid + std::sin(a) * d1, 0.6f,
                      withAlpha(rgb(255, 255, 200), static_cast<uint8_t>(255 * fade)));
    }
}

void drawDebris(Image& img, float t, Random& sparks) {
    const float fade = 1.0f - t;
    for (int i = 0; i < 7; ++i) {
        // The puffs use fixed angles, so each one drifts straight outward from frame to frame
        // while it grows.
        const float a = i * 2 * kPi / 7 + 0.4f, d = 3 + 10 * t;
        img.fillCircle(kMid + std::cos(a) * d, kMid + std::sin(a) * d, 3.5f + 4 * t,
                       withAlpha(rgb(170, 160, 170), static_cast<uint8_t>(230 * fade)));
        // A smaller, paler puff one pixel up and left gives the smoke a lit side.
        img.fillCircle(kMid + std::cos(a) * d - 1, kMid + std::sin(a) * d - 1, 2 + 2.5f * t,
                       withAlpha(rgb(220, 210, 215), static_cast<uint8_t>(200 * fade)));
    }
    if (t < 0.45f) {
        img.fillCircle(kMid, kMid, 9 * (1 - t * 2), heat(0.75f, 1));
        img.fillCircle(kMid, kMid, 5 * (1 - t * 2), heat(1, 1));
    }
    // Sparks fly out along straight lines with short trails.
    for (int i = 0; i < 14; ++i) {
        // The sequence is the same in every frame of the variant, so spark i keeps its angle and
        // speed and only t moves it. Drawing these from a per-frame seed would make the sparks
        // jump about.
        const float a = sparks.range(0, 2 * kPi), speed = sparks.range(10, 19);
        // The trail is 4 pixels long once the spark has gone that far: at speed 16 and t = 0.5 it
        // runs from 4 to 8.
        const float d = speed * t, tail = std::max(0.0f, d - 4);
        img.thickLine(kMid + std::cos(a) * tail, kMid + std::sin(a) * tail, kMid + std::cos(a) * d,
                      kMid + std::sin(a) * d, 0.7f, heat(0.9f - 0.5f * t, fade * 1.2f));
    }
}

Image drawExplosion(int variant, int frame, int count) {
    Image img(kBlast, kBlast);
    // Maps the first frame to 0 and the last to 1, so frame 6 of 11 is 0.5. The count must be
    // above 1, or this divides by zero.
    const float t = (frame - 1) / static_cast<float>(count - 1);
    // Multiplying by 31 keeps the seeds of different variants apart as long as none has more than
    // 31 frames.
    Random r(seedOf("explosion") + variant * 31 + frame);
    Random sparks(seedOf("sparks") + variant);
    if (variant == 1)
        drawFireBall(img, t, r);
    else if (variant == 2)
        drawShockRing(img, t, r);
    else
        drawDebris(img, t, sparks);
    return img;
}

// Star-field tile per planet group: dithered nebula and stars; every feature wraps at the
// edges, so the tiles stack without a seam.
struct SkyLook {
    // Also seeds the clouds and stars, so renaming a tile changes its picture.
    const char* name;
    Rgba deep, cloud, glow;
    // Sets the noise level where cloud begins, 1 minus this value; larger values cover more of the
    // sky.
    float cloudAmount;
};

constexpr SkyLook kSkies[] = {
    {"bg5.png", rgb(6, 10, 28), rgb(24, 50, 96), rgb(60, 120, 170), 0.5f}, // tutorial: calm blue
    {"bg.png", rgb(12, 6, 26), rgb(60, 24, 90), rgb(130, 60, 150), 0.6f},  // planets 2-4: violet
    {"bg2.png", rgb(4, 16, 20), rgb(16, 70, 76), rgb(50, 150, 140), 0.6f}, // planets 5-8: teal
    {"bg3.png", rgb(24, 6, 8), rgb(96, 30, 20), rgb(180, 90, 40), 0.65f},  // planets 9-12: ember
    {"bg4.png", rgb(4, 14, 6), rgb(30, 70, 30), rgb(120, 160, 60), 0.55f}, // planets 13-16: toxic green
};

Image drawSky(const SkyLook& look) {
    constexpr int kSize = 275;
    Image img(kSize, kSize);
    const uint64_t seed = seedOf(look.name);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // In each layer period times cell is 275, the tile size, which is what makes the noise
            // wrap; a new size needs new pairs here. The weights add up to 1, so n stays within
            // the noise range.
            const float n = 0.6f * tiledNoise(x, y, 5, 55.0f, seed) +
                            0.3f * tiledNoise(x, y, 11, 25.0f, seed + 1) +
                            0.1f * tiledNoise(x, y, 25, 11.0f, seed + 2);
            // With an amount of 0.6, cloud starts at n = 0.4 and is full at 0.8.
            const float cloud = std::clamp((n - (1 - look.cloudAmount)) * 2.5f, 0.0f, 1.0f);
            // The cloud colour takes over completely at about 0.71, before the glow begins at
            // 0.75, so the second dither never has to mix in the deep colour.
            Rgba c = dither(look.deep, look.cloud, cloud * 1.4f, x, y);
            if (cloud > 0.75f) c = dither(look.cloud, look.glow, (cloud - 0.75f) * 3, x, y);
            img.set(x, y, c);
        }
    Random r(seed);
    for (int i = 0; i < 140; ++i) {
        const int x = r.between(0, kSize - 1), y = r.between(0, kSize - 1);
        const float b = r.unit();
        const Rgba c = b > 0.9f ? kWhite : mix(look.glow, kWhite, b);
        img.set(x, y, c);
        // Only the brightest stars get arms. An arm past the edge comes in on the other side, 274
        // + 1 landing on 0, and adding the size first keeps -1 from giving a negative index.
        if (b > 0.96f) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                img.set((x + dx + kSize) % kSize, (y + dy + kSize) % kSize, shade(c, 0.6f));
        }
    }
    return img;
}

} // namespace

// Registers a painter under each file name; the names must match the inventory, which looks
// pictures up by them.
void addEffectArt(ArtBook& book) {
    book.add("item_edge.png", drawItemEdge);
    const char* icons[4] = {"hud_item_green.png", "hud_item_blue.png", "hud_item_red.png",
                            "hud_item_white.png"};
    // The index is captured by value because the painter is called after the loop has ended.
    for (int i = 0; i < 4; ++i) book.add(icons[i], [i] { return drawItemIcon(i); });
    for (int i = 1; i <= 4; ++i) book.add("coin" + std::to_string(i) + ".png", [i] { return drawCoin(i); });
    book.add("star.png", drawStar);
    // Frames per variant. The count also sets the time step, so changing one retimes the whole
    // animation.
    constexpr int kCounts[3] = {11, 9, 9};
    for (int v = 1; v <= 3; ++v)
        for (int f = 1; f <= kCounts[v - 1]; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "explosion_%d_%02d.png", v, f);
            book.add(name, [v, f, kCounts] { return drawExplosion(v, f, kCounts[v - 1]); });
        }
    // Capturing by reference works here because the sky table has static storage and outlives the
    // painters.
    for (const SkyLook& sky : kSkies) book.add(sky.name, [&sky] { return drawSky(sky); });
}

} // namespace assetgen
