// Log lines on the terminal: colour markers become ANSI colours or are stripped, and only coloured
// lines that report an error are shown without --verbose.

#include "engine/base/TerminalLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct RenderCase {
    std::string line;
    std::string ansi;
    std::string plain;
};

TEST(TerminalLineTest, MarkersBecomeAnsiColoursOnATerminalAndVanishElsewhere) {
    const std::vector<RenderCase> cases{
        {"\x1b[fg0,255,255;item 3\x1b[;", "\x1b[38;2;0;255;255mitem 3\x1b[0m", "item 3"},
        {"\x1b[fg255,0,0;game over!!\x1b[;", "\x1b[38;2;255;0;0mgame over!!\x1b[0m", "game over!!"},
        {"[window] plain", "[window] plain", "[window] plain"},
        {"", "", ""},
        // Not a marker: kept as it is.
        {"\x1b[fg1,2;x", "\x1b[fg1,2;x", "\x1b[fg1,2;x"},
        {"\x1b[fg1,2,3x", "\x1b[fg1,2,3x", "\x1b[fg1,2,3x"},
        {"a\x1b[fg", "a\x1b[fg", "a\x1b[fg"},
        // Two coloured parts in one line.
        {"\x1b[fg1,2,3;a\x1b[;b\x1b[fg4,5,6;c\x1b[;", "\x1b[38;2;1;2;3ma\x1b[0mb\x1b[38;2;4;5;6mc\x1b[0m",
         "abc"},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(TerminalLine::render(c.line, true), c.ansi);
        EXPECT_EQ(TerminalLine::render(c.line, false), c.plain);
    }
}

TEST(TerminalLineTest, OnlyColouredErrorLinesCountAsErrors) {
    EXPECT_TRUE(TerminalLine::isColouredError("\x1b[fg255,0,0;[ERROR] what is this option? 9\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("\x1b[fg255,0,0;game over!!\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("\x1b[fg0,255,0;[INFO] coins\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("[ERROR] not coloured"));
}

} // namespace
