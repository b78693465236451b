// Mode buttons, the infinity lock and the planet grid with its locks.

#include "menu/MenuFixture.h"

namespace {

/// Conquered planets and what the menu must then offer.
struct LockCase {
    // Stored under DataCurrentPlanet: the number of planets already conquered, from 0 to 16.
    int conquered;
    // One more than conquered, because the next planet is open too, but no more than 16.
    int openPlanets;
    bool infinityLocked;
};

// A lock is a child node of its planet. A planet that is not found counts as not locked, so the
// result false alone does not prove that it exists.
bool planetLocked(MenuScene* menu, int n) {
    engine::Node* planet = menu->getChildByTag(MenuScene::TAG_PLANET + n);
    return planet && planet->getChildByTag(MenuScene::TAG_LOCK) != nullptr;
}

} // namespace

TEST_F(MenuFixture, PlanetAndInfinityLocksFollowTheConqueredPlanets) {
    // The rows 3 and 4 sit on either side of the infinity limit; 0 and 16 are the two ends, and at
    // 16 the open count stops growing.
    const LockCase cases[] = {{0, 1, true}, {3, 4, true}, {4, 5, false}, {16, 16, false}};
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.conquered);
        store().setInt(keys::DataCurrentPlanet, c.conquered);
        ASSERT_TRUE(open());
        EXPECT_EQ(menu->endlessModeLocked(), c.infinityLocked);
        engine::Node* infinity = menu->getChildByTag(MenuScene::TAG_INFINITY_BUTTON);
        engine::Node* lock = menu->getChildByTag(MenuScene::TAG_INFINITY_LOCK);
        ASSERT_TRUE(infinity && lock);
        // The locked button is only dimmed to 110, so it stays visible, while its lock is either
        // fully shown or fully hidden.
        EXPECT_EQ(infinity->getOpacity(), c.infinityLocked ? 110 : 255);
        EXPECT_EQ(lock->getOpacity(), c.infinityLocked ? 255 : 0);
        // With 3 conquered, planets 1 to 4 have no lock and 5 to 16 do. This holds on the front
        // page already, before the grid is opened.
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(planetLocked(menu, n), n > c.openPlanets) << "planet " << n;

        tapTag(MenuScene::TAG_CONQUEST_BUTTON);
        // Opacities are compared exactly, so the fade-in of the planets has to be over first.
        runFor(1.0f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
        for (int n = 1; n <= 16; ++n) {
            engine::Node* planet = menu->getChildByTag(MenuScene::TAG_PLANET + n);
            EXPECT_EQ(planet->getOpacity(), n <= c.openPlanets ? 255 : 100) << "planet " << n;
            // Only the next planet to conquer pulses; with all sixteen conquered none does.
            bool pulses = planet->getNumberOfRunningActions() > 0;
            // With 3 conquered only planet 4 pulses. With 16 the next number would be 17, which is
            // not on the grid.
            EXPECT_EQ(pulses, c.conquered < 16 && n == c.conquered + 1) << "planet " << n;
        }
        // The next row needs a menu that reads the new conquered count from the start.
        engine::Director::getInstance().reset();
    }
}

TEST_F(MenuFixture, LockedInfinityButtonOnlyBouncesItsLock) {
    // Three conquered is the highest count at which infinity is still locked.
    store().setInt(keys::DataCurrentPlanet, 3);
    ASSERT_TRUE(open());
    // Removes sounds played while opening, so a tap sound counted below could only come from the
    // locked button.
    audio->clear();
    tapTag(MenuScene::TAG_INFINITY_BUTTON);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    EXPECT_EQ(menu->selectedPlanet, -1);
    EXPECT_EQ(audio->count("playEffect", "menu_tap.wav"), 0u);
    EXPECT_GT(menu->getChildByTag(MenuScene::TAG_INFINITY_LOCK)->getNumberOfRunningActions(), 0u);
    runFor(1.0f);
    // The bounce must end at the lock's resting size; if it ended elsewhere, repeated taps would
    // make the lock grow or shrink.
    EXPECT_FLOAT_EQ(menu->getChildByTag(MenuScene::TAG_INFINITY_LOCK)->getScale(), 1.2f * menu->uiScale);
}

