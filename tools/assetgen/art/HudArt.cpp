// Battle HUD: top bar, special-weapon ring and icons, life icons, item timer bar, share button.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

using namespace art;

// Builds each HUD picture from code and registers its drawing function with the book under a file
// name. Each function fills a small image with shapes, where later calls paint over earlier ones,
// so their order is part of the design. Many work in coarse art pixels and enlarge as the very
// last step, which keeps outlines and details on the same grid. The special-weapon icons all start
// from one shared disc. The drawings share no changing state, so one can be edited without
// affecting the others.
constexpr float kPi = std::numbers::pi_v<float>;

// 275 x 21 art pixels, each 1 x 4: the game stretches the bar 4 times across the 1100-wide battle.
Image drawTopBar() {
    Image art(275, 21);
    art.gradientRect(0, 0, 275, 19, rgb(26, 30, 60, 235), rgb(10, 12, 30, 235));
    art.fillRect(0, 19, 275, 1, rgb(90, 220, 255));
    art.fillRect(0, 20, 275, 1, rgb(30, 80, 120));
    for (int x = 0; x < 275; x += 8) art.set(x, 18, rgb(60, 110, 160));
    // The dividers at 62 and 212 land at 248 and 848 once the game has stretched the bar.
    art.fillRect(62, 4, 1, 12, rgb(60, 80, 130));
    art.fillRect(212, 4, 1, 12, rgb(60, 80, 130));
    return art.upscaled(1, 4);
}

Image drawTimerBar() {
    Image img(64, 8);
    img.gradientRect(0, 0, 64, 8, rgb(120, 255, 230), rgb(20, 160, 200));
    img.fillRect(0, 0, 64, 1, rgb(230, 255, 255));
    return img;
}

// The special button's ring: a segmented ring, white so the HUD's tint and rotation show.
Image drawCircle() {
    Image art(80, 80);
    art.ring(40, 40, 39, 35, rgb(70, 220, 255));
    art.ring(40, 40, 34, 33, rgb(30, 90, 140));
    // Twelve dark cuts, 30 degrees apart, run from radius 35 to 39, so they split the bright outer
    // ring and leave the inner one whole.
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        art.thickLine(40 + std::cos(a) * 35, 40 + std::sin(a) * 35, 40 + std::cos(a) * 39,
                      40 + std::sin(a) * 39, 0.8f, rgb(20, 40, 70));
    }
    // The dot sits at radius 37, mid-ring, over the cut at i = 9 (270 degrees, straight up), so it
    // must come after the loop.
    art.fillCircle(40, 3, 2, kWhite);
    return art.upscaled(2);
}

// Returned at art size: each icon adds its symbol and outline first, then doubles the whole to 96
// x 96.
Image spBase() {
    Image art(48, 48);
    art.fillCircle(24, 24, 23, rgb(20, 26, 56, 230));
    art.ring(24, 24, 23, 21, rgb(90, 110, 170));
    return art;
}

Image drawSpLight() {
    Image art = spBase();
    const std::vector<Point> bolt{{27, 6}, {14, 27}, {22, 27}, {18, 42}, {34, 19}, {25, 19}, {31, 6}};
    art.fillPolygon(bolt, rgb(255, 230, 60));
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawSpGenki() {
    Image art = spBase();
    art.fillRect(19, 6, 10, 30, rgb(220, 240, 255));
    art.fillRect(22, 6, 4, 30, kWhite);
    // Drawn after the beam so that the ball covers its lower end at row 36.
    shadedBall(art, 24, 36, 7, kWhite, rgb(150, 220, 255), rgb(60, 120, 200));
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawSpRain() {
    Image art = spBase();
    for (int i = 0; i < 5; ++i) {
        // Bars start at x = 11, 17, 23, 29 and 35, with odd ones 8 pixels lower, at y = 20 instead
        // of 12.
        const int x = 11 + i * 6, y = 12 + (i % 2) * 8;
        art.fillRect(x, y, 3, 14, rgb(240, 50, 50));
        art.fillRect(x + 1, y, 1, 4, kWhite);
    }
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawSpGhost() {
    Image art = spBase();
    // Only the left half is listed; the mirror axis is x = 24, and the eyes below keep to it, 2
    // pixels clear on either side.
    const auto ghost = symmetric({{24, 8}, {17, 11}, {14, 20}, {14, 38}, {18, 34}, {21, 38}}, 24);
    art.fillPolygon(ghost, rgb(255, 250, 140, 220));
    art.fillRect(19, 18, 3, 4, kInk);
    art.fillRect(26, 18, 3, 4, kInk);
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawSpEmp() {
    Image art = spBase();
    art.ring(24, 24, 17, 14, rgb(90, 220, 255));
    art.ring(24, 24, 10, 8, rgb(150, 240, 255));
    art.fillCircle(24, 24, 4, kWhite);
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawLife(Rgba c) {
    Image img(10, 10);
    img.fillPolygon(symmetric({{5, 1}, {3, 4}, {1, 8}, {3, 7}}, 5), c);
    img.set(4, 3, kWhite);
    img.outline(kInk);
    return img;
}

// Share button: a speech bubble with an outgoing arrow.
// The share button: a speech bubble with an arrow in the upper part of its frame, so the battle's
// infinity time label just below its corner stays clear.
Image drawShare() {
    Image art(16, 16);
    art.fillRect(1, 1, 14, 8, rgb(60, 170, 240));
    // The tail starts at row 9, where the bubble's fill ends, so the two join without a gap.
    art.fillPolygon(std::vector<Point>{{3, 9}, {3, 13}, {6, 9}}, rgb(60, 170, 240));
    art.fillPolygon(std::vector<Point>{{4, 7}, {9, 3.5f}, {9, 2}, {13, 4.5f}, {9, 7}, {9, 5.5f}}, kWhite);
    art.outline(kInk);
    return art.upscaled(2);
}

Image drawTv() {
    Image img(24, 20);
    img.fillRect(1, 4, 22, 15, rgb(70, 70, 90));
    img.fillRect(3, 6, 18, 11, rgb(60, 190, 230));
    img.fillPolygon(std::vector<Point>{{9, 8}, {9, 15}, {15, 11.5f}}, kWhite);
    // Both aerials end at row 4, the top of the case, and mirror each other about x = 12.
    img.line(8, 0, 11, 4, kSteel);
    img.line(16, 0, 13, 4, kSteel);
    img.outline(kInk);
    return img;
}

} // namespace

void addHudArt(ArtBook& book) {
    book.add("topbg_game.png", drawTopBar);
    book.add("itemTimeBar.png", drawTimerBar);
    book.add("onepixel.png", [] { return Image(1, 1, kWhite); });
    book.add("circle.png", drawCircle);
    book.add("sp_light.png", drawSpLight);
    book.add("sp_genki.png", drawSpGenki);
    book.add("sp_rain.png", drawSpRain);
    book.add("sp_ghost.png", drawSpGhost);
    book.add("sp_emp.png", drawSpEmp);
    book.add("hud_life_blue.png", [] { return drawLife(rgb(80, 170, 255)); });
    book.add("hud_life_red.png", [] { return drawLife(rgb(255, 70, 70)); });
    book.add("tw32.png", drawShare);
    book.add("tv.png", drawTv);
}

} // namespace assetgen
