/*
 * Composes the window icon from a rimmed disc and the enlarged ship, then saves it as a PNG.
 * Without the ship, draw still returns the bare disc, so write asks the book first and reports the
 * missing painter.
 */
#include "tools/assetgen/IconWriter.h"

#include "tools/assetgen/PngFile.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {

constexpr Rgba kDisc{12, 22, 40, 255};
constexpr Rgba kRim{40, 200, 160, 255};
constexpr const char* kShip = "player_a_middle.png";

} // namespace

Image IconWriter::draw(const ArtBook& book) {
    Image icon(SIZE, SIZE);
    const float centre = SIZE * 0.5f;
    icon.fillCircle(centre, centre, centre - 1.0f, kDisc);
    // With SIZE 64 the disc has radius 31 and the ring runs from 29 to 31.5, so the rim covers the
    // disc's edge.
    icon.ring(centre, centre, centre - 0.5f, centre - 3.0f, kRim);
    Image ship = book.paint(kShip);
    if (ship.width() == 0) return icon;
    // The largest whole upscale that keeps the ship inside the disc.
    int room = SIZE * 3 / 4;
    // The room is 48 pixels: a ship 20 across is doubled to 40, and one larger than 48 keeps its
    // own size.
    int factor = std::max(1, room / std::max(ship.width(), ship.height()));
    Image big = ship.upscaled(factor);
    icon.blit(big, (SIZE - big.width()) / 2, (SIZE - big.height()) / 2);
    return icon;
}

bool IconWriter::write(const ArtBook& book, const std::string& dir) {
    if (!book.has(kShip)) {
        std::fprintf(stderr, "assetgen: no painter for %s, which the icon is drawn from\n", kShip);
        return false;
    }
    const std::string path = dir + "/" + FILE_NAME;
    if (!PngFile::write(draw(book), path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
