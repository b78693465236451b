/*
 * Draws the application icon from the game's own ship art and saves it as PNG files in two
 * layouts: a tree with one folder per size, and a flat folder with two sizes. Both writers repaint
 * the icon for each size instead of resizing one picture, and stop at the first failure, leaving
 * the files already written in place.
 */
#include "tools/assetgen/AppIcon.h"

#include "tools/assetgen/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace assetgen {

Image AppIcon::paint(const ArtBook& book, int size) {
    Image icon(size, size);
    icon.gradientRect(0, 0, size, size, Rgba{12, 16, 48, 255}, Rgba{40, 20, 70, 255});
    const Image ship = book.paint("player_a_middle.png");
    // Without ship pixels the plain gradient is the icon; returning here also keeps the scale
    // below from dividing by zero.
    if (ship.width() == 0 || ship.height() == 0) return icon;
    // Whole-pixel scaling keeps the pixel art crisp; the ship fills about two thirds of the icon.
    const int scale = std::max(1, size * 2 / 3 / std::max(ship.width(), ship.height()));
    // For example, a 40-pixel-wide square ship in a 192-pixel icon gets scale 128 / 40 = 3, so it
    // spans 120 pixels and starts at 36.
    const int left = (size - ship.width() * scale) / 2;
    const int top = (size - ship.height() * scale) / 2;
    for (int y = 0; y < ship.height(); ++y)
        for (int x = 0; x < ship.width(); ++x) {
            const Rgba c = ship.get(x, y);
            if (c.a == 0) continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) icon.blend(left + x * scale + dx, top + y * scale + dy, c);
        }
    return icon;
}

bool AppIcon::writeHicolor(const ArtBook& book, const std::string& dir, const std::string& name) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const std::string folder = dir + "/" + side + "x" + side + "/apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = folder + "/" + name + ".png";
        // A folder error skips painting and writing, and is reported with the same message as a
        // failed write.
        if (error || !PngFile::write(paint(book, size), path)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool AppIcon::write(const ArtBook& book, const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return false;
    }
    for (int size : {192, 512}) {
        const std::string path = dir + "/icon-" + std::to_string(size) + ".png";
        if (!PngFile::write(paint(book, size), path)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace assetgen
