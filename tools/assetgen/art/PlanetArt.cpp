// The sixteen planets of the conquest map (at 120 and 220 pixels) and their locks.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace assetgen {

namespace {

using namespace art;

// Paints the planets pixel by pixel as lit spheres and registers two sizes of each, plus a
// padlock, with the art book. When a registered closure runs, drawPlanet takes the planet's row of
// the table, turns each pixel of the disc into sphere coordinates and lets surfaceValue's
// brightness pick one of three colours. Light, crater rims and ring are layered around that in a
// fixed order. The seed depends on the planet number alone, so both sizes share one pattern.
constexpr float kPi = std::numbers::pi_v<float>;

// A new kind needs its own case in surfaceValue, or it gets the flat 0.5 at the end and comes out
// in the mid colour alone.
enum class Surface { Bands, Continents, Craters, Storm, Ice, Lava };

struct PlanetLook {
    Surface surface;
    Rgba low, mid, high;
    bool ringed;
};

// Planet n (1-16) in conquest order; each differs in surface, palette or ring.
constexpr PlanetLook kPlanets[16] = {
    {Surface::Continents, rgb(30, 80, 170), rgb(60, 150, 80), rgb(230, 240, 230), false},  // 1 home
    {Surface::Craters, rgb(110, 100, 100), rgb(170, 160, 150), rgb(220, 215, 205), false}, // 2 moon
    {Surface::Bands, rgb(170, 110, 60), rgb(220, 170, 110), rgb(250, 230, 190), true},     // 3 gas giant
    {Surface::Ice, rgb(120, 170, 220), rgb(190, 225, 245), rgb(255, 255, 255), false},     // 4 ice
    {Surface::Lava, rgb(60, 20, 20), rgb(200, 60, 30), rgb(255, 200, 80), false},          // 5 lava
    {Surface::Storm, rgb(40, 90, 110), rgb(80, 170, 170), rgb(220, 250, 240), false},      // 6 storm
    {Surface::Bands, rgb(90, 50, 140), rgb(160, 90, 200), rgb(230, 190, 250), false},      // 7 violet bands
    {Surface::Craters, rgb(120, 40, 40), rgb(180, 70, 60), rgb(240, 150, 120), true},      // 8 red fortress
    {Surface::Continents, rgb(150, 120, 60), rgb(90, 130, 50), rgb(240, 220, 160), false}, // 9 desert
    {Surface::Storm, rgb(120, 40, 90), rgb(210, 80, 150), rgb(255, 200, 230), false},      // 10 pink storm
    {Surface::Ice, rgb(40, 110, 110), rgb(90, 200, 190), rgb(230, 255, 250), true},        // 11 teal ice
    {Surface::Lava, rgb(30, 30, 50), rgb(120, 60, 200), rgb(220, 150, 255), false},        // 12 violet magma
    {Surface::Bands, rgb(40, 100, 60), rgb(110, 190, 90), rgb(220, 250, 170), false},      // 13 green giant
    {Surface::Craters, rgb(60, 60, 90), rgb(110, 110, 150), rgb(190, 190, 230), true},     // 14 steel moon
    {Surface::Continents, rgb(100, 20, 30), rgb(200, 120, 40), rgb(255, 230, 140), false}, // 15 rust
    {Surface::Storm, rgb(20, 20, 40), rgb(70, 60, 120), rgb(255, 120, 80), true},          // 16 dark core
};

// Surface brightness 0..1 at sphere coordinates (u around, v down).
float surfaceValue(const PlanetLook& look, float u, float v, uint64_t seed) {
    switch (look.surface) {
    case Surface::Bands:
        // v spans 18 radians from pole to pole, so about three light and dark cycles; the inner
        // sine bends the bands by up to 2 radians.
        return 0.5f + 0.35f * std::sin(v * 18 + 2 * std::sin(u * 6)) +
               0.15f * tiledNoise(u * 40, v * 40, 8, 5, seed);
    case Surface::Continents:
        return tiledNoise(u * 64, v * 64, 8, 10, seed) * 0.7f +
               0.3f * tiledNoise(u * 64, v * 64, 16, 4, seed + 3);
    case Surface::Craters:
        return 0.4f + 0.4f * tiledNoise(u * 64, v * 64, 16, 4, seed);
    case Surface::Storm: {
        const float swirl = std::sin(v * 10 + u * 4 + 3 * tiledNoise(u * 32, v * 32, 8, 4, seed));
        return 0.5f + 0.45f * swirl;
    }
    case Surface::Ice:
        // More than 0.32 from the equator the value is 1.0, which gives caps in the high colour.
        // Elsewhere noise of 0.5 gives 0.55 + 0.45 * 0.2 = 0.64, the mid colour.
        return 0.55f +
               0.45f * (std::fabs(v - 0.5f) > 0.32f ? 1.0f : tiledNoise(u * 48, v * 48, 12, 4, seed) - 0.3f);
    case Surface::Lava: {
        const float n = tiledNoise(u * 64, v * 64, 16, 4, seed);
        // Noise within 0.06 of its middle becomes a glowing vein. The rest stays dark: 0.8 gives
        // 0.39, under the 0.45 limit for the low colour.
        return std::fabs(n - 0.5f) < 0.06f ? 1.0f : 0.15f + 0.3f * n;
    }
    }
    return 0.5f;
}

// Drawn at half size and doubled, so the planets are pixel art like everything else.
Image drawPlanet(int n, int size) {
    // n must be 1 to 16; nothing checks it here.
    const PlanetLook& look = kPlanets[n - 1];
    const int half = size / 2;
    Image art(half, half);
    const float c = half / 2.0f;
    // The ring reaches 1.45 r, so a ringed planet must be smaller: at half 60, r is 19.8 and the
    // ring ends 28.7 from the centre, inside the 30 available. An r of 27.6 would be cut off at
    // the sides.
    const float r = look.ringed ? half * 0.33f : half * 0.46f;
    const uint64_t seed = seedOf("planet") + static_cast<uint64_t>(n);
    auto drawRing = [&](bool front) {
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const float dx = (x + 0.5f - c) / (r * 1.45f), dy = (y + 0.5f - c) / (r * 0.42f);
                const float d = std::sqrt(dx * dx + dy * dy);
                const bool inFront = y + 0.5f > c;
                if (d > 0.78f && d < 1.0f && inFront == front)
                    art.set(x, y, dither(look.mid, look.high, (d - 0.78f) * 4.5f, x, y));
            }
    };
    // The upper half of the ring goes down before the sphere, which then covers part of it; the
    // lower half is drawn last and passes in front.
    if (look.ringed) drawRing(false);
    Random craters(seed);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
            const float d2 = dx * dx + dy * dy;
            // Beyond the disc the square root below would be of a negative number.
            if (d2 > 1) continue;
            const float nz = std::sqrt(1 - d2);
            // Only the near side is seen, so u runs from 0.25 to 0.75 while v runs from 0 to 1.
            const float u = 0.5f + std::atan2(dx, nz) / (2 * kPi),
                        v = 0.5f + std::asin(std::clamp(dy, -1.0f, 1.0f)) / kPi;
            const float s = surfaceValue(look, u, v, seed);
            Rgba base = s < 0.45f ? look.low : (s < 0.8f ? look.mid : look.high);
            // Continents use closer limits: 0.47 is still low here but mid on other surfaces, and
            // 0.75 is already high.
            if (look.surface == Surface::Continents)
                base = s < 0.5f ? look.low : (s < 0.72f ? look.mid : look.high);
            // The light comes from the upper left and the front. The disc's centre gets 0.6, or
            // 0.96 after the factor of 1.6, so it is almost fully lit.
            const float light = std::clamp(-0.6f * dx - 0.5f * dy + 0.6f * nz, 0.0f, 1.0f);
            art.set(x, y, dither(shade(base, 0.35f), base, light * 1.6f, x, y));
        }
    if (look.surface == Surface::Craters) {
        for (int i = 0; i < 7; ++i) {
            // Three draws per crater, in this order; changing the order or number moves the
            // craters. The furthest rim lies at 0.7 r + 0.18 r = 0.88 r, inside the disc.
            const float a = craters.range(0, 2 * kPi), d = craters.range(0, r * 0.7f);
            const float cx = c + std::cos(a) * d, cy = c + std::sin(a) * d,
                        cr = craters.range(1.2f, r * 0.18f);
            art.ring(cx, cy, cr, cr - 1, shade(look.low, 0.8f));
        }
    }
    if (look.ringed) drawRing(true);
    art.outline(rgb(10, 10, 20, 200));
    return art.upscaled(2);
}

