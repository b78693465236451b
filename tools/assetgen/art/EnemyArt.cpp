// Enemy kinds and boss parts. Enemies face down (toward the ship) except the hover sniper and
// the side turret, which face +x and are turned by the game. Drawn at 1:1; the game scales
// them by 1.8-3 with nearest-neighbour filtering.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace assetgen {

namespace {

using namespace art;

constexpr float kPi = std::numbers::pi_v<float>;

Image drawRock(int variant) {
    Image img(20, 20);
    Random r(seedOf(variant == 1 ? "rock1" : "rock2"));
    std::vector<Point> pts;
    for (int i = 0; i < 11; ++i) {
        const float a = i * 2 * kPi / 11;
        const float rad = r.range(6.5f, 9.0f);
        pts.push_back({10 + std::cos(a) * rad, 10 + std::sin(a) * rad});
    }
    const Rgba base = variant == 1 ? rgb(150, 78, 62) : rgb(128, 70, 70);
    img.fillPolygon(pts, base);
    for (int i = 0; i < 4; ++i) {
        const float cx = r.range(6, 14), cy = r.range(6, 14);
        img.fillCircle(cx, cy, r.range(1.2f, 2.2f), shade(base, 0.7f));
        img.set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, shade(base, 1.25f));
    }
    finish(img);
    return img;
}

Image drawPopcorn() {
    Image img(12, 12);
    img.fillCircle(6, 6, 4.6f, rgb(250, 150, 40));
    img.fillRect(1, 5, 2, 3, rgb(200, 90, 30));
    img.fillRect(9, 5, 2, 3, rgb(200, 90, 30));
    finish(img);
    img.fillRect(4, 6, 4, 2, kInk);
    img.set(5, 6, rgb(255, 255, 120));
    img.set(6, 6, rgb(255, 255, 120));
    return img;
}

Image drawKami() {
    Image img(14, 14);
    img.fillPolygon(symmetric({{7, 13}, {4, 5}, {1, 1}, {5, 3}}, 7), rgb(226, 40, 50));
    img.fillPolygon(symmetric({{7, 10}, {6, 5}}, 7), rgb(255, 110, 90));
    finish(img);
    img.fillRect(6, 6, 2, 2, rgb(255, 240, 120));
    return img;
}

Image drawTri() {
    Image img(30, 26);
    img.fillPolygon(symmetric({{15, 25}, {2, 4}, {3, 1}, {10, 3}}, 15), rgb(92, 156, 104));
    img.fillPolygon(symmetric({{15, 20}, {9, 6}, {12, 4}}, 15), rgb(150, 200, 150));
    finish(img);
    for (int x : {6, 14, 22}) img.fillRect(x, 2, 2, 2, rgb(255, 170, 60));
    img.fillRect(14, 11, 2, 4, kGlass);
    return img;
}

Image drawDisk() {
    Image img(28, 28);
    img.fillEllipse(14, 15, 13, 8, kSteel);
    img.fillEllipse(14, 17, 11, 4, kDarkSteel);
    finish(img);
    shadedBall(img, 14, 12, 5.5f, rgb(200, 255, 255), rgb(60, 200, 230), rgb(20, 90, 140));
    for (int i = 0; i < 6; ++i) {
        const float a = kPi * (0.15f + 0.7f * i / 5.0f);
        img.set(static_cast<int>(14 - std::cos(a) * 10), static_cast<int>(17 + std::sin(a) * 2.5f),
                i % 2 ? rgb(255, 80, 80) : rgb(255, 240, 120));
    }
    return img;
}

