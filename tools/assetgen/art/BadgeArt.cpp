// The ten badges in two sets: English plaques with a name banner, and Korean plaques with a
// hexagonal seal and rank stars instead of words (the generator has no Hangul glyphs). Each badge is
// a wide plaque with a dark face. The page writes a locked badge's two-line progress text across
// the middle and tints the picture blue, so the middle is a plain dark strip the text reads on, the
// seal and emblem sit above it and the banner below. Under the blue tint only the blue channel
// survives: every plaque's silver frame and dark face carry the same blue, so all locked plaques
// are equally bright whatever their medal colour, and the banner's white letters on black keep the
// most contrast the tint leaves.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace assetgen {

namespace {

using namespace art;

constexpr float kPi = std::numbers::pi_v<float>;

struct BadgeLook {
    const char* banner;
    Rgba medal;
};

// In `_achievements` order; badge n is entry n - 1.
constexpr BadgeLook kBadges[10] = {
    {"BEGINNER", rgb(80, 180, 90)},   {"NO MERCY", rgb(200, 60, 60)}, {"WARP", rgb(120, 90, 220)},
    {"CONQUEROR", rgb(230, 180, 50)}, {"SNS", rgb(60, 150, 230)},     {"RICH", rgb(240, 200, 40)},
    {"PEACE", rgb(110, 210, 200)},    {"DEATH", rgb(90, 80, 100)},    {"FREQUENTER", rgb(230, 120, 50)},
    {"SURVIVOR", rgb(60, 200, 240)},
};

void drawEmblem(Image& a, int badge) {
    const Rgba w = kWhite, ink = kInk;
    switch (badge) {
    case 0: // first planet conquered: a planet with a flag
        shadedBall(a, 50, 52, 15, rgb(200, 255, 200), rgb(70, 170, 90), rgb(30, 80, 50));
        a.fillRect(49, 22, 2, 20, w);
        a.fillPolygon(std::vector<Point>{{51, 22}, {64, 27}, {51, 32}}, rgb(255, 80, 80));
        break;
    case 1: // kills: crosshair
        a.ring(50, 48, 18, 15, w);
        a.fillRect(48, 24, 4, 48, w);
        a.fillRect(26, 46, 48, 4, w);
        a.fillCircle(50, 48, 4, rgb(255, 60, 60));
        break;
    case 2: // warps: spiral
        for (int i = 0; i < 120; ++i) {
            const float t = i / 120.0f, ang = t * 5 * kPi, r = 3 + 17 * t;
            a.fillCircle(50 + std::cos(ang) * r, 48 + std::sin(ang) * r, 1.8f, w);
        }
        break;
    case 3: // all planets: crown
        a.fillPolygon(
            std::vector<Point>{{30, 60}, {30, 34}, {40, 46}, {50, 30}, {60, 46}, {70, 34}, {70, 60}},
            rgb(255, 230, 90));
        a.fillRect(30, 58, 41, 5, rgb(255, 200, 60));
        for (int x : {36, 50, 64}) a.fillCircle(x, 54, 2.5f, rgb(220, 40, 60));
        break;
    case 4: // shares: two speech bubbles
        a.fillRect(26, 30, 32, 20, w);
        a.fillPolygon(std::vector<Point>{{32, 49}, {32, 57}, {40, 49}}, w);
        a.fillRect(44, 44, 30, 18, rgb(200, 240, 255));
        a.fillPolygon(std::vector<Point>{{66, 61}, {66, 68}, {60, 61}}, rgb(200, 240, 255));
        break;
    case 5: // coins: a stack
        for (int i = 0; i < 4; ++i) {
            a.fillEllipse(50, 64 - i * 8, 16, 5, rgb(220, 150, 30));
            a.fillEllipse(50, 62 - i * 8, 16, 5, rgb(255, 220, 80));
        }
        a.fillRect(47, 32, 6, 2, w);
        break;
    case 6: // peace: a heart inside a ring
        a.ring(50, 48, 20, 17, w);
        a.fillCircle(44, 44, 6, rgb(255, 120, 150));
        a.fillCircle(56, 44, 6, rgb(255, 120, 150));
        a.fillPolygon(std::vector<Point>{{38.5f, 46}, {61.5f, 46}, {50, 60}}, rgb(255, 120, 150));
        break;
    case 7: // game overs: skull
        a.fillCircle(50, 44, 16, w);
        a.fillRect(42, 54, 16, 10, w);
        a.fillCircle(44, 44, 4.5f, ink);
        a.fillCircle(56, 44, 4.5f, ink);
        a.fillPolygon(std::vector<Point>{{50, 50}, {47, 55}, {53, 55}}, ink);
        for (int x : {45, 50, 55}) a.fillRect(x - 1, 58, 2, 6, ink);
        break;
    case 8: // launches: a rocket
        a.fillPolygon(symmetric({{50, 24}, {44, 34}, {44, 58}, {38, 66}, {44, 64}}, 50), w);
        a.fillCircle(50, 42, 4, rgb(80, 170, 255));
        a.fillPolygon(std::vector<Point>{{46, 64}, {54, 64}, {50, 74}}, rgb(255, 150, 40));
        break;
    default: // infinity time: hourglass
        a.fillPolygon(std::vector<Point>{{34, 26}, {66, 26}, {52, 48}, {66, 70}, {34, 70}, {48, 48}}, w);
        a.fillPolygon(std::vector<Point>{{42, 62}, {58, 62}, {62, 68}, {38, 68}}, rgb(255, 210, 80));
        a.fillRect(30, 24, 40, 4, rgb(180, 140, 80));
        a.fillRect(30, 68, 40, 4, rgb(180, 140, 80));
        break;
    }
}

// Plaque size in art pixels (upscaled by 3 in the pack).
constexpr int kPlaqueW = 190, kPlaqueH = 100;
// The strip the page's two text lines cover (rows), with a margin; the emblem's band above it.
constexpr int kStripTop = 34, kStripBottom = 67;
constexpr int kEmblemSide = 30, kEmblemTop = 3;
constexpr float kSealY = kEmblemTop + kEmblemSide / 2.0f;
/// The blue channel of each part of the plaque, the same for every medal.
constexpr int kRimBlue = 235, kEdgeBlue = 140, kFaceBlue = 60, kDeepBlue = 40;

/// The medal colour with its blue channel set, red and green scaled by `f`.
Rgba withBlue(Rgba c, float f, int blue) {
    auto scaled = [f](uint8_t v) { return std::min(255, int(std::lround(v * f))); };
    return rgb(scaled(c.r), scaled(c.g), blue);
}

/// The emblem (drawn on a 100-pixel square) shrunk to `side` pixels by averaging, so its shapes stay
/// smooth at a third of their size.
Image shrunk(const Image& big, int side) {
    Image small(side, side);
    const float step = float(big.width()) / float(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = int(y * step); sy < int((y + 1) * step); ++sy)
                for (int sx = int(x * step); sx < int((x + 1) * step); ++sx) {
                    const Rgba c = big.get(sx, sy);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                    ++count;
                }
            if (a <= 0 || count == 0) continue;
            small.set(x, y, rgb(int(r / a), int(g / a), int(b / a), int(a / float(count))));
        }
    return small;
}

