#pragma once
// Draws every picture of the inventory and writes the three atlases and the single files.

#include "tools/assetgen/ArtBook.h"

#include <string>

namespace assetgen {

/// Writes the picture half of the resource pack.
class PictureWriter {
  public:
    /// Uses the painters of book.
    explicit PictureWriter(const ArtBook& book) : book_(book) {}
    /// Draws every inventory picture and writes atlases and files into dir; false (with a
    /// message) when a painter is missing, draws the wrong size or a file cannot be written.
    bool write(const std::string& dir) const;
    /// Writes one picture with every atlas frame laid out on a grid, for eyeballing the art.
    bool writeContactSheet(const std::string& path) const;

  private:
    const ArtBook& book_;
};

} // namespace assetgen
