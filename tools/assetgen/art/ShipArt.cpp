// The five player ships with their banking frames, the exhaust flames and the drones.
// Ships are drawn on a 24 x 24 grid and doubled, so one art pixel is 2.8 scene units at the
// ship's scale of 1.4, close to the enemies' 2-2.5.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

using namespace art;

// One ship design: left halves of its hull and wing (mirrored), its cockpit and engines.
struct ShipLook {
    std::vector<Point> hullLeft;
    std::vector<Point> wingLeft;
    Rgba hull, wing, accent;
    float cockpitY, cockpitRx, cockpitRy;
    int nozzleY;      // first row of the engine nozzles
    int nozzleSpread; // nozzles at 12 - spread and 12 + spread - 2 (0: one central nozzle)
    bool ring;        // EMP ring on the back (the ASG)
};

constexpr float kAxis = 12.0f;

std::vector<Point> closeHalf(const std::vector<Point>& left) {
    std::vector<Point> all = left;
    for (auto it = left.rbegin(); it != left.rend(); ++it) all.push_back({2 * kAxis - it->x, it->y});
    return all;
}

// Banking squeezes the dipping wing, stretches the rising one and slides the hull detail.
std::vector<Point> banked(const std::vector<Point>& points, float squeeze, float shift) {
    std::vector<Point> out;
    for (const Point& p : points) out.push_back({kAxis + (p.x - kAxis) * squeeze + shift, p.y});
    return out;
}

Image drawShip(const ShipLook& s, float bank) {
    Image img(24, 24);
    const float b = std::fabs(bank);
    const float shift = bank * 0.8f;
    // Left wing is the dipping one when banking left (bank < 0).
    const float leftSqueeze = bank < 0 ? 1.0f - 0.35f * b : 1.0f - 0.1f * b;
    const float rightSqueeze = bank > 0 ? 1.0f - 0.35f * b : 1.0f - 0.1f * b;
    const Rgba leftWing = bank < 0 ? shade(s.wing, 1.0f - 0.3f * b) : shade(s.wing, 1.0f + 0.15f * b);
    const Rgba rightWing = bank > 0 ? shade(s.wing, 1.0f - 0.3f * b) : shade(s.wing, 1.0f + 0.15f * b);
    const auto lw = banked(s.wingLeft, leftSqueeze, shift);
    const auto rw = banked(mirrored(s.wingLeft, kAxis), rightSqueeze, shift);
    img.fillPolygon(lw, leftWing);
    img.fillPolygon(rw, rightWing);
    const auto hull = banked(closeHalf(s.hullLeft), 1.0f - 0.12f * b, shift * 0.5f);
    img.fillPolygon(hull, s.hull);
    // Accent stripe down the spine and wing tips.
    img.fillRect(static_cast<int>(std::lround(kAxis - 0.5f + shift)),
                 static_cast<int>(s.cockpitY + s.cockpitRy + 1), 1, 4, s.accent);
    if (!lw.empty()) img.set(static_cast<int>(lw[1].x), static_cast<int>(lw[1].y), s.accent);
    if (!rw.empty()) img.set(static_cast<int>(rw[1].x), static_cast<int>(rw[1].y), s.accent);
    if (s.ring) img.ring(kAxis + shift, 15, 3.6f, 2.4f, rgb(90, 240, 255));
    finish(img);
    // Cockpit glass after shading, so it keeps its own highlight.
    img.fillEllipse(kAxis + shift * 1.4f, s.cockpitY, s.cockpitRx, s.cockpitRy, rgb(40, 90, 160));
    img.fillEllipse(kAxis + shift * 1.4f - 0.5f, s.cockpitY - 0.7f, s.cockpitRx * 0.55f, s.cockpitRy * 0.55f,
                    kGlass);
    const int nx = static_cast<int>(std::lround(kAxis + shift));
    if (s.nozzleSpread == 0) {
        img.fillRect(nx - 1, s.nozzleY, 2, 2, kDarkSteel);
        img.fillRect(nx - 1, s.nozzleY + 1, 2, 1, rgb(255, 190, 90));
    } else {
        for (int x : {nx - s.nozzleSpread, nx + s.nozzleSpread - 2}) {
            img.fillRect(x, s.nozzleY, 2, 2, kDarkSteel);
            img.fillRect(x, s.nozzleY + 1, 2, 1, rgb(255, 190, 90));
        }
    }
    return img.upscaled(2);
}

