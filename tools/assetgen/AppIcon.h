#pragma once
// The game's square icon for home screens (the web app manifest).

#include "tools/assetgen/ArtBook.h"

#include <string>

namespace assetgen {

/// Paints the icon: the first ship, flying up over a night-blue gradient, scaled by whole pixels.
class AppIcon {
  public:
    /// A size x size icon.
    static Image paint(const ArtBook& book, int size);
    /// Writes icon-192.png and icon-512.png into `dir` (created); false (reported) on failure.
    static bool write(const ArtBook& book, const std::string& dir);
    /// Writes the desktop's icon theme sizes as `dir`/NxN/apps/`name`.png (16 to 512 pixels).
    static bool writeHicolor(const ArtBook& book, const std::string& dir, const std::string& name);
};

} // namespace assetgen
