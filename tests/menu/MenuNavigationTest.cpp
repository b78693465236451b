// The menu frame: which page a new menu opens, first-start settings, design resolution, the back
// key, the fly-out and the hand-over to the battle.

#include "battle/GameScene.h"
#include "common/SoundManager.h"
#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"

using engine::Director;

namespace {

// Ties the planet handed to open() to the page and selection that a new menu must start with.
struct OpeningCase {
    _planetid planet;
    int page;
    // Here -1 means that no planet is selected; infinity has its own selection value.
    int selected;
};

} // namespace

// The planet argument picks the page: none gives the front page, infinity goes straight to the
// ships, and a numbered planet gives the planet grid.
TEST_F(MenuFixture, CreateSceneOpensThePageThePlanetNames) {
    const OpeningCase cases[] = {
        {PLANET_NONE, MenuScene::MENU_PAGE_MODE_SELECT, -1},
        {PLANET_INFINITY, MenuScene::MENU_PAGE_SHIP_SELECT, MenuScene::INFINITY_SELECTION},
        {PLANET_4, MenuScene::MENU_PAGE_PLANET_SELECT, -1},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.planet);
        ASSERT_TRUE(open(c.planet));
        // The requested planet is also kept in a global, which must match for each of the three
        // cases.
        EXPECT_EQ(kNextPlanetId, c.planet);
        EXPECT_EQ(menu->menuPage, c.page);
        // PLANET_4 opens the grid but selects nothing, so the player still has to tap a planet.
        EXPECT_EQ(menu->selectedPlanet, c.selected);
        EXPECT_EQ(menu->starLayers.size(), 20u);
        EXPECT_GT(menu->starCount, 0);
    }
}

// An infinity run never passes the planet grid, so back leads to the front page. From a conquest
// planet's ship page it leads to the grid.
TEST_F(MenuFixture, InfinityShipPageBacksOutToTheFrontPage) {
    // Four conquered planets are the least that unlock infinity.
    store().setInt(keys::DataCurrentPlanet, 4);
    ASSERT_TRUE(open(PLANET_INFINITY));
    runFor(1.0f);
    tapBack();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    // Leaving must empty the node list and detach the ship image, or a later visit would find
    // nodes of the old page under the same tags.
    EXPECT_TRUE(menu->shipPageNodes.empty());
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_SHIP_IMAGE), nullptr);
}

// The design height stays at 1156 while the width has two values: 750 for frames of 540 and 1080,
// and 1500 for 1440.
TEST_F(MenuFixture, DesignWidthFollowsTheDeviceFrame) {
    const std::pair<int, float> cases[] = {{540, 750.0f}, {1080, 750.0f}, {1440, 1500.0f}};
    for (const auto& [frameWidth, designWidth] : cases) {
        SCOPED_TRACE(frameWidth);
        // Multiplying before dividing keeps the ratio in integers: 1080 * 16 / 9 is 1920, while 16
        // / 9 on its own would be 1.
        makeHost(frameWidth, frameWidth * 16 / 9);
        ASSERT_TRUE(open());
        EXPECT_EQ(Director::getInstance().getDesignResolutionSize(), engine::Size(designWidth, 1156.0f));
        // Of the three frames only 1440 reaches the limit of 1200 and gets the big assets.
        EXPECT_EQ(menu->bigAssets, frameWidth >= 1200);
        // Gives 750 / 600 = 1.25 on the small design and 1500 / 600 = 2.5 on the wide one. The
        // text scale below is 1.875 on the wide one.
        EXPECT_FLOAT_EQ(menu->buttonScale, designWidth / 600.0f);
        // 750 / 680 * 0.85 is below 1, so small screens keep 1; 1500 wide scales texts up.
        EXPECT_FLOAT_EQ(menu->uiScale, designWidth > 1000.0f ? 0.85f * designWidth / 680.0f : 1.0f);
    }
}

