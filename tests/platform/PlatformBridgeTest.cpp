/*
 * Checks the recording bridge by its list of calls, and the desktop bridge by the files it writes,
 * the hooks it calls and the messages it queues. Finished videos are not reported directly: they
 * are posted to a queue and arrive when it is drained. That queue is reached through static
 * functions and so is shared by all tests, which is why the desktop fixture empties it before and
 * after each one. Analytics lines are read back through FlatJson, scores through a second bridge
 * on the same directory.
 */
#include "platform/DesktopPlatformBridge.h"
#include "platform/RecordingPlatformBridge.h"

#include "FlatJson.h"
#include "engine/base/Log.h"
#include "engine/storage/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Call = RecordingPlatformBridge::Call;

// Returns the queued names in delivery order and leaves the queue empty; some callers want only
// the emptying.
std::vector<std::string> drained() {
    std::vector<std::string> names;
    PlatformBridge::drainMainThreadMessages([&](const std::string& name) { names.push_back(name); });
    return names;
}

// A file that cannot be opened gives an empty list, as the first getline fails.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class DesktopBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Quiet mode is set for the whole program, so TearDown has to switch it off again.
        engine::Log::setQuiet(true);
        drained();
    }
    void TearDown() override {
        drained();
        engine::Log::setQuiet(false);
    }
    TempDirectory dir;
};

} // namespace

TEST(RecordingPlatformBridge, RecordsEveryCallWithItsArguments) {
    RecordingPlatformBridge bridge;
    // Prepares the answer of the fake and is not recorded itself. The AdColony answer stays false,
    // so the two are separate.
    bridge.setUnityAdReady(true);
    EXPECT_TRUE(bridge.canShowUnityAd());
    EXPECT_FALSE(bridge.isAdColonyVideoReady());
    EXPECT_FALSE(bridge.isSignedIn());
    bridge.signIn();
    bridge.submitScore(PlatformBridge::kConquestBoard, 3);
    bridge.showUnityAd();
    bridge.showAdColonyVideo(false, false);
    bridge.shareFacebook("", "", "#quillfire", "", "/tmp/screen2.png");
    bridge.tweet("#quillfire", "", "/tmp/screen2.png");
    bridge.setScreenName(PlatformBridge::kScreenConquest);
    bridge.showBanner(0);
    bridge.hideBanner(0);
    bridge.showLeaderboards();
    bridge.rateApp();
    // Arguments are kept as text, with false as 0. The sendEvent entry was not called for above:
    // showUnityAd reports its event first and is then recorded itself.
    const std::vector<Call> expected = {
        {"canShowUnityAd", {}},
        {"isAdColonyVideoReady", {}},
        {"isSignedIn", {}},
        {"signIn", {}},
        {"submitScore", {"quillfire.conquest", "3"}},
        {"sendEvent", {"Video Ad", "Unity", "", "0"}},
        {"showUnityAd", {}},
        {"showAdColonyVideo", {"0", "0"}},
        {"shareFacebook", {"", "", "#quillfire", "", "/tmp/screen2.png"}},
        {"tweet", {"#quillfire", "", "/tmp/screen2.png"}},
        {"setScreenName", {"Game Scene - Conquest Mode"}},
        {"showBanner", {"0"}},
        {"hideBanner", {"0"}},
        {"showLeaderboards", {}},
        {"rateApp", {}},
    };
    EXPECT_EQ(bridge.calls(), expected);
    // Only the Unity video sends an event of its own; the AdColony one adds none.
    EXPECT_EQ(bridge.count("sendEvent"), 1);
}

TEST(PlatformBridge, InstalledBridgeIsTheInstance) {
    auto recording = std::make_unique<RecordingPlatformBridge>();
    // Taken before the move, since the bridge is owned by PlatformBridge afterwards.
    RecordingPlatformBridge* raw = recording.get();
    PlatformBridge::setInstance(std::move(recording));
    PlatformBridge::getInstance().sendEvent("Game Over", "Planet - 3", "", 0);
    EXPECT_EQ(raw->count("sendEvent"), 1);
    // Uninstalls the bridge so that later tests do not find it; raw must not be used after this.
    PlatformBridge::setInstance(nullptr);
}

TEST(PlatformBridge, AdWatchedFromAnotherThreadArrivesOnlyAtDrain) {
    // This test has no fixture to empty the shared queue for it.
    drained();
    std::thread host([] {
        PlatformBridge::postAdWatched();
        PlatformBridge::postAdWatched();
    });
    // Joining first makes sure that both messages are queued, so the result does not depend on
    // timing.
    host.join();
    std::vector<std::thread::id> deliveredOn;
    std::vector<std::string> names;
    PlatformBridge::drainMainThreadMessages([&](const std::string& name) {
        names.push_back(name);
        // Noting the thread shows that the handler runs where the queue is drained, not where the
        // message was posted.
        deliveredOn.push_back(std::this_thread::get_id());
    });
    // Two equal messages stay two; they are not merged.
    EXPECT_EQ(names, (std::vector<std::string>{"adwatchevent", "adwatchevent"}));
    for (std::thread::id id : deliveredOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(drained().empty());
}

TEST_F(DesktopBridgeTest, LeaderboardsKeepBestScoresPerBoardAcrossReopen) {
    {
        // The inner scope destroys the first bridge, so what the second one shows must have come
        // from the directory.
        DesktopPlatformBridge bridge(dir.path());
        EXPECT_TRUE(bridge.isSignedIn());
        for (int planet : {2, 9, 4}) bridge.submitScore(PlatformBridge::kConquestBoard, planet);
        bridge.submitScore(PlatformBridge::kInfinityBoard, 350);
    }
    DesktopPlatformBridge bridge(dir.path());
    std::vector<DesktopPlatformBridge::Leaderboard> shown;
    // Copies the boards, so they can be checked after the call has returned.
    bridge.onShowLeaderboard = [&](const auto& boards) { shown = boards; };
    bridge.showLeaderboards();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, PlatformBridge::kConquestBoard);
    // 4 came after 9 and did not beat it: no row, as on an online board.
    ASSERT_EQ(shown[0].best.size(), 2u);
    EXPECT_EQ(shown[0].best[0].score, 9);
    EXPECT_EQ(shown[0].best[1].score, 2);
    EXPECT_EQ(shown[1].id, PlatformBridge::kInfinityBoard);
    ASSERT_EQ(shown[1].best.size(), 1u);
    EXPECT_EQ(shown[1].best[0].score, 350);
}