/// True inside a rounded rectangle inset by `inset` from the plaque's edge.
bool insidePlaque(int x, int y, float inset) {
    const float r = 16 - inset;
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = std::clamp(px, 16.0f, kPlaqueW - 16.0f), cy = std::clamp(py, 16.0f, kPlaqueH - 16.0f);
    return std::hypot(px - cx, py - cy) <= r;
}

void drawPlaque(Image& a, Rgba medal, bool korean) {
    // A silver frame on every plaque; the medal's own colour is in the seal, the wings and the emblem.
    const Rgba rim = rgb(215, 220, kRimBlue), edge = rgb(120, 125, kEdgeBlue);
    const Rgba face = withBlue(medal, 0.2f, kFaceBlue), deep = withBlue(medal, 0.1f, kDeepBlue);
    for (int y = 0; y < kPlaqueH; ++y)
        for (int x = 0; x < kPlaqueW; ++x) {
            if (!insidePlaque(x, y, 0)) continue;
            if (!insidePlaque(x, y, 2.5f))
                a.set(x, y, rim);
            else if (!insidePlaque(x, y, 4))
                a.set(x, y, edge);
            else if (y >= kStripTop && y < kStripBottom)
                a.set(x, y, rgb(0, 0, 0)); // the text strip: plain black under the progress lines
            else
                a.set(x, y, dither(face, deep, y / static_cast<float>(kPlaqueH), x, y));
        }
    // The seal behind the emblem: a ring in the medal colour, hexagonal on the Korean set.
    const Rgba seal = shade(medal, 0.9f), sealFace = withBlue(medal, 0.3f, kFaceBlue);
    const float r = kEmblemSide / 2.0f + 2;
    if (korean) {
        std::vector<Point> hex, inner;
        for (int i = 0; i < 6; ++i) {
            hex.push_back({95 + std::cos(i * kPi / 3) * (r + 1), kSealY + std::sin(i * kPi / 3) * r});
            inner.push_back({95 + std::cos(i * kPi / 3) * (r - 1), kSealY + std::sin(i * kPi / 3) * (r - 2)});
        }
        a.fillPolygon(hex, seal);
        a.fillPolygon(inner, sealFace);
    } else {
        a.fillCircle(95, kSealY, r, seal);
        a.fillCircle(95, kSealY, r - 2, sealFace);
    }
    // Chevrons either side of the seal, the badge's colour in a pair of wings.
    for (int side : {-1, 1}) {
        const float x = 95 + side * 30.0f;
        for (int k = 0; k < 3; ++k) {
            const float dx = side * (k * 6.0f);
            const Rgba wing = shade(medal, 1.0f - 0.2f * k);
            a.thickLine(x + dx, kSealY - 10 + k * 2.0f, x + dx + side * 6, kSealY, 1.2f, wing);
            a.thickLine(x + dx + side * 6, kSealY, x + dx, kSealY + 10 - k * 2.0f, 1.2f, wing);
        }
    }
}

