// Hostile stored values (edited or damaged stores, replay settings): every page still opens at once
// and shows the value brought into its range.

#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"

#include <climits>

namespace {

/// One stored number that a page reads.
struct HostileValue {
    // The key is also printed in the trace, so a failing pass names the stored number that caused
    // it.
    const char* key;
    int value;
};

// Current planet is tried at both int limits and just outside its range: it reads as 0 to 16, so
// 17 and -1 miss by one, where an off-by-one in the clamp would show.
constexpr HostileValue kHostileValues[] = {
    {keys::DataCurrentPlanet, INT_MAX}, {keys::DataCurrentPlanet, INT_MIN}, {keys::DataCurrentPlanet, 17},
    {keys::DataCurrentPlanet, -1},      {keys::DataDeathCount, INT_MAX},    {keys::DataDeathCount, INT_MIN},
    {keys::DataCoinCount, INT_MIN},     {keys::DataCoinCount, INT_MAX},     {keys::DataKillCount, INT_MIN},
    {keys::DataWarpCount, INT_MAX},     {keys::DataLanguage, INT_MAX},      {keys::DataLanguage, -7},
    {keys::DataLastTipIndex, INT_MIN},  {keys::DataRunCount, INT_MAX},      {keys::DataSnsCount, INT_MIN},
};

/// A page of the front end and the button of the front page that opens it.
struct PageCase {
    // Used in the failure trace only; the test is driven by the two numbers below.
    const char* name;
    int button;
    // Value that menuPage must hold once the button has been tapped.
    int page;
};

// The ship page has no row because no front page button in this table leads to it; the test
// reaches it through a planet instead.
constexpr PageCase kPages[] = {
    {"planets", MenuScene::TAG_CONQUEST_BUTTON, MenuScene::MENU_PAGE_PLANET_SELECT},
    {"achievements", MenuScene::TAG_ACHIEVEMENTS, MenuScene::MENU_PAGE_ACHIEVEMENTS},
    {"settings", MenuScene::TAG_SETTINGS, MenuScene::MENU_PAGE_OPTIONS},
};

} // namespace

// Runs 15 stored values against 3 pages, 45 openings in all, each with its own trace.
TEST_F(MenuFixture, EveryPageOpensWithHostileStoredValues) {
    for (const HostileValue& hostile : kHostileValues) {
        for (const PageCase& page : kPages) {
            SCOPED_TRACE(std::string(hostile.key) + " = " + std::to_string(hostile.value) + ", " + page.name);
            // Marks the store as already set up. Without this flag the menu would write its
            // first-start settings on opening and replace a hostile language with the device's.
            store().setBool(keys::UserDataEverSaved, true);
            // Gives the death count an ordinary value first. The hostile write must come after it,
            // or the two death count rows would be overwritten with 3.
            store().setInt(keys::DataDeathCount, 3);
            store().setInt(hostile.key, hostile.value);
            store().flush();
            ASSERT_TRUE(open());
            runFor(0.5f);
            tapTag(page.button);
            runFor(1.0f);
            EXPECT_EQ(menu->menuPage, page.page);
            tapBack();
            EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
            // Planet n is locked when n is greater than conquered + 1. A conquered count brought
            // up to at least 0 therefore leaves planet 1 open, even for INT_MIN.
            if (page.page == MenuScene::MENU_PAGE_PLANET_SELECT) {
                // The ship page shows the purse; the first planet is open whatever is stored.
                tapTag(MenuScene::TAG_CONQUEST_BUTTON);
                runFor(1.0f);
                tapTag(MenuScene::TAG_PLANET + 1);
                runFor(1.0f);
                EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
            }
            // Drops the scene of this pass so that the next value is read by a newly opened menu.
            engine::Director::getInstance().reset();
        }
    }
}

// Checks the same ranges without a menu, by writing raw numbers to the store and reading them
// through BadgeManager.
TEST_F(MenuFixture, StoredNumbersReadInsideTheirRange) {
    BadgeManager& badges = BadgeManager::getInstance();
    const struct {
        const char* key;
        int stored;
        // Pointer to a const getter, so one loop can check getters of different keys.
        int (BadgeManager::*read)() const;
        int expected;
    } cases[] = {
        {keys::DataCurrentPlanet, INT_MAX, &BadgeManager::getCurrentPlanet, 16},
        {keys::DataCurrentPlanet, INT_MIN, &BadgeManager::getCurrentPlanet, 0},
        {keys::DataCurrentPlanet, 9, &BadgeManager::getCurrentPlanet, 9},
        {keys::DataDeathCount, INT_MIN, &BadgeManager::getDeathCount, 0},
        {keys::DataDeathCount, INT_MAX, &BadgeManager::getDeathCount, INT_MAX},
        {keys::DataCoinCount, -45, &BadgeManager::getCoin, 0},
        {keys::DataKillCount, -1, &BadgeManager::getKillCount, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        store().setInt(c.key, c.stored);
        // The brackets around badges.*c.read are required, because a call binds tighter than the
        // .* operator.
        EXPECT_EQ((badges.*c.read)(), c.expected);
    }
    // A negative purse pays nothing and earns from 0; an overflowing counter stays at the top.
    store().setInt(keys::DataCoinCount, INT_MIN);
    // Adding to the raw INT_MIN would leave a huge debt. The result of 10 shows that the purse is
    // taken as 0 before the coins are added.
    badges.earnCoin(10);
    EXPECT_EQ(badges.getCoin(), 10);
    store().setInt(keys::DataDeathCount, INT_MAX);
    // INT_MAX + 1 is signed overflow, which is undefined in C++, so the counter has to stop before
    // adding.
    badges.addDeathCount();
    EXPECT_EQ(badges.getDeathCount(), INT_MAX);
    // The division gives negative infinity, a float that an ordinary negative test value would not
    // cover.
    store().setFloat(keys::DataEndlessTime, -1.0f / 0.0f);
    EXPECT_EQ(badges.getEndlessTime(), 0.0f);
}

// Falling back to English affects the display only; the stored 9 survives until the player
// confirms a language.
TEST_F(MenuFixture, AnUnknownLanguageShowsEnglishAndStaysStoredUntilAChoiceIsConfirmed) {
    store().setBool(keys::UserDataEverSaved, true);
    store().setInt(keys::DataLanguage, 9);
    ASSERT_TRUE(open());
    EXPECT_EQ(TextManager::getInstance().getFont(), "04b.ttf");
    tapTag(MenuScene::TAG_SETTINGS);
    runFor(1.0f);
    tapTag(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE);
    runFor(1.0f);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_LANGUAGE);
    // Checked after both pages have opened, to show that merely visiting them does not rewrite the
    // setting.
    EXPECT_EQ(store().getInt(keys::DataLanguage), 9);
    // The row tap only marks a choice; the confirm tap after it is what writes to the store.
    tapTag(MenuScene::TAG_LANG_ROW + LANG_KOREAN);
    tapTag(MenuScene::TAG_LANG_CONFIRM);
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_KOREAN);
}
