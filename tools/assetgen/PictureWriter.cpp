/*
 * Paints the pictures of the resource inventory through the art book and puts them on disk, as
 * atlases and single files or as one contact sheet. In the pack, a picture stored as a file is
 * written at once, while the others gather in their atlas builders and are packed only after the
 * whole inventory is painted. Both ways check each picture's size first and stop at the first
 * failure, leaving in place what was already written.
 */
#include "tools/assetgen/PictureWriter.h"

#include "common/ResourceInventory.h"
#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/art/ArtKit.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace assetgen {

namespace {

// Paints one inventory picture and checks it has the inventory's size.
bool paintChecked(const ArtBook& book, const resources::Picture& picture, Image& out) {
    if (!book.has(picture.name)) {
        std::fprintf(stderr, "assetgen: no painter for %s\n", picture.name);
        return false;
    }
    out = book.paint(picture.name);
    if (out.width() != picture.width || out.height() != picture.height) {
        std::fprintf(stderr, "assetgen: %s is %dx%d, the inventory says %dx%d\n", picture.name, out.width(),
                     out.height(), picture.width, picture.height);
        return false;
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text) {
    // If the file cannot be opened the stream is already in a failed state, the output below does
    // nothing, and the test at the end returns false. Binary mode keeps line ends exactly as they
    // are in the text.
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

} // namespace

bool PictureWriter::write(const std::string& dir) const {
    AtlasBuilder atlases[resources::kAtlasCount];
    for (const resources::Picture& picture : resources::kPictures) {
        Image image;
        if (!paintChecked(book_, picture, image)) return false;
        if (picture.store == resources::Store::File) {
            if (!PngFile::write(image, dir + "/" + picture.name)) return false;
        } else {
            // The store's number is the index here, so the values other than File must run from 0
            // in the same order as the plist and texture name tables.
            atlases[static_cast<int>(picture.store)].add(picture.name, std::move(image));
        }
    }
    for (int i = 0; i < resources::kAtlasCount; ++i) {
        if (!atlases[i].pack(resources::kMaxAtlasSide, resources::kAtlasPadding)) {
            std::fprintf(stderr, "assetgen: %s does not fit in %d pixels\n", resources::kAtlasPlists[i],
                         resources::kMaxAtlasSide);
            return false;
        }
        if (!PngFile::write(atlases[i].texture(), dir + "/" + resources::kAtlasTextures[i])) return false;
        if (!writeText(dir + "/" + resources::kAtlasPlists[i],
                       atlases[i].plist(resources::kAtlasTextures[i]))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", resources::kAtlasPlists[i]);
            return false;
        }
    }
    return true;
}

bool PictureWriter::writeContactSheet(const std::string& path) const {
    // Every picture on a dark checker, in inventory order, wrapped in rows 1400 pixels wide.
    constexpr int kWidth = 1400, kGap = 6;
    struct Slot {
        Image image;
        int x, y;
    };
    std::vector<Slot> slots;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const resources::Picture& picture : resources::kPictures) {
        Image image;
        if (!paintChecked(book_, picture, image)) return false;
        // Small sprites are shown enlarged and wide panels halved, so everything reads at a glance.
        const int side = std::max(image.width(), image.height());
        if (side <= 32)
            image = image.upscaled(3);
        else if (side <= 64)
            image = image.upscaled(2);
        else if (image.width() > 320) {
            // Halving keeps the top-left pixel of each 2x2 block and drops an odd last row or
            // column, so 641 x 201 becomes 320 x 100.
            Image half(image.width() / 2, image.height() / 2);
            for (int j = 0; j < half.height(); ++j)
                for (int i = 0; i < half.width(); ++i) half.set(i, j, image.get(i * 2, j * 2));
            image = half;
        }
        // A picture at x = 1300 that is 100 wide would need 1406 pixels with its gap, so it starts
        // a new row below the tallest picture of this one.
        if (x + image.width() + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        slots.push_back({image, x, y});
        x += image.width() + kGap;
        rowHeight = std::max(rowHeight, image.height());
    }
    // The sheet can be created only now, because its height depends on where the last row ended.
    Image sheet(kWidth, y + rowHeight + kGap, art::rgb(40, 40, 52));
    for (int j = 0; j < sheet.height(); ++j)
        for (int i = 0; i < sheet.width(); ++i)
            if (((i / 8) + (j / 8)) % 2 == 0) sheet.set(i, j, art::rgb(52, 52, 66));
    // Pictures are blended on after the checker is complete, so it shows through their transparent
    // parts.
    for (const Slot& s : slots) sheet.blit(s.image, s.x, s.y);
    return PngFile::write(sheet, path);
}

} // namespace assetgen
