// The day's challenge in the leaderboard overlay, as a player meets it: the front page's rank button
// opens the boards, the day's planet and ship come from a real server on 127.0.0.1, and its button
// starts that challenge by a tap, by the desktop's keys (walk to it, fire) and by Enter; offline the
// entry says so and starts nothing.

#include "menu/MenuFixture.h"

#include "app/GameApplication.h"
#include "app/desktop/DesktopShell.h"
#include "engine/core/EventDispatcher.h"
#include "platform/DesktopOverlays.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/online/LiveServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class DailyChallengeEntryTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto desktop = std::make_unique<DesktopPlatformBridge>(dir.path());
        this->desktop = desktop.get();
        DesktopOverlays::attach(*desktop);
        PlatformBridge::setInstance(std::move(desktop));
        bridge = nullptr; // the fixture's recording bridge is gone
        this->desktop->setDailyStarter([this](const DailyChallenge& day) { started.push_back(day); });
    }
    void TearDown() override {
        shell.reset();
        MenuFixture::TearDown();
    }

    /// Joins the service at `url` (a fresh player).
    void goOnline(const std::string& url) {
        OnlineService::Options options;
        options.server = url;
        options.dataDirectory = dir.path();
        std::string error;
        desktop->setOnline(OnlineService::start(options, error));
        ASSERT_NE(desktop->online(), nullptr) << error;
    }
    /// Today's challenge as the service tells any client.
    DailyChallenge askDaily() {
        DailyChallenge answer;
        bool answered = false;
        desktop->online()->fetchDaily([&](const DailyChallenge& day, const std::string& problem) {
            EXPECT_EQ(problem, "");
            answer = day;
            answered = true;
        });
        for (int i = 0; i < 1000 && !answered; ++i) waitAndPoll();
        EXPECT_TRUE(answered);
        return answer;
    }
    void waitAndPoll() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        desktop->pollOnline();
        host->runFrames(1);
    }
    LeaderboardOverlay* overlay() {
        return scene ? dynamic_cast<LeaderboardOverlay*>(scene->getChildByTag(LeaderboardOverlay::kTag))
                     : nullptr;
    }
    static void collectTexts(engine::Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) collectTexts(child, out);
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        if (overlay()) collectTexts(overlay(), out);
        return out;
    }
    long count(const std::string& text) {
        std::vector<std::string> all = texts();
        return std::count(all.begin(), all.end(), text);
    }
    bool shows(const std::string& text) { return count(text) > 0; }
    /// A picture of the overlay for a person to look at, in $QF_PLATFORM_SHOTS (or the temp directory).
    void screenshot(const std::string& name) {
        if (!host->enableRendering()) return;
        const char* wanted = std::getenv("QF_PLATFORM_SHOTS");
        std::string file = (wanted != nullptr ? std::string(wanted) : dir.path()) + "/" + name;
        host->runFrames(1);
        EXPECT_TRUE(host->saveScreenshot(file)) << file;
        engine::Director::getInstance().setRenderer(nullptr);
    }
    /// Opens the boards with the front page's rank button and waits for the day's entry to show `text`.
    void openBoardsShowing(const std::string& text) {
        tapTag(MenuScene::TAG_RANK);
        ASSERT_NE(overlay(), nullptr) << "the rank button opens the boards";
        for (int i = 0; i < 1000 && !shows(text); ++i) waitAndPoll();
        ASSERT_TRUE(shows(text)) << "the daily entry never showed " << text;
    }
    engine::Node* dailyButton() {
        return overlay() ? overlay()->getChildByTag(LeaderboardOverlay::kDailyButtonTag) : nullptr;
    }
    static void expectSame(const DailyChallenge& a, const DailyChallenge& b) {
        EXPECT_EQ(a.day, b.day);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.planet, b.planet);
        EXPECT_EQ(a.ship, b.ship);
    }
    /// The desktop's keys, through the game's own shell, one 1/60 s host loop each.
    void press(const char* key) {
        shell->handleInput(engine::HostInput::keyDown(key));
        shell->update(1.0f / 60.0f);
        host->runFrames(1);
        shell->handleInput(engine::HostInput::keyUp(key));
        shell->update(1.0f / 60.0f);
        host->runFrames(1);
    }

    DesktopPlatformBridge* desktop = nullptr;
    std::vector<DailyChallenge> started;
    GameApplication app;
    std::unique_ptr<DesktopShell> shell;
};

