#pragma once
// The platform bridge of the desktop build: local leaderboards, file analytics, logged no-op ads.

#include "engine/storage/ScoreTable.h"
#include "platform/AnalyticsLog.h"
#include "platform/PlatformBridge.h"
#include "platform/ScoreWriter.h"
#include "platform/online/OnlineService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Always signed in. Scores go to two local leaderboards (scores.db beside the settings), analytics to
/// analytics.jsonl in the same folder; banners and rating are logged. The pictures (leaderboard overlay,
/// sponsor countdown, "saved" notice) are drawn by the scene code through the hooks below.
class DesktopPlatformBridge final : public PlatformBridge {
  public:
    /// One leaderboard as shown: its id and its best scores, highest first, and with a games service
    /// the online board of the same measure beside them.
    struct Leaderboard {
        std::string id;
        std::vector<engine::ScoreTable::Entry> best;
        bool onlineAsked = false;          ///< the service was asked for the online board
        std::optional<OnlineBoard> online; ///< its answer, once it came
        std::string onlineProblem;         ///< why there is none (offline, refused)
    };
    /// Id of the day's challenge, shown only from the games service.
    static constexpr char kDailyBoard[] = "daily";
    /// Scores each board shows in the overlay.
    static constexpr int kShownScores = 10;

    /// Uses `dataDirectory` for scores.db and analytics.jsonl; the settings folder by default.
    explicit DesktopPlatformBridge(std::string dataDirectory = "");

    bool isSignedIn() override { return true; }
    void signIn() override;
    void submitScore(const std::string& leaderboardId, int score) override;
    void showLeaderboards() override;
    void showBanner(int positionCode) override;
    void hideBanner(int positionCode) override;
    bool canShowUnityAd() override { return videoAvailable_; }
    bool isAdColonyVideoReady() override { return videoAvailable_; }
    void showAdColonyVideo(bool prePopup, bool postPopup) override;
    void shareFacebook(const std::string& title, const std::string& caption, const std::string& hashtag,
                       const std::string& link, const std::string& imagePath) override;
    void tweet(const std::string& text, const std::string& url, const std::string& imagePath) override;
    void setScreenName(const std::string& name) override;
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   int value) override;
    void rateApp() override;

    /// Whether both video networks report a video ready (false for the host's --no-video).
    void setVideoAvailable(bool available) { videoAvailable_ = available; }
    /// The screenshot of the last share ("" before any).
    const std::string& lastSharedImage() const { return lastSharedImage_; }
    /// The local leaderboards, with every score submitted so far written.
    engine::ScoreTable& scores() { return scoreWriter_.table(); }
    /// The analytics file.
    const AnalyticsLog& analytics() const { return analytics_; }
    AnalyticsLog& analytics() { return analytics_; }

    /// Sends the player's finished runs to the online boards through `online` (null: local boards only).
    void setOnline(std::unique_ptr<OnlineService> online) { online_ = std::move(online); }
    /// The games service's client; null without one.
    OnlineService* online() const { return online_.get(); }
    /// Downloads run `run`'s replay from the service into the data folder, then hands it to
    /// onWatchReplay; a failure is logged.
    void watchRun(int64_t run);
    /// Asks the player for a new call sign (the host's text prompt) and takes it on the service.
    void askName();
    /// The name the overlay shows: being typed (with a cursor) while the prompt is open, else the one
    /// the service holds ("" before it answered); `note` says why a new name was refused.
    std::string shownName() const;
    const std::string& nameNote() const { return nameNote_; }
    /// Delivers the service's answers; the game calls it once per frame.
    void pollOnline();
    /// Who plays the day's challenge when the player starts it from the leaderboard overlay: the game
    /// runs the day's battle from its fixed start state (null: the entry's button does nothing).
    void setDailyStarter(std::function<void(const DailyChallenge&)> starter) {
        dailyStarter_ = std::move(starter);
    }
    /// The day's challenge as the overlay shows it: asked of the service each time the boards are
    /// shown, with its answer once it came or why there is none.
    struct DailyEntry {
        std::optional<DailyChallenge> challenge;
        std::string problem; ///< why the service gave none (offline, refused); "" while waiting
    };
    /// The entry; nullopt without a games service.
    std::optional<DailyEntry> dailyEntry() const;
    /// Starts the day's challenge through the starter; false (logged) when there is none to start.
    bool startDaily();
    /// The service's name for a local board id ("" when it has none).
    static std::string onlineBoardOf(const std::string& id);

    /// Draws the leaderboard overlay with both boards.
    std::function<void(const std::vector<Leaderboard>& boards)> onShowLeaderboard;
    /// Plays a downloaded top run (`replayPath`, run `run` of the service at `server`).
    std::function<void(int64_t run, const std::string& replayPath, const std::string& server)> onWatchReplay;
    /// Redraws an open leaderboard overlay when online boards come in (does nothing once it is closed).
    std::function<void(const std::vector<Leaderboard>& boards)> onUpdateLeaderboard;
    /// Shows the sponsor countdown for a network ("Unity" or "AdColony") and calls
    /// PlatformBridge::postAdWatched() when it ends. Without it a video counts as watched at once.
    std::function<void(const std::string& network)> onPlayVideo;
    /// Shows the "saved" notice for a shared screenshot.
    std::function<void(const std::string& imagePath)> onShareSaved;

  protected:
    void playUnityAd() override;

  private:
    void playVideo(const std::string& network);
    /// Asks the service for the online board of every board shown.
    void askOnlineBoards();
    /// Asks the service for today's challenge.
    void askDaily();
    void keepShare(const std::string& service, const std::string& imagePath);

    std::string dataDirectory_;
    std::unique_ptr<engine::ScoreTable> scores_;
    ScoreWriter scoreWriter_; // after the table it writes, so it finishes writing before the table closes
    AnalyticsLog analytics_;
    bool videoAvailable_ = true;
    std::string lastSharedImage_;
    std::vector<Leaderboard> shownBoards_; ///< what the overlay last showed, filled in as answers come
    std::string nameNote_;                 ///< why the last new name was refused
    uint64_t boardsAsked_ = 0;             ///< which showing the answers in flight belong to
    DailyEntry daily_;                     ///< today's challenge, as last asked
    std::function<void(const DailyChallenge&)> dailyStarter_;
    std::unique_ptr<OnlineService> online_; // last: its thread stops before anything above goes
};
