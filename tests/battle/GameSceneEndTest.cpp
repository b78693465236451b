// The end of a run: statistics, leaderboards, analytics, banner, panels, the rate prompt and the
// taps that leave for the menu.

#include "BattleFixture.h"

#include "common/GameEvents.h"
#include "engine/storage/SqliteSettings.h"
#include "menu/MenuScene.h"
#include "progress/BadgeManager.h"

#include <algorithm>
#include <ostream>

using namespace engine;
using Call = RecordingPlatformBridge::Call;

namespace {

// Compares whole label texts, so "Planet 5" would not match "Planet 5 conquered!".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A test plays a few frames, ends the run with an event and checks what was stored, sent and
// shown. The event is handled inside the dispatch call, so results can be read without running a
// frame; only the panel's arrival and the ship's flight need time.
class EndTest : public BattleFixture {
  protected:
    // Sets the counts the expectations build on: 12 coins and 30 kills, worth 90 points in
    // infinity mode. They are set after the first frames and just before the end, so play has no
    // time to change them.
    void run(_planetid planet) {
        startBattle(planet);
        frames(5);
        StageManager::getInstance()->coinCount = 12;
        StageManager::getInstance()->killCount = 30;
        // Drops the calls made while the battle started, so the tests see only what the end of the
        // run sends.
        bridge->clear();
    }
    void gameOver(_planetid planet) {
        run(planet);
        dispatch(game_events::kGameOver);
    }
    void stageClear(_planetid planet) {
        run(planet);
        dispatch(game_events::kStageClear);
    }
    // Long enough for the panel to finish sliding in; one second is not, as the test of early taps
    // relies on.
    void waitForPanel() { runFor(3.0f); }
    // Finds the call with exactly these arguments anywhere in the record; its order and other
    // calls do not matter.
    bool sent(const Call& call) {
        return std::find(bridge->calls().begin(), bridge->calls().end(), call) != bridge->calls().end();
    }
};

} // namespace

TEST_F(EndTest, GameOverStoresTheRunBeforeThePanelArrives) {
    gameOver(PLANET_3);
    // The intermediate state: everything below is checked while the panel is still on its way.
    EXPECT_EQ(layer->state, GAME_STATE_GAME_OVERING);
    EXPECT_EQ(storedInt(keys::DataKillCount), 30);
    EXPECT_EQ(storedInt(keys::DataTotalCoinCount), 12);
    // The store is fresh, so the total and the current coins both equal this run's 12.
    EXPECT_EQ(storedInt(keys::DataCoinCount), 12);
    EXPECT_EQ(storedInt(keys::DataDeathCount), 1);
    EXPECT_FALSE(Player::getInstance()->isVisible());
    // The whole record is compared, so an extra call or a different order fails too.
    EXPECT_EQ(bridge->calls(),
              (std::vector<Call>{{"sendEvent", {"Game Over", "Planet - 3", "", "0"}},
                                 {"sendEvent", {"Play Result", "Conquest Mode Game Over", "", "3"}},
                                 {"showBanner", {"0"}}}));
}

TEST_F(EndTest, GameOverOnTheFirstPlanetShowsNoBanner) {
    gameOver(PLANET_1);
    EXPECT_EQ(bridge->count("showBanner"), 0);
}

TEST_F(EndTest, GameOverPanelTexts) {
    gameOver(PLANET_3);
    // The labels exist as soon as the event is handled, so their texts can be read before the
    // panel has arrived.
    std::vector<std::string> texts = layerTexts();
    EXPECT_TRUE(contains(texts, "Failed"));
    EXPECT_TRUE(contains(texts, "Planet 3"));
    EXPECT_TRUE(contains(texts, "12 Coin Acquired"));
    EXPECT_TRUE(contains(texts, "Menu"));
    EXPECT_TRUE(contains(texts, "Select Planet"));
}

TEST_F(EndTest, InfinityGameOverIsScored) {
    gameOver(PLANET_INFINITY);
    // 12 coins at 5 points plus 30 kills make 90, the same number the label shows and the
    // leaderboard gets.
    EXPECT_EQ(layer->getEndlessModeScore(), 90u);
    std::vector<std::string> texts = layerTexts();
    EXPECT_TRUE(contains(texts, "Infinity Mode"));
    EXPECT_TRUE(contains(texts, "Score : 90"));
    EXPECT_TRUE(contains(texts, "Try Again"));
    // Unlike a conquest run, which sends two events, an infinity run sends none.
    EXPECT_EQ(bridge->count("sendEvent"), 0);
    EXPECT_TRUE(sent({"submitScore", {PlatformBridge::kInfinityBoard, "90"}}));
    EXPECT_TRUE(sent({"showBanner", {"0"}}));
    EXPECT_NEAR(engine::Settings::getInstance().getFloat(keys::DataEndlessTime), layer->elapsedTime, 1e-4f);
}

