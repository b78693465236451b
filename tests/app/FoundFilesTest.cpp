// The small files the game finds in its folders (keys.txt, window.txt, the resource pack's files):
// a FIFO, a symbolic link or a folder planted under their name is never waited on, followed or
// written over; the game goes on with its defaults and leaves the planted thing as it is.

#include "app/desktop/KeyBindings.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/host/HostPreferences.h"
#include "engine/storage/TempDirectory.h"
#include "support/FifoRescue.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// What a reader of one of those files makes of it: true when it came back with its defaults.
struct FoundFile {
    const char* name;
    std::function<bool(const std::string& path)> readsAsDefault;
};

const FoundFile kFiles[] = {
    {KeyBindings::FILE_NAME,
     [](const std::string& path) {
         return KeyBindings::loadOrCreate(path).actionFor("escape") == KeyBindings().actionFor("escape");
     }},
    {engine::HostPreferences::FILE_NAME,
     [](const std::string& path) {
         engine::HostPreferences loaded = engine::HostPreferences::load(path);
         engine::HostPreferences defaults;
         return loaded.width == defaults.width && loaded.height == defaults.height;
     }},
    {"atlas_0.plist",
     [](const std::string& path) {
         std::string contents;
         return !engine::Resources::readFile(path, contents) && contents.empty();
     }},
};

mode_t kindOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

} // namespace

TEST(FoundFiles, APlantedFifoLinkOrFolderIsNeitherWaitedOnNorFollowed) {
    engine::Log::setQuiet(true);
    TempDirectory dir;
    const std::string victim = dir.file("victim.txt");
    { std::ofstream(victim) << "fire = escape\nwidth = 123\n"; }
    for (const FoundFile& file : kFiles) {
        for (const char* planted : {"fifo", "link", "folder"}) {
            SCOPED_TRACE(std::string(file.name) + " as a " + planted);
            TempDirectory folder;
            const std::string path = folder.file(file.name);
            int made = std::string(planted) == "fifo"   ? ::mkfifo(path.c_str(), 0600)
                       : std::string(planted) == "link" ? ::symlink(victim.c_str(), path.c_str())
                                                        : ::mkdir(path.c_str(), 0700);
            ASSERT_EQ(made, 0);
            mode_t before = kindOf(path);
            bool defaults = false;
            EXPECT_TRUE(returnsWithoutAWriter(path, [&] { defaults = file.readsAsDefault(path); }))
                << "it blocked";
            EXPECT_TRUE(defaults);
            EXPECT_EQ(kindOf(path), before) << "the planted file was replaced";
        }
    }
    std::ifstream in(victim);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "fire = escape") << "nothing was written through the link";
    engine::Log::setQuiet(false);
}
