// The desktop's stand-ins for the host's screens, over a real menu: leaderboards, the sponsor
// countdown and the "saved" notice. Pictures of the first two go to $QF_PLATFORM_SHOTS (or the
// test's temp directory) as leaderboard.png and sponsor.png.

#include "menu/MenuFixture.h"

#include "app/GameApplication.h"
#include "engine/core/EventDispatcher.h"
#include "engine/host/TextPrompt.h"
#include "platform/DesktopOverlays.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/OverlayText.h"
#include "platform/SavedNotice.h"
#include "platform/SponsorCountdown.h"
#include "platform/online/LiveServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// The fixture swaps the base fixture's bridge for a DesktopPlatformBridge with the overlays
// attached, so a tap on the menu or a direct call on `desktop` puts an overlay on the running
// scene as a tagged child. The tests find it by that tag, judge it by its label texts in child
// order, and move time on by running host frames. Two things arrive only when asked for: online
// answers need pollOnline(), and messages for the main thread wait in a queue until drain() hands
// them to the scene's listeners. A test with a live server must drop the client before the server
// goes.
class DesktopOverlaysTest : public MenuFixture {
  protected:
    // The order matters: the base set-up comes first because the bridge is built on its `dir`, and
    // the raw pointer and the overlays are taken while the local unique_ptr still holds the
    // bridge. After the move that local is null, and only the member `desktop` reaches the bridge.
    void SetUp() override {
        MenuFixture::SetUp();
        // The message queue is static, not part of the fixture, so anything left in it would be
        // counted by this test's own drain() checks.
        drain();
        auto desktop = std::make_unique<DesktopPlatformBridge>(dir.path());
        this->desktop = desktop.get();
        DesktopOverlays::attach(*desktop);
        PlatformBridge::setInstance(std::move(desktop));
        bridge = nullptr; // the fixture's recording bridge is gone
    }
    void TearDown() override {
        drain();
        MenuFixture::TearDown();
    }

    /// Delivers the queued host messages as the application's pump does; returns their names.
    std::vector<std::string> drain() {
        std::vector<std::string> names;
        // Each name is recorded even when no scene is running, but it is dispatched only when
        // there is one. A check on drain() therefore also has an effect: the listeners have run by
        // the time the list is compared.
        PlatformBridge::drainMainThreadMessages([&names](const std::string& name) {
            names.push_back(name);
            if (engine::Director::getInstance().getRunningScene())
                engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name);
        });
        return names;
    }

    // Looks only among the scene's direct children and gives null when there is no scene, so a
    // null result can stand for "the overlay is closed".
    engine::Node* overlayTagged(int tag) { return scene ? scene->getChildByTag(tag) : nullptr; }

    /// Every label text under `node`, in child order, depth first.
    static void collectTexts(engine::Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) collectTexts(child, out);
    }
    // A null node gives an empty list, which lets the polling loops ask for texts without first
    // checking that the overlay is there.
    std::vector<std::string> textsOf(engine::Node* node) {
        std::vector<std::string> out;
        if (node) collectTexts(node, out);
        return out;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Without a renderer the picture is skipped and the test goes on, so no test depends on
    // drawing. The renderer is taken off the director again afterwards. No frame is run here,
    // which matters to tests that count frames.
    void screenshot(const std::string& name) {
        if (!host->enableRendering()) return;
        const char* wanted = std::getenv("QF_PLATFORM_SHOTS");
        std::string file = (wanted != nullptr ? std::string(wanted) : dir.path()) + "/" + name;
        EXPECT_TRUE(host->saveScreenshot(file)) << file;
        engine::Director::getInstance().setRenderer(nullptr);
    }

    /// Taps just inside the right-aligned overlay label reading `text` (the overlay's buttons).
    void tapLabel(const std::string& text) {
        // The overlay must be open, as its children are read without a null check. The search does
        // not stop at the first match, so of several labels with the same text the last child is
        // tapped.
        engine::Node* found = nullptr;
        for (engine::Node* child : overlayTagged(LeaderboardOverlay::kTag)->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == text) found = label;
        }
        ASSERT_NE(found, nullptr) << text;
        // A right-aligned label ends at its position, so the tap goes 10 units left of it: a label
        // at x 300 is tapped at 290.
        host->tap({found->getPosition().x - 10.0f, found->getPosition().y});
    }

    // Not owned: PlatformBridge holds the bridge from SetUp on, so this is good only while that
    // instance stays in place.
    DesktopPlatformBridge* desktop = nullptr;
};

} // namespace