TEST_F(DesktopBridgeTest, AnalyticsLinesAreValidJsonWithEscapes) {
    DesktopPlatformBridge bridge(dir.path());
    bridge.setScreenName(PlatformBridge::kScreenInfinity);
    std::vector<std::string> echoed; // what a host (the browser's console) is handed besides the file
    // Hooked up after the screen name was sent, so the echo lacks the first line of the file. That
    // is why the comparison below starts at the second one.
    bridge.analytics().onRecord = [&echoed](const std::string& line) { echoed.push_back(line); };
    bridge.sendEvent("Play Result", "Conquest Mode Game Over", "said \"hi\" \\ back\nnext\ttab\x01", 7);
    bridge.sendEvent("행성", "Planet - 3", "", -2);
    bridge.showUnityAd();

    std::vector<std::string> written = lines(dir.file("analytics.jsonl"));
    // One screen and three events. A newline written raw would have split its record and made the
    // count five.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(echoed, std::vector<std::string>(written.begin() + 1, written.end()));
    std::vector<std::map<std::string, std::string>> records;
    for (const std::string& line : written) {
        auto parsed = FlatJson::parse(line);
        ASSERT_TRUE(parsed.has_value()) << line;
        records.push_back(*parsed);
    }
    EXPECT_EQ(records[0].at("kind"), "screen");
    EXPECT_EQ(records[0].at("name"), "Game Scene - Infinity Mode");
    EXPECT_EQ(records[1].at("label"), "said \"hi\" \\ back\nnext\ttab\x01");
    EXPECT_EQ(records[1].at("value"), "7");
    EXPECT_EQ(records[2].at("category"), "행성");
    EXPECT_EQ(records[2].at("value"), "-2");
    // The last record comes from showUnityAd itself, not from a call to sendEvent here.
    EXPECT_EQ(records[3].at("category"), "Video Ad");
    EXPECT_EQ(records[3].at("action"), "Unity");
    EXPECT_EQ(records[3].at("label"), "");
    EXPECT_EQ(records[3].at("value"), "0");
    EXPECT_FALSE(records[3].at("time").empty());
}

TEST_F(DesktopBridgeTest, VideosReportWatchedThroughTheQueue) {
    DesktopPlatformBridge bridge(dir.path());
    EXPECT_TRUE(bridge.canShowUnityAd());
    EXPECT_TRUE(bridge.isAdColonyVideoReady());
    bridge.showAdColonyVideo(false, false); // no countdown hook: watched at once
    EXPECT_EQ(drained(), std::vector<std::string>{"adwatchevent"});

    std::vector<std::string> countdowns;
    // With this hook set, the bridge only passes on the network's name and leaves the report to
    // whoever plays the countdown.
    bridge.onPlayVideo = [&](const std::string& network) { countdowns.push_back(network); };
    bridge.showUnityAd();
    bridge.showAdColonyVideo(false, false);
    EXPECT_EQ(countdowns, (std::vector<std::string>{"Unity", "AdColony"}));
    EXPECT_TRUE(drained().empty()); // the countdown posts when it ends

    bridge.setVideoAvailable(false);
    EXPECT_FALSE(bridge.canShowUnityAd());
    EXPECT_FALSE(bridge.isAdColonyVideoReady());
    // Without the hook an available video would report at once, so the empty queue shows that
    // availability alone stops it.
    bridge.onPlayVideo = nullptr;
    bridge.showAdColonyVideo(false, false);
    EXPECT_TRUE(drained().empty());
}

TEST_F(DesktopBridgeTest, SharesKeepTheScreenshotPath) {
    DesktopPlatformBridge bridge(dir.path());
    std::vector<std::string> notices;
    bridge.onShareSaved = [&](const std::string& path) { notices.push_back(path); };
    bridge.shareFacebook("", "", "#quillfire", "", dir.file("screen0.png"));
    bridge.tweet("#quillfire", "", dir.file("screen1.png"));
    // Only the latest path is kept, while the hook is told of both.
    EXPECT_EQ(bridge.lastSharedImage(), dir.file("screen1.png"));
    EXPECT_EQ(notices, (std::vector<std::string>{dir.file("screen0.png"), dir.file("screen1.png")}));
}
