// Start-up and lifecycle of the game's application object.

#include "app/GameApplication.h"
#include "common/GameEvents.h"
#include "menu/MenuFixture.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Label.h"
#include "platform/SavedNotice.h"

#include <filesystem>
#include <fstream>

// Starts the game's application object against the test host and reads the outcome from the
// settings store, the running scene and the recorded bridge and audio calls. A test seeds the
// store first, then calls applicationDidFinishLaunching, then runs frames where an effect needs
// them. That order matters, because the launch itself counts the run, settles the language and
// works out the badges. The director and the settings are shared instances, so two tests put the
// device language back and two reopen the settings on a path of their own.
class GameApplicationTest : public MenuFixture {
  protected:
    // The menu is looked up as the first child of the running scene. The empty check has to come
    // before front(), which is undefined on an empty container. No scene, no children or a first
    // child of another type all give nullptr.
    MenuScene* runningMenu() {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<MenuScene*>(running->getChildren().front().get());
    }
};

TEST_F(GameApplicationTest, ColdStartOpensTheFrontPageAndCountsOneLaunch) {
    // Seeded before the launch, so this start takes the count from 10 to 11.
    store().setInt(keys::DataRunCount, 10);
    GameApplication app;
    EXPECT_EQ(app.initContextAttributes().depth, 24);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    host->runFrames(2);
    MenuScene* shown = runningMenu();
    // Fatal on purpose, as the pointer is dereferenced on the next line.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    EXPECT_EQ(store().getInt(keys::DataRunCount), 11);
    EXPECT_TRUE(store().getBool(keys::BadgeRunIt)) << "the eleventh start earns the badge";
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 60.0);
    // Sixty more frames, one second at the interval checked above, show that the count belongs to
    // the launch and not to the frames.
    host->runFrames(60);
    EXPECT_EQ(store().getInt(keys::DataRunCount), 11);
}

// --lang: the chosen language is stored over a saved choice, and a first start takes it too.
TEST_F(GameApplicationTest, ChosenLanguageIsStoredAndTakenByAFirstStart) {
    // Both passes store English first, so Korean at the end can only have come from setLanguage.
    // With true it replaces a saved choice; with false the launch still has its first-start work
    // to do.
    for (bool everSaved : {true, false}) {
        SCOPED_TRACE(everSaved ? "saved before" : "first start");
        store().setBool(keys::UserDataEverSaved, everSaved);
        store().setInt(keys::DataLanguage, LANG_ENGLISH);
        GameApplication app;
        // The choice is handed over before the launch, which is the step that acts on it.
        app.setLanguage(LANG_KOREAN);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        host->runFrames(1);
        EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_KOREAN);
        // In the second pass this flag was written as false, so true here means the start itself
        // marked the data as saved.
        EXPECT_TRUE(store().getBool(keys::UserDataEverSaved));
    }
    // The director is shared by the whole process, so its device language is set to English again
    // instead of being left for a later test.
    engine::Director::getInstance().setDeviceLanguage(engine::LanguageType::English);
}

TEST_F(GameApplicationTest, BadgesAreRederivedAtStart) {
    // A badge flag is planted as earned, and the launch has to clear it: stored flags are worked
    // out again, not trusted, and can be lost as well as won.
    store().setBool(keys::BadgeKillCount, true);
    store().setInt(keys::DataCurrentPlanet, 1);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(store().getBool(keys::BadgeKillCount));
    EXPECT_TRUE(store().getBool(keys::BadgeBeginner));
}

TEST_F(GameApplicationTest, RewardedVideoReportReachesTheMenuOnTheNextFrame) {
    store().setInt(keys::DataCurrentPlanet, 3);
    // Readiness is set before the launch, so it already holds when the ship page is reached and
    // looks for an offer.
    bridge->setAdColonyReady(true);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Points the fixture's menu at the one the application made, so that toShipPage and the checks
    // below concern the same scene.
    menu = engine::Ptr<MenuScene>(runningMenu());
    toShipPage(2);
    // Without this the last check could pass with BONUS_NONE on both sides.
    ASSERT_NE(menu->offeredVideoBonus, BONUS_NONE);
    PlatformBridge::postAdWatched();
    // The report has been posted but no frame has run, so the menu must not have changed yet.
    EXPECT_EQ(menu->videoBonus, BONUS_NONE);
    host->runFrames(1);
    EXPECT_EQ(menu->videoBonus, menu->offeredVideoBonus);
}