// Infinity needs no planet, so its button skips the grid and sets the infinity selection itself.
TEST_F(MenuFixture, OpenInfinityButtonGoesStraightToShipSelect) {
    store().setInt(keys::DataCurrentPlanet, 4);
    ASSERT_TRUE(open());
    tapTag(MenuScene::TAG_INFINITY_BUTTON);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    EXPECT_EQ(menu->selectedPlanet, MenuScene::INFINITY_SELECTION);
    EXPECT_EQ(audio->count("playEffect", "menu_tap.wav"), 1u);
}

// Two conquered planets open 1 to 3, which makes 4 the first locked one and 3 the last open one.
TEST_F(MenuFixture, LockedPlanetKeepsTheSelectionOpenPlanetLeadsToShips) {
    store().setInt(keys::DataCurrentPlanet, 2);
    ASSERT_TRUE(open(PLANET_3));
    runFor(1.0f);
    tapTag(MenuScene::TAG_PLANET + 4);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    // The refused tap must leave the selection at -1, or a later step could start a battle on a
    // locked planet.
    EXPECT_EQ(menu->selectedPlanet, -1);
    tapTag(MenuScene::TAG_PLANET + 3);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    EXPECT_EQ(menu->selectedPlanet, 3);
    // Back from the ship page of a conquest planet returns to the planets.
    runFor(0.6f);
    tapBack();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
}

TEST_F(MenuFixture, PlanetPageSubmitsZeroOnlyWhileNothingIsConquered) {
    for (int conquered : {0, 1}) {
        SCOPED_TRACE(conquered);
        store().setInt(keys::DataCurrentPlanet, conquered);
        // Calls recorded in the previous pass would otherwise be counted again.
        bridge->clear();
        ASSERT_TRUE(open(PLANET_1));
        int zeros = 0;
        // Compares the whole call with its arguments, so a score sent to another board or with
        // another value does not count.
        for (const auto& call : bridge->calls())
            if (call == RecordingPlatformBridge::Call{"submitScore", {PlatformBridge::kConquestBoard, "0"}})
                ++zeros;
        EXPECT_EQ(zeros, conquered == 0 ? 1 : 0);
        engine::Director::getInstance().reset();
    }
}

// Both axes are measured in widths: 0.36 is 0.5 - 0.14, so the planet centres span a square of
// 0.72 W around the middle. At W = 750, planet 1 is at x = 105 and 270 above the middle, with y
// growing upwards.
TEST_F(MenuFixture, GridPutsPlanetOneTopLeftAndSixteenBottomRight) {
    ASSERT_TRUE(open());
    const float W = menu->visibleWidth, H = menu->visibleHeight;
    EXPECT_FLOAT_EQ(menu->getPlanetMenuPosition(1).x, 0.14f * W);
    EXPECT_FLOAT_EQ(menu->getPlanetMenuPosition(1).y, 0.5f * H + 0.36f * W);
    EXPECT_FLOAT_EQ(menu->getPlanetMenuPosition(16).x, 0.86f * W);
    EXPECT_FLOAT_EQ(menu->getPlanetMenuPosition(16).y, 0.5f * H - 0.36f * W);
}

TEST_F(MenuFixture, TweetButtonSharesAScreenshotAndCountsTheShare) {
    store().setInt(keys::DataCurrentPlanet, 4);
    ASSERT_TRUE(open());
    // The button shows on 70 % of visits: re-enter the page until it does.
    for (int i = 0; i < 40 && !menu->getChildByTag(MenuScene::TAG_SHARE_TW); ++i) {
        tapTag(MenuScene::TAG_CONQUEST_BUTTON);
        runFor(0.3f);
        tapBack();
    }
    if (!menu->getChildByTag(MenuScene::TAG_SHARE_TW)) {
        tapTag(MenuScene::TAG_CONQUEST_BUTTON);
    }
    ASSERT_NE(menu->getChildByTag(MenuScene::TAG_SHARE_TW), nullptr);
    runFor(1.0f);
    tapTag(MenuScene::TAG_SHARE_TW);
    // The share is counted at the tap, before the outcome of the capture is known.
    EXPECT_EQ(store().getInt(keys::DataSnsCount), 1);
    // Headless without a renderer the capture fails: nothing is tweeted, the button comes back.
    runFor(0.1f);
    EXPECT_EQ(bridge->count("tweet"), 0);
    EXPECT_TRUE(menu->getChildByTag(MenuScene::TAG_SHARE_TW)->isVisible());
}
