// planetview: draws the timeline of every planet's spawn list, and of the infinity list, as PNG
// pictures. Usage: planetview OUTPUT-FOLDER [SEED]

#include "tools/assetgen/PngFile.h"
#include "tools/planetview/PlanetLists.h"
#include "tools/planetview/PlanetTimeline.h"
#include "tools/planetview/TimelinePicture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Returns 2 for wrong arguments, 1 when the folder or a picture cannot be written, and 0 on
// success.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: planetview OUTPUT-FOLDER [SEED]\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    char* end = nullptr;
    unsigned long seed = argc == 3 ? std::strtoul(argv[2], &end, 10) : 1;
    // No digits leave end at the start of the text, and trailing characters as in "12x" leave it
    // short of the terminator. Without a seed argument end stays null, so argc is tested first.
    if (argc == 3 && (end == argv[2] || *end != '\0')) {
        std::fprintf(stderr, "planetview: the seed must be a whole number, not '%s'\n", argv[2]);
        return 2;
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "planetview: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const planetview::PlanetList& list : planetview::PlanetLists::build(static_cast<uint32_t>(seed))) {
        planetview::PlanetTimeline timeline(list.spawns);
        planetview::TimelinePicture picture(timeline, list.title);
        std::string path = (folder / list.fileName).string();
        // The first failed write ends the run; pictures written before it stay in the folder.
        if (!assetgen::PngFile::write(picture.image(), path)) return 1;
        std::printf("%s: %zu entries, %zu waves\n", path.c_str(), list.spawns.size(),
                    timeline.waveStarts().size() - 1);
    }
    return 0;
}
