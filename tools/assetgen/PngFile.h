#pragma once
// PNG output through libpng with fixed settings, so the same picture always gives the same bytes.

#include "tools/assetgen/Image.h"

#include <string>

namespace assetgen {

/// Writes pictures as 8-bit RGBA PNG files.
class PngFile {
  public:
    /// Writes the picture to path; false (with a message on stderr) when it cannot.
    static bool write(const Image& image, const std::string& path);
};

} // namespace assetgen