TEST_F(EndTest, ConquestRunHasNoEndlessScore) {
    run(PLANET_3);
    // The counts are the same ones that give 90 in infinity mode, so the zero comes from the mode.
    EXPECT_EQ(layer->getEndlessModeScore(), 0u);
}

TEST_F(EndTest, StageClearStoresUnlocksAndSubmitsBeforeThePanel) {
    stageClear(PLANET_1);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEARING);
    // Progress starts at 0 in the fresh store, and clearing planet 1 raises it to 1.
    EXPECT_EQ(storedInt(keys::DataCurrentPlanet), 1);
    EXPECT_EQ(storedInt(keys::DataKillCount), 30);
    EXPECT_EQ(storedInt(keys::DataCoinCount), 12);
    EXPECT_EQ(storedInt(keys::DataDeathCount), 0);
    EXPECT_TRUE(sent({"sendEvent", {"Stage Clear", "Planet - 1", "", "0"}}));
    EXPECT_TRUE(sent({"sendEvent", {"Play Result", "Conquest Mode Stage Clear", "", "1"}}));
    EXPECT_TRUE(sent({"submitScore", {PlatformBridge::kConquestBoard, "1"}}));
    EXPECT_EQ(bridge->count("showBanner"), 0);
    // Nothing was fired: the planet counts as conquered in peace.
    EXPECT_TRUE(engine::Settings::getInstance().getBool(keys::DataPeaceMaker1));
    std::vector<std::string> texts = layerTexts();
    EXPECT_TRUE(contains(texts, "Planet 1 conquered!"));
}

// Coins, total coins, kills, the planet, peace-maker and badge flags of one end of run go to disk in
// one transaction: a crash keeps all or none, and the frame pays for one flush.
TEST_F(EndTest, AStageClearCommitsItsStatisticsAsOne) {
    run(PLANET_1);
    // The cast to a reference throws if the store is of another kind, so the test cannot pass
    // without counting real commits.
    auto& store = dynamic_cast<engine::SqliteSettings&>(engine::Settings::getInstance());
    // Writes still pending from the start of the battle are committed now, so they do not add to
    // the count taken next.
    store.flush();
    size_t before = store.commitCount();
    dispatch(game_events::kStageClear);
    // Exactly one more: no new commit would mean the statistics are still pending, two would mean
    // they were split.
    EXPECT_EQ(store.commitCount(), before + 1);
    EXPECT_EQ(storedInt(keys::DataKillCount), 30);
    EXPECT_TRUE(store.getBool(keys::BadgeBeginner));
}

TEST_F(EndTest, AGameOverCommitsItsStatisticsAsOne) {
    // An infinity run also stores its time, so this write has to join the same commit.
    run(PLANET_INFINITY);
    auto& store = dynamic_cast<engine::SqliteSettings&>(engine::Settings::getInstance());
    store.flush();
    size_t before = store.commitCount();
    dispatch(game_events::kGameOver);
    EXPECT_EQ(store.commitCount(), before + 1);
    EXPECT_EQ(storedInt(keys::DataDeathCount), 1);
}

TEST_F(EndTest, ShipFliesOffAfterAClear) {
    stageClear(PLANET_2);
    // Read before any frame runs, so it is the height from which the flight starts; the target is
    // one and a half screens above it, wherever the ship stood.
    float y = Player::getInstance()->getPositionY();
    runFor(2.5f);
    EXPECT_NEAR(Player::getInstance()->getPositionY(), y + visible().height * 1.5f, 1.0f);
}

TEST_F(EndTest, ClearingAPlanetAgainUnlocksNothing) {
    // Set before the battle starts. Progress keeps the higher value, 5, while the leaderboard
    // still gets the planet just cleared, 3.
    engine::Settings::getInstance().setInt(keys::DataCurrentPlanet, 5);
    stageClear(PLANET_3);
    EXPECT_EQ(storedInt(keys::DataCurrentPlanet), 5);
    EXPECT_TRUE(sent({"submitScore", {PlatformBridge::kConquestBoard, "3"}}));
}

