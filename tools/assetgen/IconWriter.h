#pragma once
// The window icon: the first ship over a dark disc, drawn from the ship painter.

#include "tools/assetgen/ArtBook.h"

#include <string>

namespace assetgen {

/// Writes "icon.png" (SIZE x SIZE pixels) into the pack.
class IconWriter {
  public:
    static constexpr int SIZE = 64;
    static constexpr const char* FILE_NAME = "icon.png";
    /// Draws the icon from the book's "player_a_middle.png"; false (with a message) on failure.
    static bool write(const ArtBook& book, const std::string& dir);
    /// The icon picture itself.
    static Image draw(const ArtBook& book);
};

} // namespace assetgen