// A white padlock (tinted by the game) hanging from the top edge of a planet-sized frame: the game
// centres the frame on a planet or on the locked mode button, and the word on the button stays clear.
Image drawLock(int size) {
    const int half = size / 2;
    Image art(half, half);
    const float c = half / 2.0f, u = half / 60.0f;
    // The body covers the lower part of this ring and leaves an arch as the shackle. u is one art
    // pixel at size 120 and about 1.83 at 220.
    art.ring(c, 7 * u, 5.5f * u, 3.5f * u, kWhite);
    art.fillRect(static_cast<int>(c - 8 * u), static_cast<int>(7 * u), static_cast<int>(16 * u),
                 static_cast<int>(10 * u), rgb(230, 230, 240));
    art.fillRect(static_cast<int>(c - 1.5f * u), static_cast<int>(10 * u), static_cast<int>(3 * u),
                 static_cast<int>(4 * u), rgb(60, 60, 80));
    art.outline(kInk);
    return art.upscaled(2);
}

} // namespace

void addPlanetArt(ArtBook& book) {
    // The closures capture by value, since each loop variable ends with its loop.
    for (int n = 1; n <= 16; ++n)
        for (int size : {120, 220})
            book.add("p" + std::to_string(n) + "_" + std::to_string(size) + ".png",
                     [n, size] { return drawPlanet(n, size); });
    book.add("lock_120.png", [] { return drawLock(120); });
    book.add("lock_220.png", [] { return drawLock(220); });
}

} // namespace assetgen
