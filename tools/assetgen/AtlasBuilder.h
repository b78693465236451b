#pragma once
// Packs sprite frames into one texture with a shelf packer and writes the frame list as an
// Apple property list (the common sprite-sheet format, version 2).

#include "tools/assetgen/Image.h"

#include <string>
#include <vector>

namespace assetgen {

/// One frame placed in an atlas: its name and rectangle in texture pixels (top-left origin).
struct PlacedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

/// Collects frames, packs them and writes the texture and its property list.
class AtlasBuilder {
  public:
    /// Adds one frame; the name must be unique within the atlas.
    void add(const std::string& name, Image image);
    /// Packs every frame: tallest first, left to right in shelves, padded on every side. Picks the
    /// smallest power-of-two texture up to maxSide; false when the frames do not fit.
    bool pack(int maxSide, int padding);
    /// The packed texture.
    const Image& texture() const { return texture_; }
    /// Frames in the order of the property list (by name).
    const std::vector<PlacedFrame>& frames() const { return placed_; }
    /// The property-list text naming textureFile as its texture.
    std::string plist(const std::string& textureFile) const;

  private:
    struct Entry {
        std::string name;
        Image image;
    };
    bool tryPack(int width, int height, int padding);

    std::vector<Entry> entries_;
    std::vector<PlacedFrame> placed_;
    Image texture_;
};

} // namespace assetgen