TEST_F(DailyChallengeEntryTest, TheDaysChallengeFromTheServiceStartsByATapByTheKeysAndByEnter) {
    TempDirectory serverDir;
    LiveServer server("sqlite:" + serverDir.file("boards.db"), serverDir.file("server.log"));
    ASSERT_NE(server.url(), "");
    goOnline(server.url());
    ASSERT_TRUE(open());
    runFor(1.0f);
    const DailyChallenge today = askDaily();
    ASSERT_FALSE(today.day.empty());
    const std::string planet = today.planet == "infinity" ? "Infinity Mode" : "Planet " + today.planet;

    // A tap on the button: the overlay closes and the starter gets the day's challenge.
    openBoardsShowing(today.day);
    EXPECT_TRUE(shows(planet)) << planet;
    EXPECT_TRUE(shows(today.ship));
    engine::Node* button = dailyButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(button)->getString(), "Play");
    screenshot("leaderboard-daily.png");
    host->tap(button->getPosition());
    host->runFrames(1);
    EXPECT_EQ(overlay(), nullptr) << "the button closes the boards";
    ASSERT_EQ(started.size(), 1u);
    expectSame(started[0], today);

    // The keys: the arrows walk the overlay's buttons (not the page's under it), fire presses.
    shell = std::make_unique<DesktopShell>(app, KeyBindings());
    openBoardsShowing(today.day);
    press("down");
    for (int i = 0; i < 8 && shell->getControls().getFocusTag() != LeaderboardOverlay::kDailyButtonTag; ++i)
        press("down");
    ASSERT_EQ(shell->getControls().getFocusTag(), LeaderboardOverlay::kDailyButtonTag);
    press("return");
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_EQ(started.size(), 2u);
    expectSame(started[1], today);

    // Back closes the boards by key and starts nothing.
    openBoardsShowing(today.day);
    press("backspace");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(started.size(), 2u);

    // Enter alone, before any key has moved the focus (both hosts pass it through the shell), starts
    // the day's challenge: the focus starts on it, not on the first button from the top.
    shell = std::make_unique<DesktopShell>(app, KeyBindings());
    openBoardsShowing(today.day);
    press("return");
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_EQ(started.size(), 3u);
    expectSame(started[2], today);

    // And with no shell, Enter dispatched to the scene does the same.
    shell.reset();
    openBoardsShowing(today.day);
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(engine::KeyCode::Enter, true);
    dispatcher.dispatchKey(engine::KeyCode::Enter, false);
    host->runFrames(1);
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_EQ(started.size(), 4u);
    expectSame(started[3], today);
    desktop->setOnline(nullptr); // the client goes before its server, not waiting on a dead one
}

TEST_F(DailyChallengeEntryTest, OfflineTheEntrySaysSoAndItsPlaceStartsNothing) {
    std::string url;
    {
        TempDirectory serverDir;
        LiveServer server("sqlite:" + serverDir.file("boards.db"), serverDir.file("server.log"));
        url = server.url();
    } // the service has gone
    goOnline(url);
    ASSERT_TRUE(open());
    runFor(1.0f);
    // "Offline" in each board's online column, and once more in the day's entry.
    openBoardsShowing("Offline");
    for (int i = 0; i < 1000 && count("Offline") < 4; ++i) waitAndPoll();
    EXPECT_EQ(count("Offline"), 4);
    EXPECT_EQ(dailyButton(), nullptr);
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(engine::KeyCode::Enter, true);
    dispatcher.dispatchKey(engine::KeyCode::Enter, false);
    host->runFrames(1);
    EXPECT_NE(overlay(), nullptr) << "Enter has no challenge to start";
    EXPECT_TRUE(started.empty());
}

TEST_F(DailyChallengeEntryTest, WithoutAServiceTheBoardsHaveNoDailyEntry) {
    ASSERT_TRUE(open());
    runFor(1.0f);
    tapTag(MenuScene::TAG_RANK);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(dailyButton(), nullptr);
    EXPECT_FALSE(shows("Daily Challenge"));
    EXPECT_TRUE(LeaderboardOverlay::openButtons().empty());
    EXPECT_FALSE(desktop->startDaily()) << "nothing to start";
    EXPECT_TRUE(started.empty());
}

} // namespace
