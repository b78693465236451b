// The ten badges in two sets: English medals with a name banner, and Korean medals that carry
// a hexagonal frame and rank stars instead of words (the generator has no Hangul glyphs).

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/art/ArtKit.h"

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

Image drawBadge(int badge, bool korean) {
    Image a(100, 100);
    const BadgeLook& look = kBadges[badge];
    if (korean) {
        std::vector<Point> hex;
        for (int i = 0; i < 6; ++i)
            hex.push_back({50 + std::cos(i * kPi / 3) * 48, 50 + std::sin(i * kPi / 3) * 46});
        a.fillPolygon(hex, rgb(230, 190, 80));
        std::vector<Point> inner;
        for (int i = 0; i < 6; ++i)
            inner.push_back({50 + std::cos(i * kPi / 3) * 42, 50 + std::sin(i * kPi / 3) * 40});
        a.fillPolygon(inner, look.medal);
    } else {
        a.fillCircle(50, 46, 40, rgb(240, 240, 250));
        a.fillCircle(50, 46, 36, look.medal);
        a.ring(50, 46, 33, 31.5f, shade(look.medal, 1.35f));
    }
    drawEmblem(a, badge);
    if (korean) {
        for (int i = 0; i <= badge % 3; ++i)
            a.fillCircle(50 + (i - (badge % 3) / 2.0f) * 10, 84, 3.2f, rgb(255, 240, 140));
    } else {
        const int textWidth = PixelFont::measure(look.banner, 1);
        a.fillRect(50 - textWidth / 2 - 5, 78, textWidth + 10, 13, rgb(40, 30, 60));
        a.strokeRect(50 - textWidth / 2 - 5, 78, textWidth + 10, 13, rgb(255, 230, 140));
        PixelFont::drawCentred(a, look.banner, 50, 81, 1, kWhite);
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
