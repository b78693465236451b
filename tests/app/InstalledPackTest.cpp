// An installed program finds its pack in share/quillfire beside its bin folder, wherever the tree
// was unpacked; a folder without a pack is not taken for one.

#include "app/InstalledPack.h"
#include "engine/storage/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(InstalledPackTest, ThePackBesideTheProgramIsFoundAndAnEmptyFolderIsNot) {
    TempDirectory dir;
    const fs::path root = fs::path(dir.path()) / "unpacked" / "usr";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "quillfire");
    const std::string program = (root / "bin" / "quillfire").string();
    EXPECT_EQ(InstalledPack::besideProgram(program), "") << "an empty share/quillfire is no pack";
    std::ofstream(root / "share" / "quillfire" / InstalledPack::kMarker) << "<plist/>";
    EXPECT_EQ(InstalledPack::besideProgram(program), (root / "share" / "quillfire").string());
    EXPECT_EQ(InstalledPack::besideProgram(""), "");
    EXPECT_FALSE(InstalledPack::runningProgram().empty());
}
