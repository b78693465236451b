// Every planet builder against figures worked out from the planet lists: entries, the times of the wave
// markers and of the titles, endless entries and how many objects of each kind the finite entries spawn.

#include "engine/base/Entropy.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "stage/StageManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

/// A spawn total: an enemy kind, or an item group (key 100 + group). `least` = `most` unless the
/// script draws intervals at build time.
struct KindTotal {
    // The offset of 100 keeps item groups apart from enemy kinds in one map. It works as long as
    // enemy ids stay below 100.
    int key;
    int least;
    int most;
};

// Gives an enemy kind one exact total, stored as both bounds.
KindTotal E(_enemyid kind, int total) {
    return {kind, total, total};
}
// Does the same for an item group, with the key offset that spawnTotals() also applies; the two
// must change together.
KindTotal I(_itemgroup group, int total) {
    return {100 + group, total, total};
}

// The expected shape of one planet's script. A change to a builder usually means updating several
// of these figures at once, since one added entry can alter the entry count, a time list and a
// total.
struct PlanetFigures {
    _planetid planet;
    // A pointer to the builder lets one loop run all the planets through built().
    void (StageManager::*build)();
    // Counts the whole list, including markers, titles and endless entries.
    int entries;
    std::vector<float> markerTimes; // in script order: each wave's length on the clock
    std::vector<float> titleTimes;  // in script order
    // Endless entries are counted here and left out of the totals, where each would add its 18000
    // seconds' worth of spawns.
    int endless;
    // Kinds missing from this list must not spawn from finite entries at all, because the maps are
    // compared whole. Enemies created by manual callbacks are not included.
    std::vector<KindTotal> totals;
};

