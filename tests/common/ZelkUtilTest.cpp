/*
 * Checks random helpers on two levels. The static mapping functions get hand-picked draws or a
 * private std::mt19937, so exact results can be worked out beside them, while the ZelkUtil
 * instance draws from the shared Entropy source and is checked by range, frequency and replay.
 * Entropy keeps its seed and draw count in static state, so the fixture seeds it before each test
 * and returns it to the random device afterwards. Angles are compared with fixed values.
 */
#include "common/ZelkUtil.h"

#include <array>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Every test draws from a fixed seed so distributions are checked on a known sequence, never flakily.
class ZelkUtilTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Entropy::seed(20240601u); }
    void TearDown() override { engine::Entropy::useRandomDevice(); }
    ZelkUtil& util = ZelkUtil::getInstance();
};

} // namespace

TEST_F(ZelkUtilTest, RandomIntStaysInItsInclusiveRange) {
    struct Range {
        int a, b;
    };
    // The ranges cover a single value, both signs and both ends of int. From 0 to INT_MAX there
    // are 2^31 values, one more than an int can count, so the width has to be computed unsigned.
    for (Range r : {Range{5, 5}, Range{1, 3}, Range{-3, 3}, Range{0, 1}, Range{INT_MIN, INT_MIN + 2},
                    Range{INT_MAX - 1, INT_MAX}, Range{0, INT_MAX}}) {
        for (int i = 0; i < 300; ++i) {
            int value = util.randomInt(r.a, r.b);
            ASSERT_GE(value, r.a);
            ASSERT_LE(value, r.b);
        }
    }
}

TEST_F(ZelkUtilTest, RandomIntOneToThreeIsUniform) {
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[util.randomInt(1, 3)];
    ASSERT_EQ(counts.size(), 3u);
    // Each value should come up about 10000 times, give or take 600.
    for (auto [value, count] : counts) EXPECT_NEAR(count, draws / 3, draws / 50) << value;
}

TEST(ZelkUtilMapping, FullRangeTakesTheDrawAsIs) {
    std::mt19937 a(7), b(7);
    for (int i = 0; i < 10; ++i) {
        uint32_t draw = static_cast<uint32_t>(b());
        int expected;
        // Unsigned addition wraps, so this shifts the draw down by 2^31 without signed overflow:
        // draw 0 becomes INT_MIN and draw 0x80000000 becomes 0. The bits are then copied into an
        // int instead of being converted.
        uint32_t shifted = draw + static_cast<uint32_t>(INT_MIN);
        std::memcpy(&expected, &shifted, sizeof expected);
        EXPECT_EQ(ZelkUtil::intFromGenerator(a, INT_MIN, INT_MAX), expected);
    }
}

TEST(ZelkUtilMapping, RejectsDrawsAboveTheLastWholeBucket) {
    // For r = 3: s = 1431655765, draws >= 4294967295 are rejected; a draw maps to draw / s + a.
    std::mt19937 generator(99);
    // Both generators share a seed, and the loop below discards draws by the same rule as the
    // mapping, so they stay in step from one result to the next.
    std::mt19937 mirror(99);
    for (int i = 0; i < 200; ++i) {
        uint32_t draw = 0;
        do draw = static_cast<uint32_t>(mirror());
        while (draw >= 3u * 1431655765u);
        // Draw 1431655765 gives 1 + 10 = 11, and 4294967294, the largest accepted draw, gives 2 +
        // 10 = 12.
        EXPECT_EQ(ZelkUtil::intFromGenerator(generator, 10, 12), static_cast<int>(draw / 1431655765u) + 10);
    }
}

TEST(ZelkUtilMapping, FloatConversionRoundsAndMayReachOne) {
    struct Case {
        uint32_t draw;
        float expected;
    };
    // Just below 2^32 floats are 256 apart. 0xFFFFFF7F is 129 below 2^32 and rounds down to the
    // last float under 1, while 0xFFFFFF80 lies exactly halfway and goes to the even neighbour,
    // which is 1.
    for (Case c : {Case{0u, 0.0f}, Case{1u, 0x1p-32f}, Case{0x80000000u, 0.5f},
                   Case{0xFFFFFF7Fu, 0x1.fffffep-1f}, Case{0xFFFFFF80u, 1.0f}, Case{0xFFFFFFFFu, 1.0f}}) {
        EXPECT_EQ(ZelkUtil::floatFromDraw(c.draw), c.expected) << c.draw;
    }
}

