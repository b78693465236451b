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
        // Not a marker: its escape byte is shown, never sent raw to the terminal.
        {"\x1b[fg1,2;x", "\\x1b[fg1,2;x", "\\x1b[fg1,2;x"},
        {"\x1b[fg1,2,3x", "\\x1b[fg1,2,3x", "\\x1b[fg1,2,3x"},
        {"a\x1b[fg", "a\\x1b[fg", "a\\x1b[fg"},
        // A value that came in with a line (a path) cannot clear the screen or ring the bell; tabs stay.
        {"[host] /tmp/\x1b[2J\a\tx", "[host] /tmp/\\x1b[2J\\x07\tx", "[host] /tmp/\\x1b[2J\\x07\tx"},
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

// Values echoed back (option values, paths) keep printable text, Korean included, and show every
// other byte as an escape.
TEST(TerminalLineTest, EscapedTextShowsEveryByteThatIsNotPrintable) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain /path/run.qfr", "plain /path/run.qfr"},
        {"정복 모드", "정복 모드"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\xff\xfe", "\\xff\\xfe"},          // never valid in UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b"
         "2J"},                                   // U+009B, the C1 control sequence introducer
        {"\xe2\x82", "\\xe2\\x82"},               // cut short
        {"\xf0\x9f\x9a\x80", "\xf0\x9f\x9a\x80"}, // U+1F680 is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(TerminalLine::escaped(c.text), c.shown);
    }
}

TEST(TerminalLineTest, OnlyColouredErrorLinesCountAsErrors) {
    EXPECT_TRUE(TerminalLine::isColouredError("\x1b[fg255,0,0;[ERROR] what is this option? 9\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("\x1b[fg255,0,0;game over!!\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("\x1b[fg0,255,0;[INFO] coins\x1b[;"));
    EXPECT_FALSE(TerminalLine::isColouredError("[ERROR] not coloured"));
}

} // namespace
