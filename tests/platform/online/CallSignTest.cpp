#include "platform/online/CallSign.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct NameCase {
    const char* name;
    bool usable;
};

// What players type, what a forger sends, and the edges of the length and space rules.
constexpr NameCase kNames[] = {
    {"Ace", true},
    {"SwiftFalcon 42", true},
    {"빠른매 42", true},
    {"Kim 민수", true},
    {"Ab", false},                              // too short
    {"ABCDEFGHIJKLMNOPQ", false},               // 17 characters
    {"가나다라마바사아자차카타파하가나", true}, // 16 Hangul syllables: 48 bytes, 16 characters
    {" Ace", false},
    {"Ace ", false},
    {"Ace of Spades", false}, // two spaces
    {"Ace  Two", false},
    {"Robert'); DROP TABLE players;--", false},
    {"<b>Ace</b>", false},
    {"Ace\tTwo", false},
    {"Ace\nTwo", false},
    {"Zoë", false},  // letters outside ASCII and Hangul
    {"\xC3", false}, // cut UTF-8
    {"A\xC0\xA0"
     "B",
     false},           // overlong space
    {"ㄱㄴㄷ", false}, // lone jamo are not syllables
    {"", false},
};

TEST(CallSign, NamesAreCheckedByTheBoardsRule) {
    for (const NameCase& name : kNames) {
        std::string problem = CallSign::problem(name.name);
        EXPECT_EQ(problem.empty(), name.usable) << '"' << name.name << "\": " << problem;
    }
}

TEST(CallSign, GeneratedCallSignsAlwaysPassTheRuleInBothLanguages) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        for (bool korean : {false, true}) {
            std::string name = CallSign::generate(random(), korean);
            EXPECT_EQ(CallSign::problem(name), "") << name;
        }
    }
    EXPECT_NE(CallSign::generate(1, false), CallSign::generate(2, false));
    EXPECT_EQ(CallSign::generate(5, true), CallSign::generate(5, true));
}

} // namespace
