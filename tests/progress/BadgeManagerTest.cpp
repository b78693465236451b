/*
 * Pins down how BadgeManager turns stored counters into badges. Tests put starting values into the
 * store by key, call the manager, and read the result through its getters or through reopened(), a
 * second connection that sees only committed data and so proves the flush. The add, report and
 * unlock calls grant a badge as their counter moves, while checkAllBadges works out each flag anew
 * from the counters.
 */
#include "progress/BadgeManager.h"

#include "ProgressFixture.h"
#include "common/Enums.h"

#include <climits>
#include <functional>

namespace {

class BadgeManagerTest : public ProgressFixture {
  protected:
    // A singleton that outlives each test, so tests set its starting state through the store.
    BadgeManager& badges = BadgeManager::getInstance();
};

// A counter that a single call moves across its badge threshold.
struct ThresholdCase {
    const char* name;
    // The key is spelled out as text, which pins the name under which the counter is stored.
    const char* counterKey;
    int threshold;
    int badge;
    // Wraps calls with and without an argument alike, so that one loop can drive them.
    std::function<void(BadgeManager&)> addOne;
};

const ThresholdCase kThresholds[] = {
    {"kills", "DataKillCount", 20000, BADGE_KILL_COUNT, [](BadgeManager& b) { b.addKillCount(1); }},
    {"deaths", "DataDeathCount", 30, BADGE_DEATH, [](BadgeManager& b) { b.addDeathCount(); }},
    {"shares", "DataSnsCount", 3, BADGE_SNS, [](BadgeManager& b) { b.addSnsCount(); }},
    {"warps", "DataWarpCount", 200, BADGE_WARP_MASTER, [](BadgeManager& b) { b.addWarpCount(); }},
    {"launches", "DataRunCount", 11, BADGE_RUN_IT, [](BadgeManager& b) { b.addRunCount(); }},
    {"coins", "DataTotalCoinCount", 3000, BADGE_I_AM_RICH, [](BadgeManager& b) { b.addTotalCoinCount(1); }},
};

// Indexed by badge number, so the order must follow the BADGE_ values. There is no range check:
// only 0 to 9 are valid.
const char* badgeKeyFor(int badge) {
    constexpr const char* kFlags[] = {"BadgeBeginner",          "BadgeKillCount", "BadgeWarpMaster",
                                      "BadgeClearAllPlanet",    "BadgeSns",       "BadgeIAmRich",
                                      "BadgeClearWithNoBullet", "BadgeDeath",     "BadgeRunIt",
                                      "BadgeEndlessTime"};
    return kFlags[badge];
}

} // namespace

TEST_F(BadgeManagerTest, ThresholdsUnlockWhenReachedExactlyAndAreFlushed) {
    for (const ThresholdCase& c : kThresholds) {
        // Two below the limit, so that the first call stops one short and the second lands on it:
        // kills go 19998, 19999, 20000.
        store().setInt(c.counterKey, c.threshold - 2);
        store().flush();
        c.addOne(badges);
        EXPECT_FALSE(badges.getBadgeUnlocked(c.badge)) << c.name;
        c.addOne(badges);
        EXPECT_TRUE(badges.getBadgeUnlocked(c.badge)) << c.name;
        auto onDisk = reopened(); // only committed values are visible to another connection
        EXPECT_EQ(onDisk->getInt(c.counterKey), c.threshold) << c.name;
        EXPECT_TRUE(onDisk->getBool(badgeKeyFor(c.badge))) << c.name;
    }
}

// These limits also appear in the progress texts. The endless time is in seconds: 900 is shown
// there as 15:00.
TEST_F(BadgeManagerTest, ThresholdGetters) {
    EXPECT_EQ(badges.getBadgeKillCount(), 20000);
    EXPECT_EQ(badges.getBadgeDeathCount(), 30);
    EXPECT_EQ(badges.getBadgeSnsCount(), 3);
    EXPECT_EQ(badges.getBadgeCoinCount(), 3000);
    EXPECT_EQ(badges.getBadgePeaceMakerCount(), 5);
    EXPECT_EQ(badges.getBadgePlanet(), 16);
    EXPECT_EQ(badges.getBadgeWarpCount(), 200);
    EXPECT_EQ(badges.getBadgeRunCount(), 11);
    EXPECT_EQ(badges.getBadgeEndlessTime(), 900.0f);
}

