// Bullets, bombs, beams and the EMP shock wave. Beams are narrow columns that the game
// stretches to the screen's height and widens 4-14 times, so only their cross-section matters.

#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/art/ArtKit.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

using namespace art;

// Draws each shot on a canvas of a few pixels by stacking shapes from the outside in, so the
// bright core always lands on top, and registers the results by file name. Animated shots take a
// frame number that changes size or colour, while drawBeam serves all the lasers and varies only
// in width and two colours. The drawing functions share no state, so their order does not matter.
Image drawPlasma(int frame) {
    Image img(4, 8);
    const Rgba outer = frame == 1 ? rgb(60, 220, 90) : rgb(110, 255, 120);
    img.fillEllipse(2, 4, 2, 4, outer);
    // Frame 1 has its core one row higher and a darker rim, so alternating the two frames makes
    // the ball flicker.
    img.fillRect(1, frame == 1 ? 1 : 2, 2, 4, rgb(220, 255, 220));
    return img;
}

Image drawProton(int frame) {
    Image img(8, 8);
    // Frames 1 to 3 give radii of 3.05, 3.5 and 3.95. The canvas has room for 4, so a fourth frame
    // at 4.4 would be clipped.
    const float r = 2.6f + frame * 0.45f;
    img.fillCircle(4, 4, r, rgb(60, 120, 255, 200));
    img.fillCircle(4, 4, r - 1.2f, rgb(120, 200, 255));
    img.fillCircle(4, 4, 1.2f, kWhite);
    return img;
}

Image drawRedBullet() {
    Image img(4, 10);
    img.fillEllipse(2, 5, 2, 5, rgb(230, 30, 40));
    img.fillRect(1, 1, 2, 7, rgb(255, 150, 120));
    img.fillRect(1, 1, 2, 2, kWhite);
    return img;
}

// Bombs carry a ring so they read as a different kind of shot from the plasma balls.
Image drawBomb(int size) {
    Image img(size, size);
    const float c = size / 2.0f;
    shadedBall(img, c, c, c - 0.5f, rgb(255, 255, 255), rgb(200, 205, 220), rgb(110, 110, 140));
    img.ring(c, c, c - 1.0f, c - 2.0f, rgb(255, 120, 60));
    // The glint sits up and left of the centre, at (3, 3) for size 8, inside the ring's inner
    // radius of 2.
    img.set(static_cast<int>(c) - 1, static_cast<int>(c) - 1, kWhite);
    return img;
}

Image drawRoundShot(Rgba outer, Rgba inner) {
    Image img(24, 24);
    // The glow must come first, as the body and core are painted over its middle.
    glow(img, 12, 12, 11.5f, withAlpha(outer, 200));
    img.fillCircle(12, 12, 6.5f, inner);
    img.fillCircle(12, 12, 3.0f, kWhite);
    return img;
}

Image drawEmpWave() {
    Image img(48, 48);
    img.fillCircle(24, 24, 23.5f, rgb(60, 160, 255, 50));
    img.ring(24, 24, 23.5f, 20.0f, rgb(120, 220, 255, 230));
    // Starts where the bright rim ends, at 20, so the wave front fades inwards without a gap.
    img.ring(24, 24, 20.0f, 17.0f, rgb(80, 150, 255, 140));
    img.ring(24, 24, 12.0f, 10.5f, rgb(180, 240, 255, 120));
    return img;
}

// A beam column: bright core, coloured edges, transparent outside. Stripes along its length
// give the stretched beam a little shimmer.
Image drawBeam(int width, Rgba edge, Rgba core) {
    Image img(width, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the beam's axis, measured at pixel centres, so it stays below 1. A
            // width of 4 gives 0.75, 0.25, 0.25, 0.75: two core columns between two edge columns.
            const float d = std::fabs((x + 0.5f) - width / 2.0f) / (width / 2.0f);
            Rgba c = d < 0.45f ? core : edge;
            // The edge thins outwards: d of 0.75 gives an alpha of 165. With d between 0.45 and 1
            // the result stays between 135 and 201, so the cast cannot overflow.
            if (d >= 0.45f) c = withAlpha(c, static_cast<uint8_t>(255 - d * 120));
            // Rows 0, 8, 16 and 24 get brighter edges; the core stays even along the whole beam.
            if (y % 8 == 0 && d >= 0.45f) c = shade(c, 1.2f);
            img.set(x, y, c);
        }
    }
    return img;
}

Image drawEnemyBullet() {
    Image img(6, 6);
    img.fillCircle(3, 3, 3, rgb(255, 60, 140));
    img.fillCircle(3, 3, 1.6f, rgb(255, 220, 240));
    return img;
}

} // namespace

void addProjectileArt(ArtBook& book) {
    book.add("plasma_1.png", [] { return drawPlasma(1); });
    book.add("plasma_2.png", [] { return drawPlasma(2); });
    // The name has a fixed zero before the number, so this pattern suits single digits only.
    for (int i = 1; i <= 3; ++i)
        book.add("proton_0" + std::to_string(i) + ".png", [i] { return drawProton(i); });
    book.add("red_bullet.png", drawRedBullet);
    book.add("bomb_small.png", [] { return drawBomb(8); });
    book.add("bomb_large.png", [] { return drawBomb(10); });
    book.add("yellow_bullet.png", [] { return drawRoundShot(rgb(255, 220, 40), rgb(255, 245, 150)); });
    book.add("green_bullet.png", [] { return drawRoundShot(rgb(60, 230, 80), rgb(170, 255, 170)); });
    book.add("emp_wave.png", drawEmpWave);
    book.add("hover_laser.png", [] { return drawBeam(4, rgb(60, 200, 255), rgb(230, 255, 255)); });
    book.add("green_laser.png", [] { return drawBeam(4, rgb(40, 230, 70), rgb(220, 255, 220)); });
    book.add("green_laser_heavy.png", [] { return drawBeam(6, rgb(30, 200, 60), rgb(200, 255, 180)); });
    book.add("blue_laser.png", [] { return drawBeam(4, rgb(50, 110, 255), rgb(210, 230, 255)); });
    book.add("red_laser.png", [] { return drawBeam(4, rgb(255, 40, 40), rgb(255, 220, 210)); });
    book.add("yellow_laser.png", [] { return drawBeam(4, rgb(255, 230, 40), rgb(255, 255, 220)); });
    book.add("orange_laser.png", [] { return drawBeam(4, rgb(255, 140, 30), rgb(255, 235, 200)); });
    book.add("indigo_laser.png", [] { return drawBeam(4, rgb(90, 60, 230), rgb(220, 210, 255)); });
    book.add("violet_laser.png", [] { return drawBeam(4, rgb(200, 60, 240), rgb(250, 220, 255)); });
    // At 16 columns the core is eight wide and the edge fades over four steps on each side, where
    // the 4-wide beams have just one.
    book.add("white_laser.png", [] { return drawBeam(16, rgb(190, 230, 255), rgb(255, 255, 255)); });
    book.add("enemy_bullet.png", drawEnemyBullet);
    book.add("enemy_laser.png", [] { return drawBeam(4, rgb(255, 40, 150), rgb(255, 220, 240)); });
}

} // namespace assetgen
