// Menu icons, rows, check boxes, buttons and the end-of-run panels.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

namespace assetgen {

namespace {

using namespace art;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kMint = rgb(27, 227, 139);

// Top-row icons are white line art, so the menu's colour and fades apply cleanly.
Image drawIconRank() {
    Image art(16, 16);
    art.fillRect(1, 9, 4, 6, kWhite);
    art.fillRect(6, 4, 4, 11, kWhite);
    art.fillRect(11, 7, 4, 8, kWhite);
    art.fillRect(7, 6, 2, 2, rgb(255, 210, 60));
    return art.upscaled(3);
}

Image drawIconStar() {
    Image art(16, 16);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        const float a = i * kPi / 5 - kPi / 2;
        const float r = i % 2 ? 3.0f : 7.5f;
        star.push_back({8 + std::cos(a) * r, 8.5f + std::sin(a) * r});
    }
    art.fillPolygon(star, kWhite);
    return art.upscaled(3);
}

Image drawIconSetting() {
    Image art(16, 16);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        art.thickLine(8, 8, 8 + std::cos(a) * 7, 8 + std::sin(a) * 7, 1.2f, kWhite);
    }
    art.fillCircle(8, 8, 5, kWhite);
    art.fillCircle(8, 8, 2, kClear);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            if (std::hypot(x + 0.5f - 8, y + 0.5f - 8) < 2) art.set(x, y, kClear);
    return art.upscaled(3);
}

Image drawArrow(bool right, int size, int scale) {
    Image art(size, size);
    const float m = size / 2.0f;
    std::vector<Point> tri{{m - 3, m - 5}, {m + 3, m}, {m - 3, m + 5}};
    art.fillPolygon(tri, kWhite);
    art.fillRect(static_cast<int>(m - 6), static_cast<int>(m - 1), 5, 2, kWhite);
    Image out = art.upscaled(scale);
    return right ? out : out.mirroredX();
}

Image drawRow() {
    Image art(125, 16);
    art.gradientRect(0, 0, 125, 16, rgb(20, 40, 70, 190), rgb(8, 16, 34, 190));
    art.fillRect(0, 0, 2, 16, rgb(60, 200, 220, 220));
    art.fillRect(0, 0, 125, 1, rgb(60, 110, 150, 200));
    return art.upscaled(2);
}

Image drawCheckBox(bool checked) {
    Image img(16, 16);
    img.strokeRect(1, 1, 14, 14, rgb(0, 255, 255));
    img.strokeRect(2, 2, 12, 12, rgb(0, 120, 140));
    if (checked) {
        img.thickLine(4, 8, 7, 11, 1.0f, kMint);
        img.thickLine(7, 11, 12, 4, 1.0f, kMint);
    }
    return img;
}

Image drawOptionMore() {
    Image img(12, 16);
    img.fillPolygon(std::vector<Point>{{3, 2}, {10, 8}, {3, 14}, {3, 11}, {6.5f, 8}, {3, 5}},
                    rgb(0, 255, 255));
    return img;
}

// A capsule button drawn at art size w x h and scaled up: a rim, a dark face and a lit top edge.
Image drawButton(int w, int h, int scale, Rgba face, Rgba rim) {
    Image art(w, h);
    const float r = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the capsule's spine, so the two ends are half discs.
            const float px = x + 0.5f, py = y + 0.5f;
            const float sx = std::clamp(px, r, w - r);
            const float d = std::hypot(px - sx, py - r);
            if (d > r) continue;
            if (d > r - 1.5f)
                art.set(x, y, rim);
            else if (d > r - 2.5f && py < r)
                art.set(x, y, shade(rim, 0.6f));
            else
                art.set(x, y, py < r * 0.6f ? shade(face, 1.4f) : face);
        }
    return art.upscaled(scale);
}

Image drawLineBold() {
    Image img(200, 4);
    for (int x = 0; x < 200; ++x) {
        const float d = std::fabs(x - 99.5f) / 100.0f;
        const auto a = static_cast<uint8_t>(255 * (1 - d * d));
        img.set(x, 1, withAlpha(rgb(0, 255, 255), a));
        img.set(x, 2, withAlpha(rgb(0, 255, 255), a));
        img.set(x, 0, withAlpha(rgb(0, 120, 160), a));
        img.set(x, 3, withAlpha(rgb(0, 120, 160), a));
    }
    return img;
}

// End-of-run panels: red for game over, cyan for stage clear. The game writes its labels on
// them, except the stage-clear top, which carries its own sign.
struct PanelLook {
    Rgba face, rim, glow;
    Rgba buttonFace; ///< face of the two buttons
};
constexpr PanelLook kOverLook{rgb(40, 8, 14, 235), rgb(255, 40, 40), rgb(120, 20, 30), rgb(40, 8, 14, 235)};
// The stage-clear buttons are mid teal: their cyan label and the black one of the last planet's
// dead button both stand out from it by more than 3:1.
constexpr PanelLook kClearLook{rgb(6, 26, 40, 235), rgb(0, 255, 255), rgb(20, 90, 110), rgb(0, 115, 135)};

