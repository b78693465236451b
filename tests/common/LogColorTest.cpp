/*
 * Sends coloured and plain lines through the logger into a temporary file, then compares the whole
 * file at once, so that markers, formatting, line order and newlines are pinned together.
 */
#include "common/LogColor.h"

#include "engine/base/Log.h"
#include "engine/storage/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

TEST(LogColor, LinesCarryTheColourMarkers) {
    TempDirectory dir;
    std::string file = dir.file("game.log");
    engine::Log::setQuiet(true);
    engine::Log::setLogFile(file);
    LogColor::red("game over!!");
    LogColor::green("[INFO] coins %d", 25);
    LogColor::yellow("gun %s", "green");
    LogColor::cyan("item %d", 3);
    engine::Log::print("plain %.1f", 1.5);
    engine::Log::setLogFile("");
    engine::Log::setQuiet(false);

    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each coloured line opens with a marker holding its red, green and blue values and ends with
    // a closing one, while print adds neither.
    EXPECT_EQ(text, "\x1b[fg255,0,0;game over!!\x1b[;\n"
                    "\x1b[fg0,255,0;[INFO] coins 25\x1b[;\n"
                    "\x1b[fg255,255,0;gun green\x1b[;\n"
                    "\x1b[fg0,255,255;item 3\x1b[;\n"
                    "plain 1.5\n");
}