// Built once, on the first call, and shared by the tests. The rows stand in planet order and tests
// pick them by position, so figures()[1] is planet 2 and figures()[5] is planet 6; inserting or
// moving a row breaks those lookups.
const std::vector<PlanetFigures>& figures() {
    static const std::vector<PlanetFigures> kFigures = {
        {PLANET_1,
         &StageManager::initPlanet1,
         70,
         {43, 23, 23, 22, 20},
         {17, 18, 19, 0.5, 0.5, 0.5, 0.5},
         0,
         {E(ENEMY_ROCK, 349), E(ENEMY_POPCORN, 216), E(ENEMY_TRI, 69), E(ENEMY_VERTICAL, 9),
          I(ITEMGROUP_GREEN, 6), I(ITEMGROUP_BLUE, 5), I(ITEMGROUP_RED, 5), I(ITEMGROUP_WHITE, 5)}},
        {PLANET_2,
         &StageManager::initPlanet2,
         37,
         {18, 21, 20, 16, 20},
         {0.5, 0.2, 0.2, 0.2, 0.2},
         10,
         {E(ENEMY_ROCK, 70), E(ENEMY_POPCORN, 345), E(ENEMY_TRI, 16), E(ENEMY_VERTICAL, 6), E(ENEMY_HOVER, 4),
          I(ITEMGROUP_COIN, 33)}},
        {PLANET_3,
         &StageManager::initPlanet3,
         32,
         {120},
         {1.5, 39, 62, 80, 95},
         1,
         {E(ENEMY_ORB, 8), E(ENEMY_VERTICAL, 18), E(ENEMY_POPCORN, 296), E(ENEMY_DISK, 6), E(ENEMY_TRI, 25),
          E(ENEMY_HOVER, 13), E(ENEMY_ROCK, 34), I(ITEMGROUP_COIN, 20), I(ITEMGROUP_ANY_WEAPON, 3)}},
        {PLANET_4,
         &StageManager::initPlanet4,
         39,
         {120},
         {1.5, 18, 52, 84, 109},
         1,
         {E(ENEMY_SPHEREPROBE, 15), E(ENEMY_VERTICAL, 29), E(ENEMY_ORB, 61), E(ENEMY_TRI, 14),
          E(ENEMY_HOVER, 16), E(ENEMY_POPCORN, 436), E(ENEMY_DISK, 7), I(ITEMGROUP_COIN, 25),
          I(ITEMGROUP_GREEN, 2), I(ITEMGROUP_RED, 2), I(ITEMGROUP_WHITE, 1), I(ITEMGROUP_BLUE, 1)}},
        {PLANET_5,
         &StageManager::initPlanet5,
         37,
         {118},
         {1.5, 25, 50, 75, 98},
         2,
         {E(ENEMY_POPCORN, 2278), E(ENEMY_TRI, 32), E(ENEMY_ROCK, 72), E(ENEMY_YELLOW, 5),
          I(ITEMGROUP_ANY_WEAPON, 5)}},
        // Wave 4's two orb intervals are drawn in [0.3, 0.55], wave 5's probe intervals in [0.18, 0.3] and
        // [0.25, 0.32]: 18-33 orbs each, 23-38 and 21-28 probes.
        {PLANET_6,
         &StageManager::initPlanet6,
         70,
         {32, 20, 26, 10, 18},
         {1.5, 0.5, 0.5, 0.5, 0.5},
         0,
         {E(ENEMY_SPHEREPROBE, 186), E(ENEMY_ORB, 348), E(ENEMY_POPCORN, 2), E(ENEMY_YELLOW, 26),
          I(ITEMGROUP_ANY_WEAPON, 36), I(ITEMGROUP_COIN, 100)}},
        {PLANET_7,
         &StageManager::initPlanet7,
         33,
         {110},
         {1.5, 26, 50, 83},
         2,
         {E(ENEMY_YELLOW, 40), E(ENEMY_DISK, 100), E(ENEMY_VERTICAL, 112), E(ENEMY_ORB, 95),
          E(ENEMY_HOVER, 60), E(ENEMY_POPCORN, 810), I(ITEMGROUP_GREEN, 2)}},
        {PLANET_8,
         &StageManager::initPlanet8,
         7,
         {10},
         {},
         2,
         {E(ENEMY_BOSS1, 2), I(ITEMGROUP_ANY_WEAPON, 10)}},
        {PLANET_9,
         &StageManager::initPlanet9,
         45,
         {16, 21, 20, 20, 30},
         {0.5, 0.5, 0.5, 0.5, 0.5},
         15,
         {E(ENEMY_ROCK, 233), E(ENEMY_HOVER, 29), E(ENEMY_POPCORN, 66), E(ENEMY_KAMI, 446),
          E(ENEMY_YELLOW, 13), E(ENEMY_ORB, 22), I(ITEMGROUP_ANY_WEAPON, 8)}},
        {PLANET_10,
         &StageManager::initPlanet10,
         60,
         {21, 21, 19, 19, 20},
         {0.5, 0, 0, 0, 0},
         20,
         {E(ENEMY_HOVER, 304), E(ENEMY_VERTICAL, 160), I(ITEMGROUP_GREEN, 4), I(ITEMGROUP_RED, 4),
          I(ITEMGROUP_BLUE, 4), I(ITEMGROUP_WHITE, 4)}},
        {PLANET_11,
         &StageManager::initPlanet11,
         44,
         {75},
         {0.5, 30, 42, 59.6},
         0,
         {E(ENEMY_VERTICAL, 325), E(ENEMY_ORB, 382), E(ENEMY_YELLOW, 7), E(ENEMY_POPCORN, 120),
          I(ITEMGROUP_COIN, 70)}},
        {PLANET_12,
         &StageManager::initPlanet12,
         81,
         {12, 25, 25, 28, 27},
         {0.5, 1, 1, 1, 1},
         20,
         {E(ENEMY_BOSS1, 4), E(ENEMY_POPCORN, 200), E(ENEMY_KAMI, 300), E(ENEMY_ROCK, 400),
          E(ENEMY_SPHEREPROBE, 88), E(ENEMY_HOVER, 22), E(ENEMY_TRI, 120), E(ENEMY_DISK, 66),
          I(ITEMGROUP_GREEN, 20), I(ITEMGROUP_RED, 20), I(ITEMGROUP_BLUE, 20), I(ITEMGROUP_WHITE, 20)}},
        {PLANET_13,
         &StageManager::initPlanet13,
         12,
         {115},
         {},
         0,
         {E(ENEMY_HOVER, 767), I(ITEMGROUP_BLUE, 183), I(ITEMGROUP_ANY_WEAPON, 183)}},
        {PLANET_14,
         &StageManager::initPlanet14,
         11,
         {5},
         {},
         4,
         {E(ENEMY_BOSS2, 1), I(ITEMGROUP_GREEN, 4), I(ITEMGROUP_RED, 4), I(ITEMGROUP_BLUE, 4),
          I(ITEMGROUP_WHITE, 4)}},
        {PLANET_15,
         &StageManager::initPlanet15,
         89,
         {40, 5, 25, 28, 25},
         {0.5, 0.5, 0.5, 0.5, 0.5},
         20,
         {E(ENEMY_BOSS1, 117), E(ENEMY_TRI, 91), E(ENEMY_HOVER, 216), E(ENEMY_VERTICAL, 72),
          I(ITEMGROUP_GREEN, 4), I(ITEMGROUP_RED, 4), I(ITEMGROUP_BLUE, 4), I(ITEMGROUP_WHITE, 4)}},
        {PLANET_16,
         &StageManager::initPlanet16,
         57,
         {119},
         {},
         0,
         {E(ENEMY_ROCK, 667), E(ENEMY_POPCORN, 1557), E(ENEMY_YELLOW, 24), E(ENEMY_ORB, 454),
          E(ENEMY_VERTICAL, 74), E(ENEMY_BOSS1, 20), E(ENEMY_BOSS2, 5), I(ITEMGROUP_COIN, 150),
          I(ITEMGROUP_ANY_WEAPON, 125)}},
    };
    return kFigures;
}

class PlanetScriptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is set before the reset so that the next getInstance() opens the temp file.
        // With no language stored there, texts come out in English, which the title test expects.
        engine::Settings::setDefaultPath(dir.file("settings.db"));
        engine::Settings::resetInstance();
        // A fixed seed makes the intervals drawn for planet 6 the same on every run.
        engine::Entropy::seed(77);
    }
    void TearDown() override {
        // The random source and the settings are process-wide, so both are put back before another
        // test runs.
        engine::Entropy::useRandomDevice();
        engine::Settings::resetInstance();
        engine::Settings::setDefaultPath("");
    }
    // Runs the planet's builder on the shared StageManager and returns the manager's own list, not
    // a copy. The manager outlives each test, so the expected counts hold only if a build replaces
    // the list left by an earlier one. Building the same planet again also changes what an earlier
    // returned reference shows.
    std::vector<ObjectSpawn>& built(const PlanetFigures& planet) {
        (manager->*planet.build)();
        return manager->spawnLists[planet.planet];
    }

    TempDirectory dir;
    StageManager* manager = StageManager::getInstance();
};

// Adds up spawns per kind over the finite enemy and item entries; manual and text entries add
// nothing. An entry whose count is 0 still creates its key, and that alone would make the map
// comparison fail if the kind is not in the figures.
std::map<int, int> spawnTotals(const std::vector<ObjectSpawn>& spawns) {
    std::map<int, int> totals;
    for (const ObjectSpawn& entry : spawns) {
        if (entry.isEndless()) continue;
        if (entry.spawnType == SPAWN_ENEMY) totals[entry.enemyId] += entry.spawnCount();
        if (entry.spawnType == SPAWN_ITEM) totals[100 + entry.itemGroup] += entry.spawnCount();
    }
    return totals;
}

int countIf(const std::vector<ObjectSpawn>& spawns, const std::function<bool(const ObjectSpawn&)>& test) {
    int count = 0;
    for (const ObjectSpawn& entry : spawns) count += test(entry) ? 1 : 0;
    return count;
}

// Keeps the script order, which the comparison with markerTimes and titleTimes depends on.
std::vector<float> timesOf(const std::vector<ObjectSpawn>& spawns,
                           const std::function<bool(const ObjectSpawn&)>& test) {
    std::vector<float> times;
    for (const ObjectSpawn& entry : spawns)
        if (test(entry)) times.push_back(entry.time);
    return times;
}

TEST_F(PlanetScriptsTest, EveryBuilderMatchesItsList) {
    for (const PlanetFigures& planet : figures()) {
        // Planet ids start at 0, so 1 is added to print the usual planet number.
        SCOPED_TRACE(testing::Message() << "planet " << planet.planet + 1);
        const std::vector<ObjectSpawn>& spawns = built(planet);
        EXPECT_EQ(static_cast<int>(spawns.size()), planet.entries);
        // Vector equality compares the floats exactly, so a time in the table has to be the same
        // float as the one in the script.
        EXPECT_EQ(timesOf(spawns, [](const ObjectSpawn& e) { return e.isWaveMarker(); }), planet.markerTimes);
        EXPECT_EQ(timesOf(spawns, [](const ObjectSpawn& e) { return e.spawnType == SPAWN_TEXT; }),
                  planet.titleTimes);
        EXPECT_EQ(countIf(spawns, [](const ObjectSpawn& e) { return e.isEndless(); }), planet.endless);
        // Stops the test on an empty list, since back() on an empty vector is undefined.
        ASSERT_FALSE(spawns.empty());
        EXPECT_TRUE(spawns.back().isWaveMarker()) << "a script ends with its last marker";
        std::map<int, int> totals = spawnTotals(spawns);
        std::map<int, int> expected;
        // Only the lower figure goes into the expected map. For planet 6 it covers just the spawns
        // with fixed intervals, and the drawn ones are checked as a surplus below.
        for (const KindTotal& total : planet.totals) expected[total.key] = total.least;
        if (planet.planet == PLANET_6) {
            // The four drawn intervals; check their range, then compare the rest exactly.
            EXPECT_GE(totals[ENEMY_ORB] - expected[ENEMY_ORB], 36);
            // Two drawn orb entries of 18 to 33 spawns each add between 36 and 66.
            EXPECT_LE(totals[ENEMY_ORB] - expected[ENEMY_ORB], 66);
            // The two drawn probe entries have a window of 7. The first gives 7 / 0.3 = 23 up to 7
            // / 0.18 = 38, the second 7 / 0.32 = 21 up to 7 / 0.25 = 28, so together they add 44
            // to 66.
            EXPECT_GE(totals[ENEMY_SPHEREPROBE] - expected[ENEMY_SPHEREPROBE], 44);
            EXPECT_LE(totals[ENEMY_SPHEREPROBE] - expected[ENEMY_SPHEREPROBE], 66);
            // Once their range is checked, the drawn kinds are set to the expected values so that
            // the map comparison below still covers all the other kinds.
            totals[ENEMY_ORB] = expected[ENEMY_ORB];
            totals[ENEMY_SPHEREPROBE] = expected[ENEMY_SPHEREPROBE];
        }
        EXPECT_EQ(totals, expected);
    }
}