TEST_F(BadgeManagerTest, CoinsRaiseBothTotalsAndNeverGoNegative) {
    // One call raises both the lifetime total and the coins that can be spent.
    badges.addTotalCoinCount(120);
    EXPECT_EQ(badges.getTotalCoinCount(), 120);
    EXPECT_EQ(badges.getCoin(), 120);
    badges.useCoin(100);
    EXPECT_EQ(badges.getCoin(), 20);
    badges.useCoin(20);
    EXPECT_EQ(badges.getCoin(), 0);
    badges.earnCoin(50);
    // Spending 80 with 50 in hand ends at 0, not at -30. The lifetime total stays at 120, because
    // neither earnCoin nor useCoin touches it.
    badges.useCoin(80);
    EXPECT_EQ(badges.getCoin(), 0);
    EXPECT_EQ(badges.getTotalCoinCount(), 120);
    EXPECT_EQ(reopened()->getInt("DataCoinCount"), 0);
}

TEST_F(BadgeManagerTest, CountersSaturateInsteadOfWrapping) {
    store().setInt("DataKillCount", INT_MAX - 1);
    store().setInt("DataWarpCount", INT_MAX);
    // Three below the maximum, so adding 10 has to stop at INT_MAX. The total starts at the
    // maximum and must stay there.
    store().setInt("DataCoinCount", INT_MAX - 3);
    store().setInt("DataTotalCoinCount", INT_MAX);
    badges.addKillCount(5);
    badges.addWarpCount();
    badges.addTotalCoinCount(10);
    EXPECT_EQ(badges.getKillCount(), INT_MAX);
    EXPECT_EQ(badges.getWarpCount(), INT_MAX);
    EXPECT_EQ(badges.getTotalCoinCount(), INT_MAX);
    EXPECT_EQ(badges.getCoin(), INT_MAX);
    // A saturated counter still counts as past its threshold.
    EXPECT_TRUE(badges.getBadgeUnlocked(BADGE_KILL_COUNT));
    // The largest possible step on a full counter, where a plain sum would overflow.
    badges.addKillCount(INT_MAX);
    EXPECT_EQ(badges.getKillCount(), INT_MAX);
}

TEST_F(BadgeManagerTest, EndlessTimeKeepsOnlyANewBestAndGrantsAbove900) {
    badges.reportEndlessTime(0.0f); // equal to the missing best of 0: nothing written
    EXPECT_FALSE(store().has("DataEndlessTime"));
    badges.reportEndlessTime(300.0f);
    // Below the best of 300, so it must leave the stored value alone.
    badges.reportEndlessTime(120.0f);
    EXPECT_EQ(badges.getEndlessTime(), 300.0f);
    badges.reportEndlessTime(900.0f); // a new best, but the badge wants more than 900 here
    EXPECT_EQ(reopened()->getFloat("DataEndlessTime"), 900.0f);
    EXPECT_FALSE(badges.getBadgeUnlocked(BADGE_ENDLESS_TIME));
    badges.checkAllBadges(); // the next start grants exactly 900
    EXPECT_TRUE(badges.getBadgeUnlocked(BADGE_ENDLESS_TIME));

    // Takes the badge away again, so that the next report has to grant it. 900.5 beats the stored
    // 900 and is above the limit.
    store().setBool("BadgeEndlessTime", false);
    badges.reportEndlessTime(900.5f);
    EXPECT_TRUE(reopened()->getBool("BadgeEndlessTime"));
}

TEST_F(BadgeManagerTest, PeaceMakerTracksSixPlanetsAndUnlocksAtFive) {
    badges.unlockPeaceMaker(PLANET_5);
    badges.unlockPeaceMaker(PLANET_16);
    // Planets 5 and 16 are not among those tracked, so reporting them counts for nothing.
    EXPECT_EQ(badges.getPeaceMakerCount(), 0);
    for (int planet : {PLANET_1, PLANET_2, PLANET_3, PLANET_4}) badges.unlockPeaceMaker(planet);
    badges.unlockPeaceMaker(PLANET_2); // again: still four
    EXPECT_EQ(badges.getPeaceMakerCount(), 4);
    EXPECT_FALSE(badges.getBadgeUnlocked(BADGE_CLEAR_WITH_NO_BULLET));
    // The fifth different planet, which reaches the badge's limit.
    badges.unlockPeaceMaker(PLANET_11);
    EXPECT_EQ(badges.getPeaceMakerCount(), 5);
    EXPECT_TRUE(reopened()->getBool("DataPeaceMaker11"));
    EXPECT_TRUE(reopened()->getBool("BadgeClearWithNoBullet"));
    // The sixth and last tracked planet; the count goes on past the limit of five.
    badges.unlockPeaceMaker(PLANET_6);
    EXPECT_EQ(badges.getPeaceMakerCount(), 6);
}

