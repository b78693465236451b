/*
 * Copies each inventory font and its licence, byte for byte, from the given source paths into one
 * directory. The font whose name equals kEnglishFont takes the English sources, and any other
 * takes the Korean ones. The first failed copy ends the work, and files copied before it stay.
 */
#include "tools/assetgen/FontCopier.h"

#include "common/ResourceInventory.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

namespace assetgen {

namespace {

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s (is its font package installed?)\n", from.c_str());
        return false;
    }
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    // Tested after the copy, this catches a failed open as well as a failed write. An empty source
    // also lands here, because streaming no characters sets the fail bit.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", to.c_str());
        return false;
    }
    return true;
}

} // namespace

bool FontCopier::write(const FontSources& sources, const std::string& dir) {
    for (const resources::Font& font : resources::kFonts) {
        const bool english = std::string_view(font.name) == resources::kEnglishFont;
        if (!copyFile(english ? sources.englishFont : sources.koreanFont, dir + "/" + font.name))
            return false;
        if (!copyFile(english ? sources.englishLicence : sources.koreanLicence, dir + "/" + font.licence))
            return false;
    }
    return true;
}

} // namespace assetgen