Image drawPanel(const PanelLook& look, Rgba face, int w, int h, bool top) {
    Image art(w / 4, h / 4);
    const int aw = art.width(), ah = art.height();
    art.fillRect(0, 0, aw, ah, face);
    art.strokeRect(0, 0, aw, ah, look.rim);
    art.fillRect(1, 1, aw - 2, 1, look.glow);
    if (top) {
        // The top carries a large word in its middle: the double rim and the studs keep to the edges.
        art.fillRect(2, 2, aw - 4, 1, look.rim);
        for (int x = 4; x < aw - 4; x += 6) art.set(x, ah - 3, look.glow);
    }
    return art.upscaled(4);
}

Image drawPanel(const PanelLook& look, int w, int h, bool top) {
    return drawPanel(look, look.face, w, h, top);
}

// The top of both panels: tall enough that the game's 65-point title clears the rims.
constexpr int kTopW = 600, kTopH = 136;

Image drawClearTop() {
    Image img = drawPanel(kClearLook, kTopW, kTopH, true);
    PixelFont::drawCentred(img, "STAGE CLEAR", kTopW / 2, kTopH / 2 - 24 + 3, 6, rgb(0, 255, 255));
    PixelFont::drawCentred(img, "STAGE CLEAR", kTopW / 2, kTopH / 2 - 24, 6, kWhite);
    return img;
}

// A panel button with an arrow at its outer end, outside the stretch the game's label can take.
Image drawPanelButton(const PanelLook& look, bool left) {
    Image img = drawPanel(look, look.buttonFace, 300, 80, false);
    const float tip = left ? 9 : 291, base = left ? 18 : 282;
    img.fillPolygon(std::vector<Point>{{tip, 40}, {base, 32}, {base, 48}}, look.rim);
    return img;
}

// Laid over the game-over panel: only corner brackets and warning stripes, the middle stays clear.
Image drawGameOverBg() {
    Image art(260, 180);
    const Rgba c = rgb(255, 50, 50, 200);
    for (auto [x, y, dx, dy] :
         {std::tuple{1, 1, 1, 1}, {258, 1, -1, 1}, {1, 178, 1, -1}, {258, 178, -1, -1}}) {
        art.fillRect(std::min(x, x + dx * 24), y, 25, 2, c);
        art.fillRect(x, std::min(y, y + dy * 24), 2, 25, c);
    }
    for (int x = 20; x < 240; x += 10) {
        art.fillPolygon(
            std::vector<Point>{
                {static_cast<float>(x), 172}, {x + 5.0f, 172}, {x + 2.0f, 176}, {x - 3.0f, 176}},
            rgb(255, 60, 60, 140));
    }
    return art.upscaled(2);
}

} // namespace

void addMenuArt(ArtBook& book) {
    book.add("icon_rank.png", drawIconRank);
    book.add("icon_star.png", drawIconStar);
    book.add("icon_setting.png", drawIconSetting);
    book.add("icon_prev.png", [] { return drawArrow(false, 16, 3); });
    book.add("icon_next.png", [] { return drawArrow(true, 16, 2); });
    book.add("item_background.png", drawRow);
    book.add("item_line.png", [] { return Image(125, 2, rgb(0, 200, 220, 200)); });
    book.add("item_checked.png", [] { return drawCheckBox(true); });
    book.add("item_unchecked.png", [] { return drawCheckBox(false); });
    book.add("option_more.png", drawOptionMore);
    book.add("menu_line_bold.png", drawLineBold);
    book.add("btn_green.png", [] { return drawButton(80, 20, 4, rgb(10, 50, 40, 230), kMint); });
    book.add("menu_roundbutton_green.png", [] { return drawButton(80, 24, 3, rgb(10, 50, 40, 230), kMint); });
    book.add("menu_roundbutton_blue.png",
             [] { return drawButton(65, 20, 4, rgb(10, 30, 60, 230), rgb(60, 160, 255)); });
    book.add("menu_roundbutton_red_small.png",
             [] { return drawButton(40, 15, 4, rgb(50, 10, 14, 230), rgb(255, 60, 60)); });
    const std::pair<const char*, PanelLook> panels[2] = {{"ui_gameover_", kOverLook},
                                                         {"ui_stageclear_", kClearLook}};
    for (const auto& [prefix, look] : panels) {
        const std::string p = prefix;
        const PanelLook l = look;
        if (p == "ui_gameover_") book.add(p + "top.png", [l] { return drawPanel(l, kTopW, kTopH, true); });
        book.add(p + "title.png", [l] { return drawPanel(l, 600, 72, false); });
        book.add(p + "info.png", [l] { return drawPanel(l, 600, 60, false); });
        book.add(p + "btn_left.png", [l] { return drawPanelButton(l, true); });
        book.add(p + "btn_right.png", [l] { return drawPanelButton(l, false); });
    }
    book.add("ui_stageclear_top.png", drawClearTop);
    book.add("ui_gameover_bg.png", drawGameOverBg);
}

} // namespace assetgen