// Nothing is stored beforehand, so this opening counts as the first start and must write a default
// for each setting.
TEST_F(MenuFixture, FirstStartStoresTheSettingsOnceInTheDeviceLanguage) {
    Director::getInstance().setDeviceLanguage(engine::LanguageType::Korean);
    ASSERT_TRUE(open());
    EXPECT_TRUE(store().getBool(keys::UserDataEverSaved));
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_KOREAN);
    EXPECT_TRUE(store().getBool(keys::DataAutoFireOn));
    EXPECT_TRUE(store().getBool(keys::DataSfxOn));
    EXPECT_TRUE(store().getBool(keys::DataBgmOn));
    EXPECT_FALSE(store().getBool(keys::DataHighSensitivity));
    EXPECT_TRUE(store().getBool(keys::DataScreenShake));
    // Only the presence of this key is checked, not its value.
    EXPECT_TRUE(store().has(keys::DataAppRated));
    // Flushed: once written, a second connection sees the values.
    store().waitForWrites();
    // Reads through a separate connection to the same file, so values held only in the first
    // connection's memory would not pass.
    EXPECT_EQ(engine::Settings::open(dir.file("settings.db"))->getInt(keys::DataLanguage), LANG_KOREAN);

    // Later starts leave the player's choices alone, whatever the device says.
    store().setBool(keys::DataSfxOn, false);
    // The stored language and the device language now differ on purpose; had they been equal, an
    // overwrite would go unnoticed.
    store().setInt(keys::DataLanguage, LANG_ENGLISH);
    Director::getInstance().setDeviceLanguage(engine::LanguageType::Korean);
    ASSERT_TRUE(open());
    EXPECT_FALSE(store().getBool(keys::DataSfxOn));
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_ENGLISH);
}

TEST_F(MenuFixture, FirstStartOnAnEnglishDeviceStoresEnglish) {
    // A device language that is neither of the two offered falls back to English.
    Director::getInstance().setDeviceLanguage(engine::LanguageType::Other);
    ASSERT_TRUE(open());
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_ENGLISH);
    // The value alone could be a fallback for a missing key; has() shows that it was really
    // written.
    EXPECT_TRUE(store().has(keys::DataLanguage));
}

TEST_F(MenuFixture, MenuStartAppliesTheStoredSoundSwitchesAndSignsIn) {
    store().setBool(keys::UserDataEverSaved, true);
    store().setBool(keys::DataSfxOn, false);
    store().setBool(keys::DataBgmOn, true);
    ASSERT_TRUE(open());
    // The store keeps "on" switches while SoundManager reports "off", so false in the store must
    // appear as true here.
    EXPECT_TRUE(SoundManager::getInstance().isEffectsOff());
    EXPECT_FALSE(SoundManager::getInstance().isMusicOff());
    EXPECT_EQ(audio->count("playMusic", "bgm_menu.mp3"), 1u);
    EXPECT_EQ(bridge->count("signIn"), 1);
}

// Tried on the front page and on the planet grid. Unlike the arrow on screen, the key does not
// step back one page but ends the application.
TEST_F(MenuFixture, BackKeyEndsTheApplicationOnEveryPage) {
    for (_planetid planet : {PLANET_NONE, PLANET_2}) {
        ASSERT_TRUE(open(planet));
        EXPECT_FALSE(Director::getInstance().isEnding());
        host->keyReleased(int(engine::KeyCode::Back));
        EXPECT_TRUE(Director::getInstance().isEnding());
        // Clears the ending state, which the next pass expects to be false before it releases the
        // key.
        Director::getInstance().reset();
    }
}

