// The window host's file: a round trip, and damaged files that fall back to the defaults.

#include "engine/host/HostPreferences.h"
#include "engine/base/Log.h"
#include "engine/storage/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(HostPreferencesTest, WhatIsSavedIsLoadedBack) {
    TempDirectory dir;
    HostPreferences saved;
    saved.width = 620;
    saved.height = 1000;
    // A negative position has to survive the round trip as it is, without being clamped to 0 or
    // read as unset.
    saved.x = -300; // a display left of the primary one
    saved.y = 40;
    saved.fullscreen = true;
    saved.effectsVolume = 30;
    // Zero is the low end of the volume range and must come back as a real value, not be replaced
    // by a default.
    saved.musicVolume = 0;
    ASSERT_TRUE(saved.save(dir.file(HostPreferences::FILE_NAME)));
    HostPreferences loaded = HostPreferences::load(dir.file(HostPreferences::FILE_NAME));
    EXPECT_EQ(loaded.width, 620);
    EXPECT_EQ(loaded.height, 1000);
    EXPECT_EQ(loaded.x, -300);
    EXPECT_EQ(loaded.y, 40);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_EQ(loaded.effectsVolume, 30);
    EXPECT_EQ(loaded.musicVolume, 0);
}

TEST(HostPreferencesTest, AMissingFileGivesTheDefaults) {
    TempDirectory dir;
    HostPreferences loaded = HostPreferences::load(dir.file("none.txt"));
    // Width and x have no default number: when the file gives none they stay unset and test as
    // false.
    EXPECT_FALSE(loaded.width);
    EXPECT_FALSE(loaded.x);
    EXPECT_FALSE(loaded.fullscreen);
    EXPECT_EQ(loaded.effectsVolume, 100);
}

struct DamagedCase {
    std::string text;
    std::string problem;
};

TEST(HostPreferencesTest, ADamagedFileGivesTheDefaultsAndNamesTheLine) {
    const std::vector<DamagedCase> cases{
        {"width = 640\nheight\n", "line 2: expected \"name = value\""},
        {"width = 100\n", "line 1: width must be 200-16384"}, // smaller than 200x200
        {"width = 64O\n", "line 1: width must be 200-16384"}, // a letter O
        {"colour = 3\n", "line 1: unknown name \"colour\""},
        {"fullscreen = yes\n", "line 1: fullscreen must be 0 or 1"},
        {"# ok\n\nmusic_volume = 101\n", "line 3: music_volume must be 0-100"},
        {std::string("x = 1\0\0\0", 8) + "\n", "line 1: x must be a whole number"}, // zeroed tail
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.text);
        HostPreferences out;
        // A value other than the default is planted first, so the check for 100 below proves that
        // a failed parse resets the output instead of leaving the old value in it.
        out.effectsVolume = 7;
        std::string problem;
        EXPECT_FALSE(HostPreferences::parse(c.text, out, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(out.effectsVolume, 100);
        EXPECT_FALSE(out.width);
    }
    TempDirectory dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(dir.file("window.txt")) << "width = 500\nheight = banana\n";
    // The quiet setting outlasts this test unless it is undone, so it is switched back right after
    // the load.
    Log::setQuiet(true);
    HostPreferences loaded = HostPreferences::load(dir.file("window.txt"));
    Log::setQuiet(false);
    // The valid width of 500 is dropped as well, because the line after it cannot be read.
    EXPECT_FALSE(loaded.width);
}

} // namespace

namespace {

TEST(HostPreferencesTest, TheBarsAreArtUnlessSetToBlack) {
    struct Case {
        const char* text;
        bool parses;
        bool black;
    };
    const Case cases[] = {{"", true, false},
                          {"bars = black\n", true, true},
                          {"bars = art\n", true, false},
                          {"bars = grey\n", false, false},
                          {"bars = 1\n", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HostPreferences read;
        std::string problem;
        EXPECT_EQ(HostPreferences::parse(c.text, read, problem), c.parses) << problem;
        // Checked for the rejected texts too: a bad value leaves the bars as art.
        EXPECT_EQ(read.blackBars, c.black);
        if (!c.parses) {
            EXPECT_NE(problem.find("bars"), std::string::npos);
        }
    }
    // A round trip through the text alone, without a file: what serialize writes must be accepted
    // by parse and keep the black setting.
    HostPreferences black;
    black.blackBars = true;
    HostPreferences again;
    std::string problem;
    ASSERT_TRUE(HostPreferences::parse(black.serialize(), again, problem)) << problem;
    EXPECT_TRUE(again.blackBars);
}

} // namespace
