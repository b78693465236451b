/*
 * Checks the battle's plain arithmetic against literal values: double taps, steering, clamping,
 * the endless score and clock, score colours and background pictures. The tests call BattleRules
 * directly, with no host, scene or fixture, so they share no state and can run in any order.
 * Table-driven tests print the row's input on failure, which tells the rows of one loop apart.
 */
#include "battle/BattleRules.h"

#include <gtest/gtest.h>

using engine::Color3B;
using engine::Vec2;

TEST(BattleRules, DoubleTapWindowIsInclusiveAt219MsAndExclusiveAt100Units) {
    struct Case {
        uint32_t millis;
        float distance;
        bool warps;
    };
    // The two limits differ in kind: 219 ms still pairs, 100 units no longer does, and both
    // conditions must hold. The last row exceeds the signed 32-bit range; read as a signed number
    // it would turn negative and pass as a quick tap.
    constexpr Case kCases[] = {
        {0, 0.0f, true},      {219, 99.0f, true},   {219, 99.99f, true},        {220, 99.0f, false},
        {219, 100.0f, false}, {220, 100.0f, false}, {4000000000u, 0.0f, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(BattleRules::isDoubleTap(c.millis, c.distance), c.warps)
            << c.millis << " ms, " << c.distance;
}

TEST(BattleRules, SteeringFactorIsOnePointOneOrOnePointFiveFourWithHighSensitivity) {
    Vec2 normal = BattleRules::steeringStep(Vec2(10, -20), false);
    EXPECT_FLOAT_EQ(normal.x, 11.0f);
    EXPECT_FLOAT_EQ(normal.y, -22.0f);
    // High sensitivity multiplies by 1.54, so 10 becomes 15.4 and -20 becomes -30.8; both axes
    // keep their sign.
    Vec2 high = BattleRules::steeringStep(Vec2(10, -20), true);
    EXPECT_FLOAT_EQ(high.x, 15.4f);
    EXPECT_FLOAT_EQ(high.y, -30.8f);
}

TEST(BattleRules, ClampSwapsInvertedBounds) {
    EXPECT_FLOAT_EQ(BattleRules::clampAxis(-5, 10, 90), 10);
    EXPECT_FLOAT_EQ(BattleRules::clampAxis(95, 10, 90), 90);
    EXPECT_FLOAT_EQ(BattleRules::clampAxis(50, 10, 90), 50);
    // A ship wider than the area: the bounds cross and are swapped, not left to pin the ship outside.
    EXPECT_FLOAT_EQ(BattleRules::clampAxis(0, 60, 40), 40);
    // Read as 40 to 60, the crossed bounds lift 0 to 40 and bring 100 down to 60.
    EXPECT_FLOAT_EQ(BattleRules::clampAxis(100, 60, 40), 60);
}

TEST(BattleRules, EndlessScoreIsFiveCoinsPlusKills) {
    // 12 coins give 60, and 30 kills bring it to 90.
    EXPECT_EQ(BattleRules::endlessScore(12, 30), 90u);
    EXPECT_EQ(BattleRules::endlessScore(0, 0), 0u);
}

TEST(BattleRules, InfinityClockShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.9 stays 0:59. Minutes never roll over into hours: 6000 s
    // reads 100:00.
    constexpr Case kCases[] = {{0.0f, "0:00"},  {7.5f, "0:07"},    {59.9f, "0:59"},
                               {60.0f, "1:00"}, {765.2f, "12:45"}, {6000.0f, "100:00"}};
    for (const Case& c : kCases) EXPECT_EQ(BattleRules::formatEndlessTime(c.seconds), c.text) << c.seconds;
}

TEST(BattleRules, ScoreColourBands) {
    struct Case {
        unsigned score;
        bool changes;
        Color3B color;
    };
    // A band starts at its own threshold: 299 changes nothing, 300 is already green. The empty
    // colours in the first two rows are not compared.
    const Case kCases[] = {
        {0, false, {}},
        {299, false, {}},
        {300, true, {0, 255, 0}},
        {999, true, {0, 255, 0}},
        {1000, true, {255, 127, 0}},
        {2000, true, {255, 0, 255}},
        {3000, true, {255, 0, 0}},
        {4999, true, {255, 0, 0}},
        {5000, true, {0, 0, 255}},
        {7000, true, {255, 255, 0}},
        {9999, true, {255, 255, 0}},
        {10000, true, {255, 255, 255}},
    };
    for (const Case& c : kCases) {
        // No band uses this colour, so a call that returns true without writing the colour fails
        // the comparison.
        Color3B color{1, 2, 3};
        EXPECT_EQ(BattleRules::scoreColor(c.score, color), c.changes) << c.score;
        if (c.changes) {
            EXPECT_TRUE(color == c.color) << c.score;
        }
    }
}

TEST(BattleRules, BackgroundByPlanet) {
    struct Case {
        int planet;
        const char* file;
    };
    // Planets 0 and 16 have rows of their own beside the bands 1-3, 4-7, 8-11 and 12-15, which are
    // tested at both ends; 17 and 18 get bg.png.
    constexpr Case kCases[] = {{0, "bg5.png"},  {1, "bg.png"},   {3, "bg.png"},   {4, "bg2.png"},
                               {7, "bg2.png"},  {8, "bg3.png"},  {11, "bg3.png"}, {12, "bg4.png"},
                               {15, "bg4.png"}, {16, "bg2.png"}, {17, "bg.png"},  {18, "bg.png"}};
    for (const Case& c : kCases) EXPECT_STREQ(BattleRules::backgroundFile(c.planet), c.file) << c.planet;
}