Image drawYellow() {
    Image img(44, 40);
    const Rgba body = rgb(236, 196, 46);
    img.fillPolygon(symmetric({{22, 38}, {15, 30}, {4, 26}, {1, 12}, {6, 4}, {16, 2}}, 22), body);
    img.fillPolygon(symmetric({{22, 30}, {17, 24}, {17, 10}, {20, 6}}, 22), rgb(255, 232, 120));
    // Twin cannons pointing down.
    img.fillRect(9, 24, 4, 14, kDarkSteel);
    img.fillRect(31, 24, 4, 14, kDarkSteel);
    finish(img);
    img.fillRect(10, 36, 2, 2, rgb(255, 90, 50));
    img.fillRect(32, 36, 2, 2, rgb(255, 90, 50));
    img.fillEllipse(22, 18, 2.5f, 4, rgb(40, 90, 160));
    img.fillRect(21, 15, 1, 3, kGlass);
    img.fillRect(4, 8, 36, 2, rgb(60, 50, 30));
    return img;
}

// Faces +x: the pivot (anchor 0.375) is the hull, the barrel reaches right.
Image drawHover() {
    Image img(28, 20);
    img.fillEllipse(10.5f, 10, 8, 6.5f, rgb(60, 170, 170));
    img.fillRect(16, 8, 11, 4, kSteel);
    img.fillRect(3, 2, 6, 3, rgb(40, 120, 130));
    img.fillRect(3, 15, 6, 3, rgb(40, 120, 130));
    finish(img);
    img.fillCircle(10.5f, 10, 2.5f, rgb(255, 60, 80));
    img.set(10, 9, rgb(255, 200, 200));
    img.fillRect(25, 9, 2, 2, rgb(255, 230, 120));
    return img;
}

// Side turret, faces +x: a wall mount on the left, a long barrel to the right.
Image drawVertical() {
    Image img(28, 20);
    img.fillRect(1, 2, 7, 16, kDarkSteel);
    img.fillEllipse(11, 10, 6, 6.5f, rgb(216, 120, 50));
    img.fillRect(15, 7, 12, 6, kSteel);
    finish(img);
    for (int y : {4, 8, 12, 15}) img.fillRect(2, y, 5, 1, rgb(255, 200, 60));
    img.fillRect(25, 8, 2, 4, rgb(255, 90, 50));
    return img;
}

// Flies down but its guns point up, at the ship that has passed it.
Image drawBack() {
    Image img(28, 28);
    img.fillPolygon(symmetric({{14, 26}, {6, 20}, {2, 10}, {5, 6}, {11, 9}}, 14), rgb(150, 80, 200));
    img.fillRect(6, 1, 3, 10, kSteel);
    img.fillRect(19, 1, 3, 10, kSteel);
    finish(img);
    img.fillRect(6, 1, 3, 2, rgb(255, 120, 230));
    img.fillRect(19, 1, 3, 2, rgb(255, 120, 230));
    img.fillEllipse(14, 17, 2, 3, rgb(255, 220, 90));
    return img;
}

// Yellow spinning orb: a glowing ball with a band that turns a quarter per loop.
Image drawOrb(int frame) {
    Image img(32, 32);
    shadedBall(img, 16, 16, 15, rgb(255, 255, 200), rgb(250, 210, 50), rgb(180, 110, 20));
    const float phase = frame * kPi / 8.0f;
    for (int band = 0; band < 3; ++band) {
        const float a = phase + band * kPi / 3.0f;
        const float x = 16 + std::sin(a) * 11;
        if (std::cos(a) < 0) continue;
        for (int y = 4; y < 28; ++y) {
            const float w = std::sqrt(std::max(0.0f, 144.0f - (y - 16.0f) * (y - 16.0f))) / 12.0f;
            img.set(static_cast<int>(16 + (x - 16) * w), y, rgb(255, 250, 230));
        }
    }
    img.fillCircle(11, 10, 2.2f, rgb(255, 255, 255, 220));
    img.outline(kInk);
    return img;
}

