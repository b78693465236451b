/*
 * Checks how ObjectSpawn turns a spawn window and interval into a count, and which fields each
 * constructor sets. The table drives the static spawnCount(window, interval), and the constructor
 * test reaches the same rule through the member spawnCount(). Fields a constructor is not given
 * must keep neutral defaults, because isEndless() and isWaveMarker() classify an entry by its
 * fields.
 */
#include "stage/ObjectSpawn.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
    float window;
    float interval;
    // The endless window -1 counts as 18000 seconds: 18000 / 5 gives 3600 and 18000 / 0.4 gives
    // 45000.
    int spawns;
};

// The quotient is taken in single precision: 18 / 0.6f is 29.999998f, so 29 spawns, not 30.
const CountCase kCounts[] = {
    {18, 0.6f, 29},
    {17, 0.2f, 85},
    {15, 0.12f, 125},
    {18, 6, 3},
    {1, 1, 1},
    {1, 0.1f, 10},
    {4, 0.012f, 333},
    {12, 0.17f, 70},
    {9, 0.04f, 225},
    {19, 0.5f, 38},
    {0.5f, 1, 0},
    {2, 2, 1},
    {-1, 5, 3600},
    {-1, 0.4f, 45000},
    {18, 0.54f, 33},
    // No spawns for windows and intervals no script writes: a zero or negative interval, a negative window
    // other than the endless -1.
    {10, 0, 0},
    {10, -1, 0},
    {-2, 1, 0},
};

TEST(ObjectSpawnTest, SpawnCountIsTheSinglePrecisionQuotientTruncated) {
    for (const CountCase& c : kCounts) {
        EXPECT_EQ(ObjectSpawn::spawnCount(c.window, c.interval), c.spawns) << c.window << " / " << c.interval;
    }
}

TEST(ObjectSpawnTest, EachConstructorFillsOnlyItsOwnFields) {
    ObjectSpawn manual(SPAWN_MANUAL, CALLBACK_ORB_ROW_11, 2.5f);
    EXPECT_EQ(manual.spawnType, SPAWN_MANUAL);
    EXPECT_EQ(manual.callbackId, CALLBACK_ORB_ROW_11);
    EXPECT_EQ(manual.time, 2.5f);
    EXPECT_EQ(manual.window, 0.0f);
    EXPECT_EQ(manual.interval, 0.0f);
    EXPECT_TRUE(manual.text.empty());

    ObjectSpawn enemy(SPAWN_ENEMY, ENEMY_HOVER, POS_TOP_SIXTH_5, MOVE_DOWN_9S, 4, 18, 2);
    // Entries that are not manual hold -1 here, so they can't be taken for a callback id.
    EXPECT_EQ(enemy.callbackId, -1);
    EXPECT_EQ(enemy.enemyId, ENEMY_HOVER);
    EXPECT_EQ(enemy.itemGroup, 0);
    EXPECT_EQ(enemy.spawnId, POS_TOP_SIXTH_5);
    EXPECT_EQ(enemy.moveId, MOVE_DOWN_9S);
    // Window 18 over interval 2 gives 9; the 4 before them is the start time.
    EXPECT_EQ(enemy.spawnCount(), 9);
    EXPECT_FALSE(enemy.isWaveMarker());

    ObjectSpawn item(SPAWN_ITEM, ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 1, -1, 5);
    EXPECT_EQ(item.callbackId, -1);
    EXPECT_EQ(item.enemyId, 0);
    EXPECT_EQ(item.itemGroup, ITEMGROUP_COIN);
    EXPECT_TRUE(item.isEndless());

    ObjectSpawn text(SPAWN_TEXT, std::string("Go!"), 19);
    EXPECT_EQ(text.callbackId, -1);
    EXPECT_EQ(text.text, "Go!");
    EXPECT_EQ(text.spawnId, 0);
    EXPECT_EQ(text.moveId, 0);

    // The callback id is what makes a manual entry a wave marker; 43 is only its time.
    EXPECT_TRUE(ObjectSpawn(SPAWN_MANUAL, CALLBACK_WAVE_END, 43).isWaveMarker());
}

} // namespace
