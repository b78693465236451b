// The infinity list, the round factor and the random waves.

#include "StageFixture.h"

#include "combat/Buddy.h"

#include <functional>

namespace {

// Checks the spawn list that endless play builds at run time: how the round number shortens
// intervals, which entries are left out or swapped, and how the random waves are picked and
// closed. The tests build the list with initUnlimitedRandom(round), or call the wave builders
// directly, and then read manager->spawnLists[PLANET_INFINITY] as plain data, so no frame has to
// run. Where chance is involved, a property is checked over repeated builds or thousands of draws
// instead of against one fixed result.
class StageInfinityTest : public StageFixture {
  protected:
    // Returns the live list, not a copy. Iterators into it do not survive a clear() or a rebuild,
    // so look entries up again after each initUnlimitedRandom call.
    const std::vector<ObjectSpawn>& infinity() { return manager->spawnLists[PLANET_INFINITY]; }
};

TEST_F(StageInfinityTest, RoundFactorFallsByATenthDownTo04) {
    // Indexed by round - 1. The factor is 1 - 0.1 * (round - 1) until round 7 reaches 0.4, and
    // rounds 8 and 9 show that it stays there.
    const float kFactors[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.4f, 0.4f};
    for (int round = 1; round <= 9; ++round)
        EXPECT_FLOAT_EQ(StageManager::getRoundFactor(round), kFactors[round - 1]) << "round " << round;
}

TEST_F(StageInfinityTest, OnlyTheOpeningMusicAndNoTitleProbeOrWarning) {
    for (int build = 0; build < 5; ++build) {
        manager->initUnlimitedRandom(1);
        ASSERT_FALSE(infinity().empty());
        EXPECT_EQ(infinity().front().callbackId, CALLBACK_MUSIC_GAME2);
        EXPECT_EQ(infinity().front().time, 0.0f);
        // Starts at 1 because entry 0 is the opening music, which was checked above.
        for (size_t i = 1; i < infinity().size(); ++i) {
            const ObjectSpawn& entry = infinity()[i];
            EXPECT_NE(entry.spawnType, SPAWN_TEXT);
            if (entry.spawnType == SPAWN_ENEMY) {
                EXPECT_NE(entry.enemyId, ENEMY_SPHEREPROBE);
            }
            if (entry.spawnType == SPAWN_MANUAL) {
                // Both ends of the range are barred too. The test compares numbers, so it depends
                // on the order of the callback enumerators: one inserted between these two becomes
                // forbidden here.
                EXPECT_TRUE(entry.callbackId < CALLBACK_CAPTION_DONT_SHOOT ||
                            entry.callbackId > CALLBACK_MUSIC_BOSS)
                    << entry.callbackId;
            }
        }
        EXPECT_TRUE(infinity().back().isWaveMarker());
    }
}

TEST_F(StageInfinityTest, RoundTwoTurnsInterval06Into054And29SpawnsInto33) {
    manager->initUnlimitedRandom(2);
    // Planet 2's first rock entry is the first rock of the list.
    auto rock = std::find_if(infinity().begin(), infinity().end(), [](const ObjectSpawn& e) {
        // The kind is checked before enemyId, so an item or text entry can never match by its
        // other fields.
        return e.spawnType == SPAWN_ENEMY && e.enemyId == ENEMY_ROCK;
    });
    ASSERT_NE(rock, infinity().end());
    // The window keeps its length and only the interval shrinks: 0.6 * 0.9 = 0.54. More spawns
    // then fit, since 18 / 0.54 = 33.3, which counts as 33.
    EXPECT_EQ(rock->window, 18.0f);
    EXPECT_NEAR(rock->interval, 0.54f, 1e-6f);
    EXPECT_EQ(rock->spawnCount(), 33);

    manager->initUnlimitedRandom(7);
    auto stream = std::find_if(infinity().begin(), infinity().end(), [](const ObjectSpawn& e) {
        return e.spawnType == SPAWN_ITEM && e.isEndless() && e.spawnId == POS_ITEM_SLOT;
    });
    ASSERT_NE(stream, infinity().end());
    EXPECT_FLOAT_EQ(stream->interval, 2.0f) << "every 5 s becomes every 2 s from round 7";
}

TEST_F(StageInfinityTest, ProbesBecomeOrbs) {
    manager->initUnlimitedRandom(1);
    int planet6Probes = 0;
    // Counted after the build, so this also shows that the swap to orbs left planet 6's own list
    // with its probes.
    for (const ObjectSpawn& e : manager->spawnLists[PLANET_6])
        planet6Probes += e.enemyId == ENEMY_SPHEREPROBE;
    ASSERT_GT(planet6Probes, 0);
    // Planet 6's first probe entry (left edge, 7 s, window 30) is there as an orb.
    auto orb = std::find_if(infinity().begin(), infinity().end(), [](const ObjectSpawn& e) {
        // Matched by place, path and window, because enemyId is the field that the swap changes.
        return e.spawnType == SPAWN_ENEMY && e.spawnId == POS_TOP_LEFT_EDGE && e.moveId == MOVE_DOWN_7S &&
               e.window == 30.0f;
    });
    ASSERT_NE(orb, infinity().end());
    EXPECT_EQ(orb->enemyId, ENEMY_ORB);
}

/// Share of each random-wave kind after a source planet, over many seeded draws.
std::array<double, 4> kindShares(StageManager* manager, _planetid source) {
    std::array<int, 4> counts{};
    // At 4000 draws a true share of 65 % has a standard deviation of about 0.75 points, so the
    // tolerance of 3 points used below is about four deviations wide.
    constexpr int kDraws = 4000;
    // The kind is used directly as an index, so the four wave kinds must stay within 0 to 3.
    for (int i = 0; i < kDraws; ++i) ++counts[manager->pickRandomWaveKind(source)];
    std::array<double, 4> shares{};
    for (int k = 0; k < 4; ++k) shares[k] = 100.0 * counts[k] / kDraws;
    return shares;
}

TEST_F(StageInfinityTest, ACostlyDroneMakesHarderWaves) {
    std::array<double, 4> plain = kindShares(manager, PLANET_9);
    EXPECT_EQ(plain[RANDOM_WAVE_HARD], 0.0) << "without a drone never hard after planets 8-11";
    EXPECT_NEAR(plain[RANDOM_WAVE_NORMAL], 65.0, 3.0);
    std::array<double, 4> early = kindShares(manager, PLANET_5);
    EXPECT_EQ(early[RANDOM_WAVE_NORMAL], 0.0);
    EXPECT_NEAR(early[RANDOM_WAVE_EASY], 65.0, 3.0);
    std::array<double, 4> late = kindShares(manager, PLANET_12);
    EXPECT_NEAR(late[RANDOM_WAVE_HARD], 65.0, 3.0);

    ASSERT_TRUE(Player::getInstance()->setBuddyShip(BUDDY_RED));
    EXPECT_EQ(kindShares(manager, PLANET_9)[RANDOM_WAVE_HARD], 0.0) << "a 100-coin drone changes nothing";
    ASSERT_TRUE(Player::getInstance()->setBuddyShip(BUDDY_YELLOW));
    std::array<double, 4> drone = kindShares(manager, PLANET_9);
    // 45.5 is 65 * 0.7: with the yellow drone the usual kind keeps seven tenths of its share after
    // planet 16's level of 65 is taken as the base, and harder waves appear where there were none.
    EXPECT_NEAR(drone[RANDOM_WAVE_HARD], 45.5, 3.0);
    EXPECT_NEAR(kindShares(manager, PLANET_2)[RANDOM_WAVE_NORMAL], 45.5, 3.0);
    EXPECT_NEAR(kindShares(manager, PLANET_16)[RANDOM_WAVE_HARD], 65.0, 3.0);
}

TEST_F(StageInfinityTest, EveryRandomWaveClosesWithOneMarkerAtItsEnd) {
    // Lambdas rather than member-function pointers: GCC's UBSan misreads `this` through the latter.
    const std::function<void(StageManager&)> builders[] = {
        [](StageManager& m) { m.addRandomWaveEasy(PLANET_INFINITY); },
        [](StageManager& m) { m.addRandomWaveNormal(PLANET_INFINITY); },
        [](StageManager& m) { m.addRandomWaveHard(PLANET_INFINITY); },
    };
    for (const auto& build : builders) {
        for (int i = 0; i < 300; ++i) {
            // Each build starts from an empty list, so the markers counted below belong to this
            // one wave.
            manager->spawnLists[PLANET_INFINITY].clear();
            build(*manager);
            const std::vector<ObjectSpawn>& wave = infinity();
            ASSERT_FALSE(wave.empty());
            int markers = 0;
            for (const ObjectSpawn& e : wave) markers += e.isWaveMarker();
            EXPECT_EQ(markers, 1);
            EXPECT_TRUE(wave.back().isWaveMarker());
            EXPECT_GE(wave.back().time, 1.0f);
            EXPECT_LE(wave.back().time, 10.0f);
        }
    }
}

} // namespace
