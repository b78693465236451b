// The window's message box text: wrapped to the screen, a long path shortened in its middle.

#include "engine/host/ErrorBoxText.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using engine::ErrorBoxText;

namespace {

// Length of the longest line in characters, not bytes, so the result can be compared with a column
// count. Empty text gives 0.
size_t longestLine(const std::string& text) {
    std::istringstream lines(text);
    size_t longest = 0;
    for (std::string line; std::getline(lines, line);) {
        size_t characters = 0;
        // A UTF-8 continuation byte has the form 10xxxxxx and is skipped, so each character counts
        // once by its lead byte: the three bytes of "…" add 1.
        for (char c : line) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
        longest = std::max(longest, characters);
    }
    return longest;
}

} // namespace

TEST(ErrorBoxText, AnUnusableFolderFitsTheScreenWithBothEndsOfItsPathShown) {
    const std::string folder = "/home/player/" + std::string(180, 'd') + "/quillfire-data";
    const std::string message = "the data folder " + folder + " cannot keep progress: cannot open " + folder +
                                "/settings.db: the file is read-only";
    for (int width : {1280, 800, 320, 0}) {
        SCOPED_TRACE(width);
        int columns = ErrorBoxText::columnsFor(width);
        std::string text = ErrorBoxText::layout(message, columns);
        EXPECT_LE(longestLine(text), size_t(columns)) << text;
        EXPECT_EQ(text.rfind("the data folder", 0), 0u) << text;
        // The newline in the searched text also requires the path to begin on a line of its own.
        EXPECT_NE(text.find("\n/home/player"), std::string::npos) << "the path's start shows: " << text;
        EXPECT_NE(text.find("…"), std::string::npos);
        EXPECT_NE(text.find("/settings.db:\n"), std::string::npos) << "the path's end shows: " << text;
        EXPECT_NE(text.find("the file is read-only"), std::string::npos);
    }
    EXPECT_LE(ErrorBoxText::columnsFor(1280) * 9, 1280);
}

TEST(ErrorBoxText, ShortWordsAreKeptWholeAndKoreanIsCutBetweenCharacters) {
    // "one two" takes 7 of the 8 columns and " three" would bring it to 13, so the line breaks
    // there and neither of the two spaces survives.
    EXPECT_EQ(ErrorBoxText::layout("one two  three", 8), "one two\nthree");
    EXPECT_EQ(ErrorBoxText::shortenMiddle("short", 10), "short");
    // The ellipsis counts towards the limit: two characters, "…" and two more make 5.
    EXPECT_EQ(ErrorBoxText::shortenMiddle("abcdefghij", 5), "ab…ij");
    EXPECT_EQ(ErrorBoxText::shortenMiddle("정복모드정복모드", 5), "정복…모드");
}