TEST_F(DesktopOverlaysTest, RankButtonShowsBothBoardsWithTheirStoredBestScores) {
    // The second 4 does not beat the best (9), so like an online board it adds no row.
    for (int planet : {2, 4, 9, 4}) desktop->submitScore(PlatformBridge::kConquestBoard, planet);
    // The lower score goes in first, so the expected 1200 before 350 shows that rows are sorted
    // and not just listed as they came.
    desktop->submitScore(PlatformBridge::kInfinityBoard, 350);
    desktop->submitScore(PlatformBridge::kInfinityBoard, 1200);
    ASSERT_TRUE(open());
    runFor(1.0f);
    tapTag(MenuScene::TAG_RANK);

    engine::Node* overlay = overlayTagged(LeaderboardOverlay::kTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_GE(overlay->getLocalZOrder(), ModalOverlay::kZOrder);
    std::vector<std::string> texts = textsOf(overlay);
    // The date comes from a stored row's own time through the overlay's formatter, so the expected
    // text needs no fixed date. Index 0 exists because two infinity scores were submitted above.
    const std::string today =
        LeaderboardOverlay::dateText(desktop->scores().top(PlatformBridge::kInfinityBoard, 1)[0].time);
    // Title, then each board's name and its rows best first: rank, score, date.
    const std::vector<std::string> expected = {
        "Leaderboards", "Planets Conquered", "1.", "9",    today, "2.", "4",   today, "3.",           "2",
        today,          "Infinity Mode",     "1.", "1200", today, "2.", "350", today, "Tap to close",
    };
    EXPECT_EQ(texts, expected);
    // Five dated rows: 9, 4 and 2 on the conquest board, 1200 and 350 on the infinity board.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), today), 5);
    screenshot("leaderboard.png");
}

TEST_F(DesktopOverlaysTest, EmptyBoardsSayNoScoresInTheStoredLanguage) {
    ASSERT_TRUE(open());
    // The language changes after the menu has opened, so the overlay has to read it from the store
    // when it is shown.
    store().setInt(keys::DataLanguage, LANG_KOREAN);
    desktop->showLeaderboards();
    std::vector<std::string> texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
    EXPECT_EQ(texts.front(), "리더보드");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), OverlayText::get(OVERLAY_NO_SCORES, LANG_KOREAN)), 2);
    EXPECT_TRUE(contains(texts, "정복한 행성"));
}