TEST_F(EndTest, LastPlanetSubmitsSixteenAndItsRightButtonIsDead) {
    stageClear(PLANET_16);
    EXPECT_TRUE(sent({"submitScore", {PlatformBridge::kConquestBoard, "16"}}));
    waitForPanel();
    ASSERT_EQ(layer->state, GAME_STATE_STAGE_CLEAR);
    // On other planets this spot leads to the next planet. After the sixteenth the tap must
    // neither leave nor change the state, so the panel stays up.
    host->tap(Vec2(visible().width * 0.75f, visible().height * 0.2f));
    EXPECT_TRUE(menuPlanets.empty());
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEAR);
}

namespace {

// One tap on a finished end panel. The menu planet and the sound are compared only when the tap
// leaves, so the other rows carry fillers.
struct TapCase {
    bool gameOver;
    _planetid planet;
    float x, y; ///< fractions of the screen
    bool leaves;
    _planetid menu;
    const char* sound;
};

// GoogleTest finds this printer by the argument's type, so it has to stay in the same namespace as
// TapCase; without it a failing case is shown as raw bytes.
void PrintTo(const TapCase& c, std::ostream* out) {
    *out << (c.gameOver ? "game over " : "clear ") << c.planet << " at " << c.x << "," << c.y;
}

class EndTapTest : public EndTest, public ::testing::WithParamInterface<TapCase> {};

} // namespace

TEST_P(EndTapTest, LeavesByStateAndHalf) {
    const TapCase& c = GetParam();
    if (c.gameOver)
        gameOver(c.planet);
    else
        stageClear(c.planet);
    waitForPanel();
    // Cleared after the panel has arrived, so the single sound counted below belongs to the tap.
    audio->clear();
    host->tap(Vec2(visible().width * c.x, visible().height * c.y));
    EXPECT_EQ(!menuPlanets.empty(), c.leaves);
    // The remaining checks describe a finished exit and do not hold for a tap that stays.
    if (!c.leaves) return;
    EXPECT_EQ(menuPlanets.back(), c.menu);
    EXPECT_EQ(audio->count("playEffect", c.sound), 1u);
    EXPECT_EQ(Player::getInstance(), nullptr);
    // The fixture still holds a reference, so the layer can be examined after it has left its
    // scene.
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(bridge->count("hideBanner"), 1);
    // The layer is still alive through that same reference, so the exit itself must remove the
    // listeners; waiting for the destructor would leave them registered.
    EXPECT_EQ(Director::getInstance().getEventDispatcher().getListenerCount(), 0u);
    // Game over fades out over half a second; a clear leaves at once.
    frames(1);
    EXPECT_EQ(Director::getInstance().isInTransition(), c.gameOver);
}

// Taps at a height of 0.2 reach the buttons, those at 0.7 do not. The left half goes to the menu
// with no planet chosen. The right half repeats the planet after a game over and moves on after a
// clear, from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    Taps, EndTapTest,
    ::testing::Values(TapCase{true, PLANET_3, 0.75f, 0.2f, true, PLANET_3, "menu_tap.wav"},
                      TapCase{true, PLANET_3, 0.25f, 0.2f, true, PLANET_NONE, "menu_back.wav"},
                      TapCase{true, PLANET_INFINITY, 0.75f, 0.2f, true, PLANET_INFINITY, "menu_tap.wav"},
                      TapCase{true, PLANET_3, 0.75f, 0.7f, false, PLANET_NONE, ""},
                      TapCase{false, PLANET_3, 0.75f, 0.2f, true, PLANET_4, "menu_tap.wav"},
                      TapCase{false, PLANET_3, 0.25f, 0.2f, true, PLANET_NONE, "menu_back.wav"},
                      TapCase{false, PLANET_3, 0.25f, 0.7f, false, PLANET_NONE, ""}));

TEST_F(EndTest, TapsWhileThePanelSlidesInDoNothing) {
    gameOver(PLANET_3);
    // One tap on either side, low on the screen: the first right after the end, the second a
    // second into the slide.
    host->tap(Vec2(100, 100));
    runFor(1.0f);
    host->tap(Vec2(1000, 100));
    EXPECT_TRUE(menuPlanets.empty());
    EXPECT_EQ(bridge->count("hideBanner"), 0);
    EXPECT_NE(Player::getInstance(), nullptr);
}

TEST_F(EndTest, AnyTapOnTheGameOverScreenHidesTheBanner) {
    gameOver(PLANET_3);
    waitForPanel();
    // Too high for a button: the banner goes away, but the run does not leave for the menu.
    host->tap(Vec2(visible().width * 0.5f, visible().height * 0.8f));
    EXPECT_EQ(bridge->count("hideBanner"), 1);
    EXPECT_TRUE(menuPlanets.empty());
}

