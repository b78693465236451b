/*
 * Serves the game's host calls locally. Scores pass through a writer to a table and are read back
 * for the overlay, analytics go to a log file, and calls with no desktop counterpart are just
 * logged. Leaderboards, videos and shares end in optional hooks, so the bridge also works with
 * none attached.
 */
#include "platform/DesktopPlatformBridge.h"

#include "common/LogColor.h"
#include "engine/storage/Settings.h"

namespace {

std::string orSettingsFolder(std::string directory) {
    return directory.empty() ? engine::Settings::dataDirectory() : directory;
}

} // namespace

// Members are initialised in the order the class declares them, and this depends on it:
// dataDirectory_ must be settled before either path is built from it, and the table must be open
// before the writer takes a reference to it.
DesktopPlatformBridge::DesktopPlatformBridge(std::string dataDirectory)
    : dataDirectory_(orSettingsFolder(std::move(dataDirectory))),
      scores_(engine::ScoreTable::open(dataDirectory_ + "/scores.db")), scoreWriter_(*scores_),
      analytics_(dataDirectory_ + "/analytics.jsonl") {}

void DesktopPlatformBridge::signIn() {
    LogColor::green("[INFO] desktop: always signed in");
}

void DesktopPlatformBridge::submitScore(const std::string& leaderboardId, int score) {
    // The commit waits for the disk: it is written behind the frame, as an online board would take it.
    scoreWriter_.submit(leaderboardId, score);
    // Logged when the score is handed over, not when it has reached the disk.
    LogColor::green("[INFO] score %d on %s", score, leaderboardId.c_str());
}

void DesktopPlatformBridge::showLeaderboards() {
    std::vector<Leaderboard> boards;
    for (const char* id : {kConquestBoard, kInfinityBoard}) {
        // scores() goes through the writer, so a score submitted just before this call is in the
        // list.
        boards.push_back({id, scores().top(id, kShownScores)});
        std::optional<int64_t> best = scores().best(id);
        // A board with no scores logs 0, the same as a best score of 0.
        LogColor::green("[INFO] leaderboard %s: best %lld", id, best ? static_cast<long long>(*best) : 0LL);
    }
    if (onShowLeaderboard) onShowLeaderboard(boards);
}

void DesktopPlatformBridge::showBanner(int positionCode) {
    LogColor::green("[INFO] banner shown at %d (no banner on desktop)", positionCode);
}

void DesktopPlatformBridge::hideBanner(int positionCode) {
    LogColor::green("[INFO] banner hidden at %d (no banner on desktop)", positionCode);
}

void DesktopPlatformBridge::playUnityAd() {
    playVideo("Unity");
}

void DesktopPlatformBridge::showAdColonyVideo(bool, bool) {
    playVideo("AdColony");
}

// Both networks end here, so one flag and one hook govern them.
void DesktopPlatformBridge::playVideo(const std::string& network) {
    if (!videoAvailable_) {
        LogColor::red("[ERROR] %s video asked for while videos are off", network.c_str());
        return;
    }
    LogColor::green("[INFO] %s rewarded video", network.c_str());
    // Without a hook the watched event is queued at once, yet the game still receives it at the
    // next drain, not inside this call.
    if (onPlayVideo)
        onPlayVideo(network);
    else
        postAdWatched();
}

void DesktopPlatformBridge::shareFacebook(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string& imagePath) {
    keepShare("Facebook", imagePath);
}

void DesktopPlatformBridge::tweet(const std::string&, const std::string&, const std::string& imagePath) {
    keepShare("Twitter", imagePath);
}

// No dialog on the desktop: the screenshot stays where it was written and the player is told where.
void DesktopPlatformBridge::keepShare(const std::string& service, const std::string& imagePath) {
    // Remembered even when no hook is set, so lastSharedImage() works without an overlay.
    lastSharedImage_ = imagePath;
    LogColor::green("[INFO] %s share: screenshot saved at %s", service.c_str(), imagePath.c_str());
    if (onShareSaved) onShareSaved(imagePath);
}

void DesktopPlatformBridge::setScreenName(const std::string& name) {
    analytics_.screen(name);
}

void DesktopPlatformBridge::sendEvent(const std::string& category, const std::string& action,
                                      const std::string& label, int value) {
    analytics_.event(category, action, label, value);
}

void DesktopPlatformBridge::rateApp() {
    LogColor::green("[INFO] rate app: no store page on desktop");
}
