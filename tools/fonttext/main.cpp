// fonttext: writes every character the game can show, one UTF-8 text, for cutting the fonts down
// to the glyphs the game uses (the web build ships the cut fonts; hb-subset reads this file).
//   fonttext OUTPUT_FILE
// The characters: every text of the catalogue and every overlay word in English and Korean, and all
// of printable ASCII, which covers the numbers, names and paths the game formats at run time.

#include "common/Enums.h"
#include "platform/OverlayText.h"
#include "progress/TextManager.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr int kLanguages[] = {LANG_ENGLISH, LANG_KOREAN};

/// Adds the UTF-8 sequences of `text`, one per character, to `characters`.
void addCharacters(const std::string& text, std::set<std::string>& characters) {
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        if (lead != '\n') characters.insert(text.substr(i, length));
        i += length;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fonttext OUTPUT_FILE\n");
        return 2;
    }
    std::set<std::string> characters;
    for (char c = 0x20; c < 0x7f; ++c) characters.insert(std::string(1, c));
    for (int language : kLanguages) {
        for (int id = 0; id < kTextCount; ++id)
            addCharacters(TextManager::getInstance().getText(id, language), characters);
        for (int word = 0; word < OVERLAY_WORD_COUNT; ++word)
            addCharacters(OverlayText::get(_overlayword(word), language), characters);
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (const std::string& character : characters) out << character;
    out << '\n';
    if (!out) {
        std::fprintf(stderr, "fonttext: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