namespace {

// The prompt holds the panel back: the state stays at clearing until an answer, and only then does
// the panel start its slide.
class RateTest : public EndTest {
  protected:
    /// First clear of planet 5: the prompt comes instead of the panel.
    void clearPlanetFive() {
        // Has to be stored first, because stageClear both starts the battle and ends it in one
        // call.
        engine::Settings::getInstance().setInt(keys::DataCurrentPlanet, PLANET_5);
        stageClear(PLANET_5);
    }
    // Worked out at each call from the button's current bounds, so it must be asked for while the
    // prompt exists.
    Vec2 laterButton() { return centreOf(GameScene::TAG_RATE_NO); }
};

} // namespace

TEST_F(RateTest, FirstClearOfPlanetFiveAsksForARatingBeforeThePanel) {
    clearPlanetFive();
    ASSERT_NE(layer->getChildByTag(GameScene::TAG_RATE_TEXT), nullptr);
    ASSERT_NE(layer->getChildByTag(GameScene::TAG_RATE_YES), nullptr);
    ASSERT_NE(layer->getChildByTag(GameScene::TAG_RATE_NO), nullptr);
    EXPECT_TRUE(contains(layerTexts(), "Rate it!"));
    EXPECT_FALSE(contains(layerTexts(), "Planet 5 conquered!"));
    // Longer than a panel needs to arrive, which shows that the state waits for the answer and not
    // for time.
    runFor(5.0f);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEARING);
}

TEST_F(RateTest, YesRatesStoresItAndBringsThePanelOnce) {
    clearPlanetFive();
    runFor(3.0f);
    // Kept in a variable because the second tap has to hit the same spot after the prompt has been
    // answered.
    Vec2 yes = centreOf(GameScene::TAG_RATE_YES);
    host->tap(yes);
    EXPECT_EQ(bridge->count("rateApp"), 1);
    EXPECT_TRUE(engine::Settings::getInstance().getBool(keys::DataAppRated));
    EXPECT_TRUE(contains(layerTexts(), "Planet 5 conquered!"));
    // The answered prompt takes no more taps, so the panel comes only once.
    host->tap(yes);
    EXPECT_EQ(bridge->count("rateApp"), 1);
    std::vector<std::string> texts = layerTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Planet 5 conquered!"), 1);
    // The slide starts with the answer, so the wait is counted again from here.
    runFor(3.0f);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEAR);
}

TEST_F(RateTest, LaterIgnoresTapsUntilMostlyFadedIn) {
    clearPlanetFive();
    // At 3.5 s the button is still too faint to answer; the further 1.5 s below bring it to 5 s,
    // where the same tap counts.
    runFor(3.5f);
    host->tap(laterButton());
    EXPECT_FALSE(contains(layerTexts(), "Planet 5 conquered!"));
    runFor(1.5f);
    audio->clear();
    host->tap(laterButton());
    EXPECT_EQ(audio->count("playEffect", "menu_back.wav"), 1u);
    EXPECT_TRUE(contains(layerTexts(), "Planet 5 conquered!"));
    EXPECT_EQ(bridge->count("rateApp"), 0);
    // The flag stays unset, and it is this flag that keeps the prompt away in the test below.
    EXPECT_FALSE(engine::Settings::getInstance().getBool(keys::DataAppRated));
}

TEST_F(RateTest, RatedPlayersAreNotAskedAgain) {
    setStored(keys::DataAppRated, true);
    clearPlanetFive();
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_RATE_TEXT), nullptr);
    EXPECT_TRUE(contains(layerTexts(), "Planet 5 conquered!"));
}

TEST_F(EndTest, RetryOpensTheRealMenuAtTheSamePlanet) {
    gameOver(PLANET_3);
    waitForPanel();
    // Removes the recording factory that SetUp installed, so the tap opens the real menu; it must
    // happen before the tap. The next test's SetUp installs the recorder again.
    MenuExit::setFactory({});
    host->tap(Vec2(visible().width * 0.75f, visible().height * 0.2f));
    // Outlasts the half-second fade, so the running scene is the menu and no longer the
    // transition.
    runFor(1.0f);
    Scene* running = Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, scene.get());
    EXPECT_EQ(kNextPlanetId, PLANET_3);
    bool hasMenu = false;
    // MenuScene is a node inside the running scene and not the scene itself, so the direct
    // children are searched.
    for (const auto& child : running->getChildren())
        hasMenu = hasMenu || dynamic_cast<MenuScene*>(child.get());
    EXPECT_TRUE(hasMenu);
}