Image drawBadge(int badge, bool korean) {
    Image a(kPlaqueW, kPlaqueH);
    const BadgeLook& look = kBadges[badge];
    drawPlaque(a, look.medal, korean);
    Image emblem(100, 100);
    drawEmblem(emblem, badge);
    a.blit(shrunk(emblem, kEmblemSide), 95 - kEmblemSide / 2, kEmblemTop);
    if (korean) {
        for (int i = 0; i <= badge % 3; ++i)
            a.fillCircle(95 + (i - (badge % 3) / 2.0f) * 10, 82, 3.2f, rgb(255, 240, 140));
    } else {
        const int textWidth = PixelFont::measure(look.banner, 1);
        a.fillRect(95 - textWidth / 2 - 5, 76, textWidth + 10, 15, rgb(0, 0, 0));
        a.strokeRect(95 - textWidth / 2 - 5, 76, textWidth + 10, 15, rgb(255, 230, 140));
        PixelFont::drawCentred(a, look.banner, 95, 80, 1, kWhite);
    }
    a.outline(kInk);
    return a.upscaled(3);
}

} // namespace

void addBadgeArt(ArtBook& book) {
    for (int n = 1; n <= 10; ++n) {
        book.add("badge_" + std::to_string(n) + ".png", [n] { return drawBadge(n - 1, false); });
        book.add("badge_kor_" + std::to_string(n) + ".png", [n] { return drawBadge(n - 1, true); });
    }
}

} // namespace assetgen