const ShipLook& look(char id) {
    static const ShipLook f{{{12, 1}, {10.5f, 5}, {9.5f, 12}, {9.5f, 20}, {10.5f, 22}},
                            {{10, 9}, {2, 16}, {2, 20}, {4, 20}, {10, 18}},
                            rgb(196, 208, 232),
                            rgb(62, 112, 222),
                            rgb(255, 206, 70),
                            9,
                            1.6f,
                            2.6f,
                            21,
                            0,
                            false};
    static const ShipLook a{{{12, 0}, {11, 4}, {10, 12}, {10, 21}, {11, 23}},
                            {{10, 13}, {3, 7}, {1, 9}, {3, 16}, {10, 20}},
                            rgb(232, 232, 238),
                            rgb(222, 52, 64),
                            rgb(255, 222, 84),
                            11,
                            1.4f,
                            2.4f,
                            21,
                            0,
                            false};
    static const ShipLook b{{{12, 2}, {9, 5}, {8, 13}, {8, 21}, {10, 23}},
                            {{8, 8}, {1, 10}, {1, 19}, {3, 20}, {8, 18}},
                            rgb(136, 170, 92),
                            rgb(74, 114, 64),
                            rgb(255, 150, 50),
                            8,
                            2.0f,
                            2.2f,
                            21,
                            3,
                            false};
    static const ShipLook d{{{12, 2}, {8.5f, 3.5f}, {6.5f, 7}, {6, 13}, {7.5f, 18}, {10, 21}},
                            {{7, 11}, {1.5f, 13}, {1.5f, 18}, {7, 17}},
                            rgb(244, 150, 196),
                            rgb(250, 204, 96),
                            rgb(255, 255, 255),
                            8.5f,
                            3.0f,
                            3.0f,
                            20,
                            0,
                            false};
    static const ShipLook c{{{12, 1}, {10, 7}, {5, 17}, {3, 22}, {8, 20}, {10, 21}},
                            {{9, 12}, {2, 20}, {3, 21}, {9, 18}},
                            rgb(128, 88, 190),
                            rgb(74, 54, 128),
                            rgb(90, 240, 255),
                            8,
                            1.4f,
                            2.4f,
                            20,
                            0,
                            true};
    switch (id) {
    case 'a':
        return a;
    case 'b':
        return b;
    case 'c':
        return c;
    case 'd':
        return d;
    default:
        return f;
    }
}

// Flame of frame n (1-5): the flame sits right of the frame's centre because the ship places
// its exhaust 12-17 units left of its own centre line; there the flame lines up with the nozzle.
Image drawExhaust(int n) {
    Image img(28, 12);
    constexpr int kLengths[5] = {5, 6, 4, 6, 5};
    const int len = kLengths[n - 1];
    const float cx = 21.0f;
    const float wobble = (n % 2 == 0) ? 0.5f : 0.0f;
    img.fillEllipse(cx, 3.0f + len * 0.5f, 2.4f + wobble, len * 0.7f + 1.0f, rgb(230, 60, 40, 200));
    img.fillEllipse(cx, 3.0f + len * 0.4f, 1.8f, len * 0.55f + 0.5f, rgb(255, 150, 40));
    img.fillEllipse(cx, 3.0f + len * 0.25f, 1.1f, len * 0.35f + 0.5f, rgb(255, 240, 170));
    return img.upscaled(2);
}

// Drone flame: placed at the drone's lower-left corner at half scale, so it sits at x 40.
Image drawDroneFire(int n) {
    Image img(24, 12);
    const float len = n == 1 ? 4.0f : 5.5f;
    img.fillEllipse(20, 3.0f + len * 0.5f, 2.2f, len * 0.6f + 0.5f, rgb(80, 200, 255, 210));
    img.fillEllipse(20, 3.0f + len * 0.35f, 1.1f, len * 0.35f + 0.5f, rgb(230, 255, 255));
    return img.upscaled(2);
}

Image drawDrone(Rgba body) {
    Image img(16, 16);
    const auto hull = symmetric({{8, 2}, {6, 4}, {5, 9}, {6, 13}}, 8);
    const auto pod = std::vector<Point>{{5, 7}, {1, 9}, {1, 13}, {5, 12}};
    img.fillPolygon(pod, shade(body, 0.8f));
    img.fillPolygon(mirrored(pod, 8), shade(body, 0.8f));
    img.fillPolygon(hull, body);
    finish(img);
    img.fillRect(7, 6, 2, 3, kGlass);
    img.set(7, 6, kWhite);
    return img;
}

} // namespace

void addShipArt(ArtBook& book) {
    constexpr float kBanks[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    const char* fNames[5] = {"player_f_left2.png", "player_f_left1.png", "player_f_middle.png",
                             "player_f_right1.png", "player_f_right2.png"};
    for (int i = 0; i < 5; ++i) book.add(fNames[i], [i, kBanks] { return drawShip(look('f'), kBanks[i]); });
    for (char id : {'a', 'b', 'c', 'd'}) {
        const std::string base = std::string("player_") + id + "_";
        book.add(base + "left.png", [id] { return drawShip(look(id), -0.8f); });
        book.add(base + "middle.png", [id] { return drawShip(look(id), 0.0f); });
        book.add(base + "right.png", [id] { return drawShip(look(id), 0.8f); });
    }
    for (int n = 1; n <= 5; ++n)
        book.add("exhaust_" + std::to_string(n) + ".png", [n] { return drawExhaust(n); });
    for (int n = 1; n <= 2; ++n)
        book.add("g_fire" + std::to_string(n) + ".png", [n] { return drawDroneFire(n); });
    book.add("buddy_red.png", [] { return drawDrone(rgb(230, 64, 64)); });
    book.add("buddy_blue.png", [] { return drawDrone(rgb(70, 120, 240)); });
    book.add("buddy_green.png", [] { return drawDrone(rgb(70, 200, 90)); });
    book.add("buddy_yellow.png", [] { return drawDrone(rgb(240, 210, 60)); });
    book.add("buddy_pink.png", [] { return drawDrone(rgb(246, 120, 200)); });
}

} // namespace assetgen