TEST_F(DesktopOverlaysTest, OnlineBoardsStandBesideTheLocalOnesAndSayWhenTheServiceIsAway) {
    // A service address on this machine where nothing listens: the online column waits, then says so.
    OnlineService::Options options;
    options.server = "http://127.0.0.1:9"; // the discard port; nothing serves HTTP there
    options.dataDirectory = dir.path();
    std::string error;
    desktop->setOnline(OnlineService::start(options, error));
    // Starting the client succeeds with no server there; the failure comes later, through
    // pollOnline().
    ASSERT_NE(desktop->online(), nullptr) << error;
    desktop->submitScore(PlatformBridge::kConquestBoard, 3);
    ASSERT_TRUE(open());
    desktop->showLeaderboards();
    std::vector<std::string> texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
    EXPECT_TRUE(contains(texts, "Daily Challenge"));
    // Each board's online column, and the day's challenge beside the daily board.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Loading"), 4);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "This device"), 2) << "the daily board is online only";
    // The local score is on show while the online columns are still waiting.
    EXPECT_TRUE(contains(texts, "3"));
    // Waits at least 10 ms a round for up to 1000 rounds, about ten seconds, and stops at the
    // first "Offline". The texts are collected afresh after each poll because an answer changes
    // the labels.
    for (int i = 0; i < 1000 && !contains(texts, "Offline"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
        texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
    }
    // The four places need not fail in the same poll, so the rest get up to about three more
    // seconds. Three online columns and the day's entry make the 4.
    for (int i = 0; i < 300 && std::count(texts.begin(), texts.end(), "Offline") < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
        texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Offline"), 4);
    screenshot("leaderboard-offline.png");
    // Answers arriving after the overlay closed do not open it again.
    static_cast<LeaderboardOverlay*>(overlayTagged(LeaderboardOverlay::kTag))->close();
    // Opened and closed with no poll in between, so this opening's answers can only be delivered
    // once its overlay has gone.
    desktop->showLeaderboards();
    static_cast<LeaderboardOverlay*>(overlayTagged(LeaderboardOverlay::kTag))->close();
    // A hundred polls 10 ms apart give late answers about a second to arrive.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
    }
    EXPECT_EQ(overlayTagged(LeaderboardOverlay::kTag), nullptr);
}

TEST_F(DesktopOverlaysTest, AVerifiedRunShowsOnTheOnlineBoardAndItsWatchButtonFetchesItsReplay) {
    // The other player gets a data directory apart from `dir`, so the two clients do not share
    // one. Both directories are declared before the server and so outlive it.
    TempDirectory serverDir, pilotDir;
    LiveServer server("sqlite:" + serverDir.file("boards.db"), serverDir.file("server.log"));
    ASSERT_NE(server.url(), "");
    // A verified planet-1 clear by another player, sent by the game's own command line.
    std::string command = std::string(QF_QUILLFIRE_EXE) +
                          " --headless --autopilot --planet 1 --seed 3 --server " + server.url() +
                          " --name \"Rival 9\" --data-dir " + pilotDir.path() + " >/dev/null 2>&1";
    // std::system returns only when the command has ended, so the rival's game is over before this
    // client starts.
    ASSERT_EQ(std::system(command.c_str()), 0);
    OnlineService::Options options;
    options.server = server.url();
    options.dataDirectory = dir.path();
    std::string error;
    desktop->setOnline(OnlineService::start(options, error));
    ASSERT_NE(desktop->online(), nullptr) << error;
    std::string watched;
    int64_t watchedRun = 0;
    // The replay is read whole inside the callback. A non-empty `watched` is what the loop below
    // waits for.
    desktop->onWatchReplay = [&](int64_t run, const std::string& path, const std::string&) {
        watchedRun = run;
        std::ifstream in(path, std::ios::binary);
        watched.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(open());
    desktop->showLeaderboards();
    std::vector<std::string> texts;
    for (int i = 0; i < 1000 && !contains(texts, "Rival 9"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
        texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
    }
    ASSERT_TRUE(contains(texts, "Rival 9")) << "the conquest board's verified run never showed";
    screenshot("leaderboard-online.png");
    tapLabel("Watch");
    for (int i = 0; i < 1000 && watched.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
    }
    EXPECT_GT(watchedRun, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the data begins
    // with this word; anything else gives npos.
    EXPECT_EQ(watched.rfind("QFREPLAY", 0), 0u) << watched.substr(0, 40);
    EXPECT_NE(overlayTagged(LeaderboardOverlay::kTag), nullptr) << "watching keeps the boards open";

    // The name button opens the host's text prompt; a taken name is refused in words, a free one held.
    int prompts = 0;
    // The first callback only counts openings and the second does nothing, so no real text input
    // is needed and the test types through TextPrompt itself.
    engine::TextPrompt::setBackend({[&](const engine::TextPrompt::Request&) { ++prompts; }, [] {}});
    // An ASSERT in this lambda leaves only the lambda, not the test.
    auto rename = [&](const std::string& name, const std::string& expected) {
        tapLabel("Change name");
        ASSERT_TRUE(engine::TextPrompt::active());
        while (!engine::TextPrompt::text().empty()) engine::TextPrompt::erase();
        engine::TextPrompt::type(name);
        // While typing, the overlay shows the text so far with a cursor mark, such as "Rival 9_".
        EXPECT_TRUE(contains(textsOf(overlayTagged(LeaderboardOverlay::kTag)), name + "_"));
        engine::TextPrompt::finish(true);
        // contains() compares whole labels, so the "Rival 9" already on the board does not pass
        // for the refusal sentence, and the loop really waits for the server's answer.
        for (int i = 0; i < 1000 && !contains(texts, expected); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            desktop->pollOnline();
            texts = textsOf(overlayTagged(LeaderboardOverlay::kTag));
        }
        EXPECT_TRUE(contains(texts, expected)) << name;
    };
    // Taken because the command-line run above played under this name on the same server.
    rename("Rival 9", "the name \"Rival 9\" is taken");
    rename("Ace 민수", "Ace 민수");
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(desktop->online()->name(), "Ace 민수");
    // The backend outlives the test while its first callback refers to the local `prompts`, so it
    // is removed here.
    engine::TextPrompt::setBackend({});
    desktop->setOnline(nullptr); // the client goes before its server, not waiting on a dead one
}

TEST_F(DesktopOverlaysTest, EveryOverlayWordHasItsGlyphsInItsFont) {
    const std::pair<int, const char*> fonts[] = {{LANG_ENGLISH, "04b.ttf"}, {LANG_KOREAN, "hanna.ttf"}};
    for (const auto& [language, font] : fonts) {
        for (int word = 0; word < OVERLAY_WORD_COUNT; ++word) {
            std::string text = OverlayText::get(_overlayword(word), language);
            ASSERT_FALSE(text.empty()) << word;
            EXPECT_EQ(engine::Label::countMissingGlyphs(font, text), 0) << text;
        }
    }
    // Digits, signs and these two names are not looked up in the word table, so the loop above
    // does not cover them.
    EXPECT_EQ(engine::Label::countMissingGlyphs("04b.ttf", "0123456789.-" + std::string("AdColony Unity")),
              0);
    // The count is one past the last word, and asking for it must give an empty string.
    EXPECT_EQ(OverlayText::get(OVERLAY_WORD_COUNT), "");
}

TEST_F(DesktopOverlaysTest, TapOrBackKeyClosesAndNeitherReachesTheMenu) {
    ASSERT_TRUE(open());
    runFor(1.0f);
    tapTag(MenuScene::TAG_RANK);
    ASSERT_NE(overlayTagged(LeaderboardOverlay::kTag), nullptr) << "the opening tap's end must not close it";

    // A tap on the conquest button under the overlay closes the overlay and nothing else.
    tapTag(MenuScene::TAG_CONQUEST_BUTTON);
    EXPECT_EQ(overlayTagged(LeaderboardOverlay::kTag), nullptr);
    // A page change takes time, so a tap that leaked through to the menu would show only after
    // this second.
    runFor(1.0f);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);

    // The back key closes it too; the menu would have ended the program.
    tapTag(MenuScene::TAG_RANK);
    ASSERT_NE(overlayTagged(LeaderboardOverlay::kTag), nullptr);
    host->keyReleased(int(engine::KeyCode::Back));
    EXPECT_EQ(overlayTagged(LeaderboardOverlay::kTag), nullptr);
    // One more frame, so that an end of the program asked for by the key would have taken effect
    // before the scene is checked.
    host->runFrames(1);
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);

    // Once closed, input reaches the menu again.
    tapTag(MenuScene::TAG_CONQUEST_BUTTON);
    runFor(1.0f);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
}

TEST_F(DesktopOverlaysTest, LeavingTheSceneTakesTheOverlayAndItsListenersAlong) {
    ASSERT_TRUE(open());
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // Counted after the menu has opened, so its own listeners are part of the baseline.
    size_t before = dispatcher.getListenerCount();
    desktop->showLeaderboards();
    desktop->showLeaderboards(); // a second request replaces the first overlay
    // Two more and not four: the replaced overlay took its listeners with it.
    EXPECT_EQ(dispatcher.getListenerCount(), before + 2);
    // Removed through the parent and not by close(), so the listeners must go with the node
    // itself.
    scene->removeChildByTag(LeaderboardOverlay::kTag);
    EXPECT_EQ(dispatcher.getListenerCount(), before);
}

TEST_F(DesktopOverlaysTest, SponsorCountdownPaysTheVideoBonusOnlyAfterItsCountdown) {
    store().setInt(keys::DataCurrentPlanet, 3);
    store().setInt(keys::DataCoinCount, 100000);
    ASSERT_TRUE(open());
    toShipPage(2);
    ASSERT_NE(menu->offeredVideoBonus, BONUS_NONE);
    ASSERT_NE(menu->getChildByTag(MenuScene::TAG_VIDEO_BONUS), nullptr);
    host->tap(centreOf(MenuScene::TAG_VIDEO_BONUS));
    const uint64_t start = host->getFrameCount();
    // Targets count from `start`, not from the last call, so frames used by a tap in between are
    // not added on top. The subtraction is unsigned: a target already passed would wrap to a huge
    // count, so targets must rise.
    auto runUntilFrame = [&](uint64_t frame) { host->runFrames(start + frame - host->getFrameCount()); };

    auto* countdown = dynamic_cast<SponsorCountdown*>(overlayTagged(SponsorCountdown::kTag));
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(contains(textsOf(countdown), "Sponsor message"));
    EXPECT_EQ(countdown->secondsLeft(), SponsorCountdown::kSeconds);
    runUntilFrame(30);
    screenshot("sponsor.png");

    // Touches during the countdown reach nothing below: the coin bonus stays unbought.
    _bonustype coinBefore = menu->coinBonus;
    host->tap(centreOf(MenuScene::TAG_COIN_BONUS));
    EXPECT_EQ(menu->coinBonus, coinBefore);

    const uint64_t countdownFrames = SponsorCountdown::kSeconds * 60;
    runUntilFrame(60);
    EXPECT_EQ(countdown->secondsLeft(), SponsorCountdown::kSeconds - 1);
    // With one frame, 1/60 s, still to go, secondsLeft() reads 1: it rounds up and does not show 0
    // while the overlay is open.
    runUntilFrame(countdownFrames - 1);
    EXPECT_EQ(overlayTagged(SponsorCountdown::kTag), countdown) << "still counting one frame before the end";
    EXPECT_EQ(countdown->secondsLeft(), 1);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(menu->videoBonus, BONUS_NONE);

    // The last frame removes the overlay, so `countdown` must not be used from here on.
    host->runFrames(1);
    EXPECT_EQ(overlayTagged(SponsorCountdown::kTag), nullptr);
    EXPECT_EQ(menu->videoBonus, BONUS_NONE) << "the report waits for the main-thread drain";
    // This call delivers the message as well as listing it, and the menu grants the bonus on
    // hearing it.
    EXPECT_EQ(drain(), std::vector<std::string>{"adwatchevent"});
    EXPECT_EQ(menu->videoBonus, menu->offeredVideoBonus);
}

TEST_F(DesktopOverlaysTest, NoVideoHidesTheButtonAndAskingAnywayPostsNothing) {
    desktop->setVideoAvailable(false);
    store().setInt(keys::DataCurrentPlanet, 3);
    ASSERT_TRUE(open());
    toShipPage(2);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    engine::Node* button = menu->getChildByTag(MenuScene::TAG_VIDEO_BONUS);
    // Either form will do here, no button at all or a hidden one.
    EXPECT_TRUE(button == nullptr || !button->isVisible());
    desktop->showAdColonyVideo(false, false);
    EXPECT_EQ(overlayTagged(SponsorCountdown::kTag), nullptr);
    // Runs five frames past a full countdown, so one that had started unseen would have posted its
    // report by now.
    host->runFrames(SponsorCountdown::kSeconds * 60 + 5);
    EXPECT_TRUE(drain().empty());
}

TEST_F(DesktopOverlaysTest, SecondVideoWhileOneCountsIsRefused) {
    ASSERT_TRUE(open());
    desktop->showUnityAd();
    desktop->showAdColonyVideo(false, false);
    host->runFrames(SponsorCountdown::kSeconds * 60 + 2);
    // One report for two requests; a second countdown would have added another.
    EXPECT_EQ(drain(), std::vector<std::string>{"adwatchevent"});
}

TEST_F(DesktopOverlaysTest, SavedNoticeShowsThePathThenFadesAway) {
    ASSERT_TRUE(open());
    const std::string path = dir.file("screen0.png");
    desktop->tweet("#quillfire", "", path);
    engine::Node* notice = overlayTagged(SavedNotice::kTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textsOf(notice), (std::vector<std::string>{path, "Saved"}));
    runFor(SavedNotice::kShowSeconds);
    EXPECT_EQ(overlayTagged(SavedNotice::kTag), notice);
    EXPECT_EQ(notice->getOpacity(), 255);
    // A quarter of a second at 60 frames a second: enough for the fade to have begun.
    host->runFrames(15);
    EXPECT_LT(notice->getOpacity(), 255);
    // The full fade time on top of those 15 frames goes past the end, and the two frames after it
    // leave room for the removal.
    runFor(SavedNotice::kFadeSeconds);
    host->runFrames(2);
    EXPECT_EQ(overlayTagged(SavedNotice::kTag), nullptr);

    // The notice takes no input: a tap right after a share reaches the menu.
    desktop->shareFacebook("", "", "#quillfire", "", path);
    tapTag(MenuScene::TAG_CONQUEST_BUTTON);
    runFor(1.0f);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
}

// Runs the same checks with the game's own application object in charge. SetUp has already
// attached the overlays, so launch() clears the three hooks first; an overlay that opens
// afterwards proves that the application attached it.
class DesktopApplicationTest : public DesktopOverlaysTest {
  protected:
    /// Launches the game's application object over the desktop bridge, its hooks cleared first.
    void launch(GameApplication& app) {
        desktop->onShowLeaderboard = nullptr;
        desktop->onPlayVideo = nullptr;
        desktop->onShareSaved = nullptr;
        store().setInt(keys::DataCurrentPlanet, 3);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // The application makes its own scene, so `scene` and `menu` are pointed at it here; the
        // inherited helpers work on these two. The menu has to be the scene's first child.
        scene = engine::Ptr<engine::Scene>(engine::Director::getInstance().getRunningScene());
        menu = engine::dynamicPtrCast<MenuScene>(scene->getChildren().front());
        ASSERT_NE(menu, nullptr);
    }
};

TEST_F(DesktopApplicationTest, NoVideoReachesTheBridgeAndTheShipPageOffersNone) {
    GameApplication app;
    // Set on the application before launch, not on the bridge, so the checks below show that
    // launching passes it on.
    app.setVideoAvailable(false);
    launch(app);
    EXPECT_FALSE(desktop->canShowUnityAd());
    EXPECT_FALSE(desktop->isAdColonyVideoReady());
    toShipPage(2);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_VIDEO_BONUS), nullptr);
}

TEST_F(DesktopApplicationTest, OverlaysAreAttachedAndThePumpDeliversTheCountdownsReport) {
    GameApplication app;
    launch(app);
    desktop->showLeaderboards();
    EXPECT_NE(overlayTagged(LeaderboardOverlay::kTag), nullptr);
    host->keyReleased(int(engine::KeyCode::Back));
    EXPECT_EQ(overlayTagged(LeaderboardOverlay::kTag), nullptr);

    toShipPage(2);
    ASSERT_NE(menu->offeredVideoBonus, BONUS_NONE);
    tapTag(MenuScene::TAG_VIDEO_BONUS);
    ASSERT_NE(overlayTagged(SponsorCountdown::kTag), nullptr);
    // One frame past the countdown and no call to drain(), so the bonus can only have come through
    // the application's pump.
    host->runFrames(SponsorCountdown::kSeconds * 60 + 1);
    EXPECT_EQ(menu->videoBonus, menu->offeredVideoBonus) << "delivered by the application's own pump";
}
