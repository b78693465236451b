// assetgen: writes Quillfire's resource pack (atlases, pictures, sounds, music, fonts) into a
// folder, or a contact sheet of every picture. The output depends only on this program and
// the system's font files, so every build produces the same bytes.
//
//   assetgen OUTPUT_DIR
//   assetgen --contact-sheet FILE.png
//   assetgen --app-icons DIR          (the home-screen icons of the web build)
//   assetgen --hicolor-icons DIR NAME (the desktop icon theme's sizes, for the install)

#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/ArtBook.h"
#include "tools/assetgen/FontCopier.h"
#include "tools/assetgen/IconWriter.h"
#include "tools/assetgen/PictureWriter.h"
#include "tools/assetgen/audio/Mp3Encoder.h"
#include "tools/assetgen/audio/Music.h"
#include "tools/assetgen/audio/SoundEffects.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef QF_LAME
#define QF_LAME "lame"
#endif
#ifndef QF_FONT_EN
#define QF_FONT_EN "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
#endif
#ifndef QF_FONT_EN_LICENCE
#define QF_FONT_EN_LICENCE "/usr/share/doc/fonts-dotgothic16/copyright"
#endif
#ifndef QF_FONT_KO
#define QF_FONT_KO "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf"
#endif
#ifndef QF_FONT_KO_LICENCE
#define QF_FONT_KO_LICENCE "/usr/share/doc/fonts-nanum/copyright"
#endif

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: assetgen OUTPUT_DIR | assetgen --contact-sheet FILE.png | assetgen --app-icons DIR |\n"
        "       assetgen --hicolor-icons DIR NAME\n");
    return 2;
}

int writePack(const std::string& dir) {
    if (!assetgen::Mp3Encoder::available(QF_LAME)) {
        std::fprintf(stderr,
                     "assetgen: the MP3 encoder '%s' is missing; install Debian's lame package "
                     "(scripts/install-deps.sh)\n",
                     QF_LAME);
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    const assetgen::ArtBook book = assetgen::ArtBook::standard();
    const assetgen::FontSources fonts{QF_FONT_EN, QF_FONT_EN_LICENCE, QF_FONT_KO, QF_FONT_KO_LICENCE};
    const bool ok = assetgen::PictureWriter(book).write(dir) && assetgen::SoundEffects::write(dir) &&
                    assetgen::Music::write(dir, QF_LAME) && assetgen::FontCopier::write(fonts, dir) &&
                    assetgen::IconWriter::write(book, dir);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--contact-sheet") {
        const assetgen::ArtBook book = assetgen::ArtBook::standard();
        return assetgen::PictureWriter(book).writeContactSheet(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--app-icons")
        return assetgen::AppIcon::write(assetgen::ArtBook::standard(), argv[2]) ? 0 : 1;
    if (argc == 4 && std::string(argv[1]) == "--hicolor-icons")
        return assetgen::AppIcon::writeHicolor(assetgen::ArtBook::standard(), argv[2], argv[3]) ? 0 : 1;
    if (argc != 2 || argv[1][0] == '-') return usage();
    return writePack(argv[1]);
}