TEST_F(ZelkUtilTest, RandomFloatRangesAndHalves) {
    int trues = 0;
    for (int i = 0; i < 4000; ++i) {
        float unit = util.randomFloat();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float ranged = util.randomFloat(10.0f, 14.0f);
        ASSERT_GE(ranged, 10.0f);
        ASSERT_LE(ranged, 14.0f);
        trues += util.randomTrueFalse() ? 1 : 0;
    }
    EXPECT_NEAR(trues, 2000, 150);
}

TEST_F(ZelkUtilTest, YesWithPercentClampsItsChance) {
    struct Case {
        float percent;
        int expectedOf1000; // -1: about half
    };
    // Chances of 100 or more must hit on each try and chances of 0 or less on none, so these
    // counts are exact; only 50 gets a tolerance.
    for (Case c : {Case{150.0f, 1000}, Case{100.0f, 1000}, Case{0.0f, 0}, Case{-5.0f, 0}, Case{50.0f, -1}}) {
        int yes = 0;
        for (int i = 0; i < 1000; ++i) yes += util.yesWithPercent(c.percent) ? 1 : 0;
        if (c.expectedOf1000 < 0)
            EXPECT_NEAR(yes, 500, 60) << c.percent;
        else
            EXPECT_EQ(yes, c.expectedOf1000) << c.percent;
    }
}

TEST_F(ZelkUtilTest, GetAngleIsInZeroExclusiveTo360) {
    struct Case {
        engine::Vec2 from, to;
        float degrees;
    };
    // Degrees grow from the positive x axis towards positive y. A direction that would be 0 is
    // reported as 360, and so are two equal points. From (5, 5) to (6, 4) the offset is (1, -1),
    // hence 315.
    const std::array<Case, 8> cases = {{{{0, 0}, {1, 0}, 360.0f},
                                        {{0, 0}, {0, 1}, 90.0f},
                                        {{0, 0}, {-1, 0}, 180.0f},
                                        {{0, 0}, {0, -1}, 270.0f},
                                        {{0, 0}, {1, 1}, 45.0f},
                                        {{0, 0}, {-1, -1}, 225.0f},
                                        {{10, 10}, {10, 10}, 360.0f},
                                        {{5, 5}, {6, 4}, 315.0f}}};
    for (const Case& c : cases) EXPECT_NEAR(util.getAngle(c.from, c.to), c.degrees, 1e-4f) << c.degrees;
    EXPECT_EQ(util.getAngle({0, 0}, {1, 0}), 360.0f); // never 0
}

TEST_F(ZelkUtilTest, SeededRunsReplayExactly) {
    // Reseeding inside the lambda starts each run at the beginning of its sequence, whatever was
    // drawn before.
    auto run = [this](uint32_t seed) {
        engine::Entropy::seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 40; ++i) {
            values.push_back(static_cast<float>(util.randomInt(0, 1000)));
            values.push_back(util.randomFloat(-5.0f, 5.0f));
            values.push_back(util.yesWithPercent(30.0f) ? 1.0f : 0.0f);
            values.push_back(static_cast<float>(util.pickOne(std::vector<int>{1, 2, 3, 4})));
        }
        return values;
    };
    const std::vector<float> first = run(77);
    const std::vector<float> again = run(77);
    const std::vector<float> other = run(78);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(engine::Entropy::currentSeed(), std::optional<uint32_t>(78u));
    // Seeding restarts the count, so only the last run shows: 40 rounds of four calls, one draw
    // each.
    EXPECT_EQ(engine::Entropy::drawCount(), 160u);
}

TEST_F(ZelkUtilTest, PickOneIsUniformAmongItsOptions) {
    std::map<char, int> counts;
    for (int i = 0; i < 8000; ++i) ++counts[util.pickOne(std::vector<char>{'a', 'b', 'c', 'd'})];
    ASSERT_EQ(counts.size(), 4u);
    for (auto [option, count] : counts) EXPECT_NEAR(count, 2000, 200) << option;
    // An empty list has nothing to pick and yields 0 for int.
    EXPECT_EQ(util.pickOne(std::vector<int>{}), 0);
    EXPECT_EQ(util.pickOne(std::vector<int>{42}), 42);
}

TEST(Entropy, RandomDeviceModeHasNoSeed) {
    engine::Entropy::seed(1);
    engine::Entropy::useRandomDevice();
    EXPECT_FALSE(engine::Entropy::currentSeed().has_value());
    engine::Entropy::next();
    // Draws are counted in device mode too.
    EXPECT_EQ(engine::Entropy::drawCount(), 1u);
}
