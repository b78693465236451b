/*
 * Packs named images into one texture and describes the result as a property list. Frames are
 * collected by add; pack then offers sheet sizes to tryPack until one holds them all. A successful
 * tryPack leaves the positions in placed_ and the pixels in texture_, and plist prints from both.
 * So plist belongs after a pack that returned true: a failed one leaves placed_ partly filled.
 */
#include "tools/assetgen/AtlasBuilder.h"

#include <algorithm>
#include <sstream>

namespace assetgen {

void AtlasBuilder::add(const std::string& name, Image image) {
    entries_.push_back({name, std::move(image)});
}

bool AtlasBuilder::tryPack(int width, int height, int padding) {
    // Sorting pointers leaves the images where they are; they stay valid because entries_ does not
    // change during the call.
    std::vector<const Entry*> order;
    for (const Entry& e : entries_) order.push_back(&e);
    // Tallest first, then widest, then by name: a fixed order gives the same sheet every build.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->image.height() != b->image.height()) return a->image.height() > b->image.height();
        if (a->image.width() != b->image.width()) return a->image.width() > b->image.width();
        return a->name < b->name;
    });
    placed_.clear();
    // x and y are the corner of the next padded cell, and shelf is the tallest cell of the current
    // row.
    int x = 0, y = 0, shelf = 0;
    for (const Entry* e : order) {
        const int w = e->image.width() + 2 * padding, h = e->image.height() + 2 * padding;
        // With width 64 and padding 2, two frames 30 wide need cells of 34. The second would end
        // at 68, so it opens a new shelf.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Checked after the wrap, when a frame too wide for the sheet has already been given an
        // empty shelf.
        if (w > width || y + h > height) return false;
        placed_.push_back({e->name, x + padding, y + padding, e->image.width(), e->image.height()});
        x += w;
        shelf = std::max(shelf, h);
    }
    texture_ = Image(width, height);
    for (size_t i = 0; i < placed_.size(); ++i) {
        // Entries are found again by name, so two with the same name would both draw the first
        // one's pixels.
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const Entry& e) { return e.name == placed_[i].name; });
        texture_.copy(it->image, placed_[i].x, placed_[i].y);
    }
    // Name order makes the list independent of where the frames landed.
    std::sort(placed_.begin(), placed_.end(),
              [](const PlacedFrame& a, const PlacedFrame& b) { return a.name < b.name; });
    return true;
}

bool AtlasBuilder::pack(int maxSide, int padding) {
    // Try sizes from small to large; at each area the squarest sheet (never taller than wide) first.
    for (int area = 64 * 64; area <= maxSide * maxSide; area *= 2) {
        for (int width = 64; width <= maxSide; width *= 2) {
            const int height = area / width;
            // Area 8192 skips 64 x 128 and tries 128 x 64; area 16384 tries 128 x 128 before 256 x
            // 64. A maxSide below 64 reaches no size at all, and pack returns false.
            if (height < 64 || height > width) continue;
            if (tryPack(width, height, padding)) return true;
        }
    }
    return false;
}

std::string AtlasBuilder::plist(const std::string& textureFile) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "    <dict>\n"
           "        <key>frames</key>\n"
           "        <dict>\n";
    // Frames are packed untrimmed and unrotated, so the offset is zero and the source size equals
    // the frame size.
    for (const PlacedFrame& f : placed_) {
        out << "            <key>" << f.name << "</key>\n"
            << "            <dict>\n"
            << "                <key>frame</key>\n"
            << "                <string>{{" << f.x << "," << f.y << "},{" << f.width << "," << f.height
            << "}}</string>\n"
            << "                <key>offset</key>\n"
            << "                <string>{0,0}</string>\n"
            << "                <key>rotated</key>\n"
            << "                <false/>\n"
            << "                <key>sourceColorRect</key>\n"
            << "                <string>{{0,0},{" << f.width << "," << f.height << "}}</string>\n"
            << "                <key>sourceSize</key>\n"
            << "                <string>{" << f.width << "," << f.height << "}</string>\n"
            << "            </dict>\n";
    }
    out << "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>2</integer>\n"
           "            <key>realTextureFileName</key>\n"
           "            <string>"
        << textureFile
        << "</string>\n"
           "            <key>size</key>\n"
           "            <string>{"
        << texture_.width() << "," << texture_.height()
        << "}</string>\n"
           "            <key>textureFileName</key>\n"
           "            <string>"
        << textureFile
        << "</string>\n"
           "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return out.str();
}

} // namespace assetgen
