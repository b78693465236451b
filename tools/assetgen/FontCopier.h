#pragma once
// Copies the two fonts from the system's font packages into the pack under the game's names,
// each with its licence beside it.

#include <string>

namespace assetgen {

/// Where the font files and their licences come from.
struct FontSources {
    std::string englishFont;    ///< pixel-style TTF for English and the HUD digits
    std::string englishLicence; ///< its copyright file
    std::string koreanFont;     ///< TTF with Hangul and Latin
    std::string koreanLicence;  ///< its copyright file
};

/// Puts the fonts into the pack.
class FontCopier {
  public:
    /// Copies every font and licence of the inventory into dir; false with a message on error.
    static bool write(const FontSources& sources, const std::string& dir);
};

} // namespace assetgen