TEST_F(BadgeManagerTest, UnlockPlanetStoresTheNextPlanetAndItsBadges) {
    // Clearing the first planet stores 1, which is enough for the beginner badge. The last one
    // stores 16, the limit for the conqueror badge.
    badges.unlockPlanet(PLANET_1);
    EXPECT_EQ(badges.getCurrentPlanet(), 1);
    EXPECT_TRUE(badges.getBadgeUnlocked(BADGE_BEGINNER));
    EXPECT_FALSE(badges.getBadgeUnlocked(BADGE_CLEAR_ALL_PLANET));
    badges.unlockPlanet(PLANET_16);
    EXPECT_EQ(reopened()->getInt("DataCurrentPlanet"), 16);
    EXPECT_TRUE(badges.getBadgeUnlocked(BADGE_CLEAR_ALL_PLANET));
}

TEST_F(BadgeManagerTest, CheckAllBadgesRecomputesEveryFlagBothWays) {
    // Stale flags with counters below their thresholds, and counters at their thresholds without flags.
    for (const char* flag : {"BadgeKillCount", "BadgeDeath", "BadgeSns"}) store().setBool(flag, true);
    // One short of the limit, so the flag set above must be taken back. Deaths and shares have no
    // counter stored here and lose their flags as well.
    store().setInt("DataKillCount", 19999);
    store().setInt("DataWarpCount", 200);
    store().setInt("DataRunCount", 11);
    store().setInt("DataCurrentPlanet", 16);
    store().setInt("DataTotalCoinCount", 3000);
    badges.checkAllBadges();
    auto onDisk = reopened();
    const std::pair<const char*, bool> expected[] = {
        {"BadgeBeginner", true},           {"BadgeKillCount", false}, {"BadgeWarpMaster", true},
        {"BadgeClearAllPlanet", true},     {"BadgeSns", false},       {"BadgeIAmRich", true},
        {"BadgeClearWithNoBullet", false}, {"BadgeDeath", false},     {"BadgeRunIt", true},
        {"BadgeEndlessTime", false}};
    for (auto [flag, earned] : expected) {
        // Asking for the key tells a stored false from a flag that was not written at all.
        EXPECT_TRUE(onDisk->has(flag)) << flag;
        EXPECT_EQ(onDisk->getBool(flag), earned) << flag;
    }
    // Both neighbours of the valid range 0 to 9 read as locked.
    EXPECT_FALSE(badges.getBadgeUnlocked(10));
    EXPECT_FALSE(badges.getBadgeUnlocked(-1));
}

TEST_F(BadgeManagerTest, UnlockedTextShowsProgressInTheStoredLanguage) {
    store().setInt("DataKillCount", 1234);
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_KILL_COUNT), "- No Mercy\n- Enemy Kills 1234/20000");
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_BEGINNER), "- The Beginner\n- Complete Tutorial 0/1");
    store().setInt("DataCurrentPlanet", 3);
    // Planet 3 still shows 1/1, so this progress is capped, unlike the run count below, which
    // shows 25/11.
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_BEGINNER), "- The Beginner\n- Complete Tutorial 1/1");
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_CLEAR_ALL_PLANET), "- Conqueror\n- Conquered Planets 3/16");
    store().setInt("DataRunCount", 25);
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_RUN_IT), "- Frequenter\n- Game Run Count 25/11");
    store().setFloat("DataEndlessTime", 65.4f);
    // 65.4 seconds are rounded to 65 and shown as 1:05.
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_ENDLESS_TIME), "- Survivor\n- Infinity Mode Time 1:05/15:00");
    // The language is looked up on each call, so the next text is Korean without a restart.
    store().setInt("DataLanguage", LANG_KOREAN);
    EXPECT_EQ(badges.getBadgeUnlockedText(BADGE_KILL_COUNT), "- 엘리트 파일럿\n- 격추 횟수 1234/20000");
    EXPECT_EQ(badges.getBadgeUnlockedText(10), "");
    EXPECT_EQ(badges.getBadgeUnlockedText(-1), "");
}

TEST(BadgeManagerFormat, MinutesOfRoundedSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into minutes: 59.6 becomes 60 and so 1:00, not 0:60. A half
    // rounds up, as 9.5 gives 0:10. Seconds always have two digits, and minutes run on past an
    // hour, so 3600 is 60:00.
    for (Case c : {Case{900.0f, "15:00"}, Case{65.4f, "1:05"}, Case{59.6f, "1:00"}, Case{59.4f, "0:59"},
                   Case{0.0f, "0:00"}, Case{3600.0f, "60:00"}, Case{9.5f, "0:10"}}) {
        EXPECT_EQ(BadgeManager::formatMinutes(c.seconds), c.text) << c.seconds;
    }
}