TEST_F(PlanetScriptsTest, NoEntryButMarkersCarriesCallbackZeroAndEveryTimeIsInsideItsWave) {
    for (const PlanetFigures& planet : figures()) {
        SCOPED_TRACE(testing::Message() << "planet " << planet.planet + 1);
        for (const ObjectSpawn& entry : built(planet)) {
            // Manual entries are exempt because their callback id is meaningful; all others must
            // keep the -1 default.
            if (entry.spawnType != SPAWN_MANUAL) {
                EXPECT_EQ(entry.callbackId, -1);
            }
            EXPECT_GE(entry.time, 0.0f);
            // 120 is the longest marker time in figures(), used as one upper bound for all
            // planets.
            EXPECT_LE(entry.time, 120.0f);
        }
    }
}

TEST_F(PlanetScriptsTest, TheFirstRockEntryOfPlanetTwoSpawns29) {
    const std::vector<ObjectSpawn>& spawns = built(figures()[1]);
    auto rock = std::find_if(spawns.begin(), spawns.end(), [](const ObjectSpawn& e) {
        return e.spawnType == SPAWN_ENEMY && e.enemyId == ENEMY_ROCK;
    });
    // Must stop the test when no rock entry is found, because the lines below dereference the
    // iterator.
    ASSERT_NE(rock, spawns.end());
    EXPECT_EQ(rock->window, 18.0f);
    EXPECT_FLOAT_EQ(rock->interval, 0.6f);
    // Checks the single precision quotient on an entry from a real script, where rounding to 30
    // would add a rock.
    EXPECT_EQ(rock->spawnCount(), 29);
}

TEST_F(PlanetScriptsTest, PlanetSixDrawsItsFourIntervalsAgainOnEveryBuild) {
    // Rebuilds planet 6 and collects the drawn intervals in script order. The orb entries are
    // recognised by their move, MOVE_DOWN_2S, and the probe entries by their window of 7, so
    // another enemy entry with either trait would be picked up too.
    auto drawn = [this] {
        std::vector<float> intervals;
        for (const ObjectSpawn& entry : built(figures()[5]))
            if (entry.spawnType == SPAWN_ENEMY && (entry.moveId == MOVE_DOWN_2S || entry.window == 7.0f))
                intervals.push_back(entry.interval);
        return intervals;
    };
    std::vector<float> first = drawn();
    // Guards the indexing below and shows that the filter matched just the four drawn entries.
    // Positions 0 and 1 are the orbs, 2 and 3 the probes.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_GE(first[0], 0.3f);
    EXPECT_LE(first[0], 0.55f);
    EXPECT_GE(first[2], 0.18f);
    EXPECT_LE(first[2], 0.3f);
    EXPECT_GE(first[3], 0.25f);
    EXPECT_LE(first[3], 0.32f);
    // The second build goes on with the same random sequence without reseeding, so it draws new
    // values. The first result is a separate vector that the rebuild can't change.
    EXPECT_NE(first, drawn());
}

TEST_F(PlanetScriptsTest, TitlesCarryTheCatalogueTextsWithTheirPart) {
    // Position 6 is planet 7, whose script has four titles.
    const std::vector<ObjectSpawn>& spawns = built(figures()[6]);
    std::vector<std::string> titles;
    for (const ObjectSpawn& entry : spawns)
        if (entry.spawnType == SPAWN_TEXT) titles.push_back(entry.text);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Wave 1/4");
    // The last title has its own text instead of continuing the count as "Wave 4/4".
    EXPECT_EQ(titles[3], "Last Wave!");
}

} // namespace