// Purple mine: asleep in frame 0 (spikes in, eye shut), then a pulsing, turning loop.
Image drawProbe(int frame) {
    Image img(28, 28);
    const bool awake = frame > 0;
    const float turn = frame * 2 * kPi / 14.0f / 4.0f;
    const float spike = awake ? 12.5f + 1.0f * std::sin(frame * 2 * kPi / 7.0f) : 11.0f;
    for (int i = 0; i < 8; ++i) {
        const float a = turn + i * kPi / 4;
        img.thickLine(14, 14, 14 + std::cos(a) * spike, 14 + std::sin(a) * spike, 1.3f, rgb(110, 70, 140));
    }
    shadedBall(img, 14, 14, 9, rgb(220, 160, 255), rgb(150, 70, 200), rgb(70, 30, 110));
    img.outline(kInk);
    if (awake) {
        const float pulse = 0.5f + 0.5f * std::sin(frame * 2 * kPi / 14.0f);
        img.fillEllipse(14, 14, 3.5f, 3.0f, rgb(255, 40, 80));
        img.fillCircle(14, 14, 1.2f + pulse, rgb(255, 230, 120));
    } else {
        img.fillRect(10, 14, 8, 1, kInk);
    }
    return img;
}

// First boss: a dark-red mothership, nose (and core) at the bottom.
Image drawBoss1() {
    Image img(80, 64);
    const Rgba hull = rgb(150, 46, 52);
    img.fillPolygon(symmetric({{40, 63}, {30, 56}, {14, 46}, {4, 30}, {6, 12}, {18, 2}, {32, 4}}, 40), hull);
    img.fillPolygon(symmetric({{40, 54}, {31, 46}, {24, 30}, {28, 12}, {36, 8}}, 40), rgb(110, 110, 130));
    img.fillPolygon(symmetric({{40, 40}, {34, 30}, {36, 18}}, 40), rgb(80, 80, 100));
    finish(img);
    shadedBall(img, 40, 32, 7, rgb(255, 240, 200), rgb(255, 120, 40), rgb(160, 30, 20));
    for (int y = 10; y < 50; y += 8) {
        img.fillRect(12, y, 4, 2, rgb(255, 200, 80));
        img.fillRect(64, y, 4, 2, rgb(255, 200, 80));
    }
    img.fillRect(37, 56, 6, 4, kInk);
    img.fillRect(38, 57, 4, 2, rgb(255, 80, 60));
    return img;
}

// First boss side pods: laser emitters pointing down.
Image drawBoss1Part(bool left) {
    Image img(40, 48);
    img.fillPolygon(symmetric({{20, 47}, {12, 40}, {4, 24}, {6, 6}, {14, 1}}, 20), rgb(130, 40, 48));
    img.fillRect(15, 30, 10, 16, kDarkSteel);
    finish(img);
    img.fillRect(17, 42, 6, 4, rgb(255, 80, 200));
    img.fillRect(18, 43, 4, 2, kWhite);
    shadedBall(img, 20, 17, 5, rgb(255, 230, 200), rgb(230, 90, 60), rgb(120, 30, 30));
    // A fin toward the outside tells the two sides apart.
    const int fx = left ? 3 : 33;
    img.fillRect(fx, 8, 4, 20, rgb(200, 170, 60));
    img.strokeRect(fx, 8, 4, 20, kInk);
    return img;
}

