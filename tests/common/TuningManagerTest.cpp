/*
 * Samples the duration for each move id many times and checks it against a table of limits, then
 * checks fixed tuning constants and that the developer switches are off. The random source is
 * static and shared, so the sampling test seeds it first and hands it back at the end.
 */
#include "common/TuningManager.h"
#include "common/DevManager.h"

#include "engine/base/Entropy.h"

#include <gtest/gtest.h>

TEST(TuningManager, PathDurationsPerMoveId) {
    engine::Entropy::seed(5);
    struct Case {
        int moveId;
        float min, max;
    };
    // Equal limits demand an exact value. The last two rows pass bare numbers, which must give 0.
    const Case cases[] = {
        {MOVE_NONE, 0, 0},
        {MOVE_DOWN_7S, 7, 7},
        {MOVE_DOWN_5S, 5, 5},
        {MOVE_DOWN_2S, 2, 2},
        {MOVE_DOWN_9S, 9, 9},
        {MOVE_DOWN_30S, 30, 30},
        {MOVE_DOWN_15S, 15, 15},
        {MOVE_DOWN_10_14S, 10, 14},
        {MOVE_DOWN_6_8S, 6, 8},
        {MOVE_DOWN_RUSH, 1.5f, 3.5f},
        {MOVE_UP_26S, 26, 26},
        {MOVE_HOLD, 0, 0},
        {MOVE_DOWN_ITEM, 9, 9},
        {MOVE_ACROSS, 6, 6},
        {MOVE_DOWN_8_11S, 8, 11},
        {MOVE_RISE_HOLD_SINK, 0, 0},
        {16, 0, 0},
        {-1, 0, 0},
    };
    TuningManager& tuning = TuningManager::getInstance();
    for (const Case& c : cases) {
        // Starting from the opposite ends lets the first sample replace both: for 10 to 14, a
        // first value of 12 makes low and high 12.
        float low = c.max, high = c.min;
        for (int i = 0; i < 200; ++i) {
            float seconds = tuning.getSpeedFromMoveId(c.moveId);
            ASSERT_GE(seconds, c.min) << c.moveId;
            ASSERT_LE(seconds, c.max) << c.moveId;
            low = std::min(low, seconds);
            high = std::max(high, seconds);
        }
        // Random ranges really spread over their interval.
        if (c.max > c.min) {
            // For 10 to 14 the 200 samples must span more than 3.2 seconds.
            EXPECT_GT(high - low, (c.max - c.min) * 0.8f) << c.moveId;
        }
    }
    engine::Entropy::useRandomDevice();
}

TEST(TuningManager, ConstantsAndSwitches) {
    EXPECT_EQ(TuningManager::getInstance().getExplosionDistance(), 135.0f);
    EXPECT_EQ(TuningManager::getInstance().getGodTime(), 1.3f);
    const DevManager& dev = DevManager::getInstance();
    EXPECT_FALSE(dev.godMode() || dev.debugDraw() || dev.unlockAllPlanet() || dev.showRateApp() ||
                 dev.showAllBadges() || dev.richMode());
}
