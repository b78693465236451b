/*
 * Checks how resource names are resolved to files and where the program may write. Resources keeps
 * its search paths and writable path for the whole process, so the fixture resets both after each
 * test. Each test builds its own small tree in a temporary directory, sets the paths and then asks
 * for files by relative or absolute name.
 */
#include "engine/base/Resources.h"
#include "engine/storage/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Resources::setSearchPaths({});
        Resources::setWritablePath("");
    }
    void touch(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    TempDirectory dir;
};

} // namespace

TEST_F(ResourcesTest, SearchPathsAreTriedInOrder) {
    touch(dir.file("high/a.txt"), "high");
    touch(dir.file("low/a.txt"), "low");
    touch(dir.file("low/b.txt"), "only low");
    // One path ends in a slash and the other does not; both must work, and the joined result has
    // no doubled slash.
    Resources::setSearchPaths({dir.file("high"), dir.file("low/")});

    std::string text;
    ASSERT_TRUE(Resources::readFile("a.txt", text));
    EXPECT_EQ(text, "high");
    ASSERT_TRUE(Resources::readFile("b.txt", text));
    EXPECT_EQ(text, "only low");
    EXPECT_EQ(Resources::fullPathFor("b.txt"), dir.file("low/b.txt"));
    // An absolute path bypasses the search and comes back unchanged.
    EXPECT_EQ(Resources::fullPathFor(dir.file("high/a.txt")), dir.file("high/a.txt"));
    EXPECT_EQ(Resources::fullPathFor("c.txt"), "");
    EXPECT_FALSE(Resources::readFile("c.txt", text));
    EXPECT_FALSE(Resources::exists(""));
}

TEST_F(ResourcesTest, WritablePathIsCreatedWithItsParents) {
    Resources::setWritablePath(dir.file("deep/er/data"));
    EXPECT_EQ(Resources::getWritablePath(), dir.file("deep/er/data/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("deep/er/data")));
}

TEST_F(ResourcesTest, DefaultDataPathFollowsXdgThenHome) {
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oldXdg
    // serves only to tell whether the variable was set, so that an unset one is removed again
    // rather than left behind.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(Resources::defaultDataPath(), dir.path() + "/quillfire/");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Resources::defaultDataPath(), std::string(std::getenv("HOME")) + "/.local/share/quillfire/");
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}