// Second boss: a wide steel-blue battleship. Its wings end in the mounts where the two guns
// ride (255 units out at scale 2.5); the laser dome sits on the bridge, the main gun below it.
Image drawBoss2() {
    Image img(200, 80);
    const Rgba hull = rgb(70, 110, 140);
    img.fillPolygon(
        symmetric(
            {{100, 79}, {82, 74}, {60, 60}, {20, 50}, {4, 44}, {2, 30}, {14, 26}, {56, 18}, {74, 4}, {90, 1}},
            100),
        hull);
    img.fillPolygon(symmetric({{100, 70}, {84, 64}, {72, 50}, {72, 26}, {84, 12}, {94, 9}}, 100),
                    rgb(120, 150, 170));
    img.fillPolygon(symmetric({{60, 56}, {24, 46}, {26, 34}, {60, 28}}, 100), rgb(56, 90, 116));
    finish(img);
    // Gun mounts at the wing tips, engine glows along the trailing edge of the wings.
    for (int x : {1, 187}) {
        img.fillRect(x, 30, 12, 14, kDarkSteel);
        img.strokeRect(x, 30, 12, 14, kInk);
    }
    for (int x = 30; x < 70; x += 8) {
        img.fillRect(x, 52 - (x - 30) / 6, 4, 2, rgb(120, 255, 220));
        img.fillRect(196 - x, 52 - (x - 30) / 6, 4, 2, rgb(120, 255, 220));
    }
    for (int y = 20; y < 64; y += 7) img.fillRect(80, y, 40, 1, rgb(90, 120, 140));
    img.fillRect(94, 66, 12, 6, kInk);
    img.fillRect(96, 67, 8, 4, rgb(255, 60, 120));
    img.fillRect(98, 68, 4, 2, kWhite);
    return img;
}

Image drawBoss2Laser() {
    Image img(32, 40);
    img.fillRect(8, 24, 16, 15, kDarkSteel);
    shadedBall(img, 16, 16, 13, rgb(255, 220, 250), rgb(200, 60, 170), rgb(90, 20, 80));
    finish(img);
    img.fillRect(12, 34, 8, 5, rgb(255, 60, 140));
    img.fillRect(14, 35, 4, 3, kWhite);
    return img;
}

// Gun turret of the second boss, barrel pointing down at rotation 0.
Image drawBoss2Gun(bool left) {
    Image img(40, 40);
    img.fillRect(16, 20, 8, 19, kSteel);
    shadedBall(img, 20, 18, 14, rgb(200, 240, 255), rgb(70, 140, 180), rgb(30, 60, 90));
    finish(img);
    img.fillRect(17, 35, 6, 4, rgb(255, 200, 60));
    img.fillCircle(20, 18, 4, rgb(30, 40, 60));
    img.set(left ? 18 : 21, 16, rgb(120, 255, 220));
    return img;
}

} // namespace

void addEnemyArt(ArtBook& book) {
    book.add("rock_red_1.png", [] { return drawRock(1); });
    book.add("rock_red_2.png", [] { return drawRock(2); });
    book.add("sprite_enemy_popcorn_0.png", drawPopcorn);
    book.add("sprite_enemy_kami_0.png", drawKami);
    book.add("sprite_enemy_tri_0.png", drawTri);
    book.add("sprite_enemy_disk_0.png", drawDisk);
    book.add("sprite_enemy_yellow_0.png", drawYellow);
    book.add("sprite_enemy_hover_0.png", drawHover);
    book.add("sprite_enemy_vertical_0.png", drawVertical);
    book.add("sprite_enemy_back_0.png", drawBack);
    book.add("sprite_enemy_boss01_0.png", drawBoss1);
    book.add("sprite_enemy_boss01_left_0.png", [] { return drawBoss1Part(true); });
    book.add("sprite_enemy_boss01_right_0.png", [] { return drawBoss1Part(false); });
    book.add("sprite_enemy_boss02_0.png", drawBoss2);
    book.add("sprite_enemy_boss02_laser_0.png", drawBoss2Laser);
    book.add("sprite_enemy_boss02_gun_left_0.png", [] { return drawBoss2Gun(true); });
    book.add("sprite_enemy_boss02_gun_right_0.png", [] { return drawBoss2Gun(false); });
    for (int i = 0; i < 4; ++i)
        book.add("sprite_enemy_orb_" + std::to_string(i) + ".png", [i] { return drawOrb(i); });
    for (int i = 0; i < 15; ++i)
        book.add("sprite_enemy_sphereprobe_" + std::to_string(i) + ".png", [i] { return drawProbe(i); });
}

} // namespace assetgen
