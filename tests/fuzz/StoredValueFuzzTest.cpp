// Random stored values, as a damaged or hand-edited store (or a replay's settings) may hold: the
// statistics read inside their ranges, badges and their texts come out, and the menu's pages open.

#include "FuzzBudget.h"

#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Fills the settings store with random values, about half of them boundary cases, then checks that
// the statistics, the badges and the menu cope with them. Each case writes and flushes the values,
// reads the statistics through BadgeManager, changes kills and coins, and finally opens one menu
// page. A single generator drives the values and the choice of page, so the same seed gives the
// same draws.
int wildInt(std::mt19937& random) {
    constexpr int kWild[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 15, 16, 17, 4, 30, 20000, INT_MAX - 1, INT_MAX};
    return random() % 2 == 0 ? kWild[random() % std::size(kWild)] : static_cast<int>(random());
}

// The random half divides a 32-bit draw by 1000, giving 0 to about 4.29 million, so negative and
// non-finite values come only from the list.
float wildFloat(std::mt19937& random) {
    constexpr float kWild[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               -1.0f,
                               899.9f,
                               900.0f,
                               1e30f};
    return random() % 2 == 0 ? kWild[random() % std::size(kWild)] : float(random()) / 1000.0f;
}

/// Every key of the catalogue (most of them) gets a random value of its own type.
void storeWildValues(engine::Settings& store, std::mt19937& random) {
    for (const keys::StoredKey& key : keys::kCatalogue) {
        // About a quarter of the keys are skipped and keep what an earlier case left, since the
        // loop never clears the store.
        if (random() % 4 == 0) continue;
        // Any type letter other than 'b' and 'i' is stored as a float.
        if (key.type == 'b')
            store.setBool(key.key, random() % 2 == 0);
        else if (key.type == 'i')
            store.setInt(key.key, wildInt(random));
        else
            store.setFloat(key.key, wildFloat(random));
    }
    store.flush();
}

} // namespace

TEST_F(MenuFixture, FuzzRandomStoredValuesKeepStatisticsInRangeAndPagesOpen) {
    std::mt19937 random(FuzzBudget::seed() + 5);
    BadgeManager& badges = BadgeManager::getInstance();
    const int cases = FuzzBudget::iterations(12);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        storeWildValues(store(), random);
        EXPECT_GE(badges.getCurrentPlanet(), 0);
        EXPECT_LE(badges.getCurrentPlanet(), 16);
        for (int value :
             {badges.getKillCount(), badges.getDeathCount(), badges.getCoin(), badges.getWarpCount(),
              badges.getTotalCoinCount(), badges.getSnsCount(), badges.getRunCount()})
            EXPECT_GE(value, 0);
        float best = badges.getEndlessTime();
        // Infinity would pass the comparison with zero, so finiteness is checked as well.
        EXPECT_TRUE(std::isfinite(best) && best >= 0.0f) << best;
        badges.checkAllBadges();
        for (int badge = 0; badge < 10; ++badge) EXPECT_FALSE(badges.getBadgeUnlockedText(badge).empty());
        badges.addKillCount(wildInt(random));
        // The amount may be negative or as large as INT_MAX, yet the balance must not drop below
        // zero.
        badges.useCoin(wildInt(random));
        EXPECT_GE(badges.getCoin(), 0);

        ASSERT_TRUE(open());
        runFor(0.3f);
        const int buttons[] = {MenuScene::TAG_CONQUEST_BUTTON, MenuScene::TAG_ACHIEVEMENTS,
                               MenuScene::TAG_SETTINGS};
        tapTag(buttons[random() % std::size(buttons)]);
        runFor(1.0f);
        EXPECT_NE(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
        // Each case opens its own menu, so the running scene is dropped first.
        engine::Director::getInstance().reset();
    }
}