// Once the start label is tapped, the menu stays on the starting page for 1.1 s with input closed,
// then opens the battle with the chosen ship and planet.
TEST_F(MenuFixture, FlyOutIgnoresTouchesThenOpensTheBattle) {
    // With 5 planets conquered, planets 1 to 6 are open, so planet 3 can be chosen.
    store().setInt(keys::DataCurrentPlanet, 5);
    ASSERT_TRUE(open());
    toShipPage(3);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    tapTag(MenuScene::TAG_SHIP_ROW + SHIP_M270);
    runFor(0.6f);
    tapTag(MenuScene::TAG_START_LABEL);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_STARTING);

    // Back button, a ship row and the ship itself: nothing answers during the fly-out.
    host->tap(centreOf(MenuScene::TAG_BACK));
    // The tag without an offset is row 0. If this tap got through, shipType would no longer be
    // SHIP_M270.
    host->tap(centreOf(MenuScene::TAG_SHIP_ROW));
    host->tap(centreOf(MenuScene::TAG_SHIP_IMAGE));
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_STARTING);
    EXPECT_EQ(menu->shipType, SHIP_M270);
    EXPECT_EQ(menu->selectedPlanet, 3);
    // No Player exists until the battle is created, which makes this pointer the sign that the
    // battle has begun.
    EXPECT_EQ(Player::getInstance(), nullptr);

    runFor(1.0f);
    EXPECT_EQ(Player::getInstance(), nullptr) << "the battle starts only after 1.1 s";
    // Brings the total to 1.2 s, just past the delay of 1.1 s; the check before it stood at 1.0 s.
    runFor(0.2f);
    ASSERT_NE(Player::getInstance(), nullptr);
    EXPECT_EQ(Player::getInstance()->shipType, SHIP_M270);
    EXPECT_EQ(StageManager::getInstance()->currentPlanet, PLANET_3);
    // The battle sets its own design width of 1100, different from both menu widths.
    EXPECT_EQ(Director::getInstance().getDesignResolutionSize(), engine::Size(1100.0f, 1156.0f));
    runFor(0.5f);
    engine::Scene* running = Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(GameScene::of(running), nullptr);
}

TEST_F(MenuFixture, InfinityRunPlaysThePlanetInfinityScript) {
    store().setInt(keys::DataCurrentPlanet, 4);
    ASSERT_TRUE(open(PLANET_INFINITY));
    runFor(1.0f);
    // Tapping the ship image starts the run just as the start label does.
    tapTag(MenuScene::TAG_SHIP_IMAGE);
    // Must be longer than the fly-out of 1.1 s, or no battle exists yet to ask for its planet.
    runFor(1.3f);
    EXPECT_EQ(StageManager::getInstance()->currentPlanet, PLANET_INFINITY);
}

TEST_F(MenuFixture, BackArrowFadesInFromHiddenButStaysWhenAlreadyShowing) {
    store().setInt(keys::DataCurrentPlanet, 4);
    ASSERT_TRUE(open(PLANET_NONE));
    engine::Node* back = menu->getChildByTag(MenuScene::TAG_BACK);
    ASSERT_NE(back, nullptr);
    // The arrow is present on the front page but fully transparent, so the same node can be
    // followed through the whole test.
    EXPECT_EQ(back->getOpacity(), 0);
    tapTag(MenuScene::TAG_CONQUEST_BUTTON);
    // Read straight after the tap, while the fade is still under way; an arrow that jumped to full
    // opacity would fail here.
    EXPECT_LT(back->getOpacity(), 255) << "the planet page fades the hidden arrow in";
    runFor(1.0f);
    EXPECT_EQ(back->getOpacity(), 255);
    tapTag(MenuScene::TAG_PLANET + 1);
    runFor(0.6f);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    // Going back from ships to planets turns the arrow on again: it must not flicker from zero.
    host->tap(centreOf(MenuScene::TAG_BACK));
    // Looks after each single frame, because a fade restarted from zero would be back at 255 by
    // the end and a single late check would miss it.
    for (int frame = 0; frame < 12; ++frame) {
        host->runFrames(1);
        EXPECT_EQ(back->getOpacity(), 255) << "frame " << frame;
    }
    // Proves that the back tap took effect; otherwise the arrow would have stayed at 255 for the
    // wrong reason.
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
}