TEST_F(GameApplicationTest, BackgroundStopsFramesAndMusicForegroundResumes) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    int heard = 0;
    engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
        game_events::kEnterBackground, [&heard](engine::EventCustom&) { ++heard; });
    // Forgets the calls recorded during the launch, so the counts below cover only the move to the
    // background and back.
    audio->clear();
    app.applicationDidEnterBackground();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio->count("pauseMusic"), 1u);
    // Taken after the stop, so ten host frames that leave this total unchanged prove that the
    // director skips them.
    uint64_t frames = engine::Director::getInstance().getTotalFrames();
    host->runFrames(10);
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio->count("resumeMusic"), 1u);
    // Still the front page: coming back resumes the menu where it was.
    EXPECT_EQ(runningMenu()->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
}

TEST_F(GameApplicationTest, TheBattleReturnsToAMenuAtThePlanetItNames) {
    // The stored planet is 5 and the one asked for is 3, so the 3 found below cannot have come
    // from the store.
    store().setInt(keys::DataCurrentPlanet, 5);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Ptr<engine::Scene> back = MenuExit::createMenuScene(PLANET_3);
    ASSERT_TRUE(back);
    // This scene is never made the running one, so runningMenu cannot be used and the menu is
    // taken from the returned scene directly.
    auto* returned = dynamic_cast<MenuScene*>(back->getChildren().front().get());
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    EXPECT_EQ(kNextPlanetId, PLANET_3);
}

// A default folder that cannot hold the store (here a file stands where it should be): the game
// plays from memory and the player is told once that progress will not be kept; a store that
// cannot save later (a full disk) is reported the same way.
TEST_F(GameApplicationTest, AnUnusableStoreIsShownOnceOverTheRunningScene) {
    { std::ofstream(dir.file("blocked")) << "a file"; }
    // Drops the current settings instance before the default path changes, so that the next use
    // opens the blocked path.
    engine::Settings::resetInstance();
    // The path runs through a regular file, so no folder can be created there and the store cannot
    // be opened.
    engine::Settings::setDefaultPath(dir.file("blocked/settings.db"));
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    host->runFrames(2);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByTag(SavedNotice::kTag), nullptr);
    EXPECT_EQ(store().getInt(keys::DataRunCount), 1) << "the run still counts in memory";
    // The notice is taken away by hand. If it were put up again on a later frame, the two frames
    // below would bring it back.
    running->removeChildByTag(SavedNotice::kTag);
    host->runFrames(2);
    EXPECT_EQ(running->getChildByTag(SavedNotice::kTag), nullptr) << "told once only";
}

// A store found emptied at start comes back from its last good copy, and the player is told once,
// in the stored language, what was restored.
TEST_F(GameApplicationTest, ARestoredStoreIsToldOnceInThePlayersLanguage) {
    const std::string path = dir.file("restored/settings.db");
    engine::Settings::resetInstance();
    {
        auto kept = engine::Settings::open(path);
        kept->setBool(keys::UserDataEverSaved, true);
        kept->setInt(keys::DataLanguage, LANG_KOREAN);
        kept->setInt(keys::DataTotalCoinCount, 321);
    } // closed: the copy is taken
    // Cuts the closed file to zero bytes, so whatever is read after the launch has to come from
    // the copy.
    std::filesystem::resize_file(path, 0);
    engine::Settings::setDefaultPath(path);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    host->runFrames(2);
    EXPECT_EQ(store().getInt(keys::DataTotalCoinCount), 321);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    engine::Node* notice = running->getChildByTag(SavedNotice::kTag);
    ASSERT_NE(notice, nullptr);
    // The bar after each label keeps a match from running across two labels.
    std::string shown;
    for (const auto& child : notice->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) shown += label->getString() + "|";
    // Korean text shows that the language came back too, and that it was restored before the
    // notice was written.
    EXPECT_NE(shown.find("사본에서 진행 상황을 복구했습니다"), std::string::npos) << shown;
    running->removeChildByTag(SavedNotice::kTag);
    host->runFrames(2);
    EXPECT_EQ(running->getChildByTag(SavedNotice::kTag), nullptr) << "told once only";
    engine::Director::getInstance().setDeviceLanguage(engine::LanguageType::English);
}
