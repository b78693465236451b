/*
 * Answers the game's platform calls on the desktop: scores and analytics go to files in one data
 * folder, while sign-in, banners and rating are only logged. Showing the boards reads the local
 * scores into shownBoards_ and, with a games service, asks for the online ones. The answers arrive
 * through pollOnline(), fill in shownBoards_ or daily_ and redraw the overlay through
 * onUpdateLeaderboard. The counter boardsAsked_ ties each board or daily answer to the showing it
 * was asked for.
 */
#include "platform/DesktopPlatformBridge.h"

#include "common/LogColor.h"
#include "engine/host/TextPrompt.h"
#include "engine/storage/Settings.h"
#include "platform/OverlayText.h"
#include "platform/online/CallSign.h"

#include <filesystem>
#include <fstream>

namespace {

std::string orSettingsFolder(std::string directory) {
    return directory.empty() ? engine::Settings::dataDirectory() : directory;
}

} // namespace

// The parameter is moved from first, so the later initialisers build their paths from the member.
// They run in declaration order, which puts dataDirectory_ before the table and the table before
// its writer.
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
    LogColor::green("[INFO] score %d on %s", score, leaderboardId.c_str());
}

void DesktopPlatformBridge::showLeaderboards() {
    std::vector<Leaderboard> boards;
    for (const char* id : {kConquestBoard, kInfinityBoard}) {
        Leaderboard& board = boards.emplace_back();
        board.id = id;
        // Read by scores(), which goes through the writer, since a score just submitted may still
        // be waiting for the disk.
        board.best = scores().top(id, kShownScores);
        std::optional<int64_t> best = scores().best(id);
        LogColor::green("[INFO] leaderboard %s: best %lld", id, best ? static_cast<long long>(*best) : 0LL);
    }
    // The daily board has no local scores, so it is listed by its id alone and only with a
    // service.
    if (online_) boards.emplace_back().id = kDailyBoard;
    shownBoards_ = boards;
    if (online_) {
        // The boards are asked for first: that call raises boardsAsked_, and askDaily() takes the
        // raised number. In the other order the daily answer would carry the old number and be
        // dropped.
        askOnlineBoards();
        askDaily();
    }
    // Shown after asking, so the boards already carry onlineAsked and the overlay opens in its
    // two-column form.
    if (onShowLeaderboard) onShowLeaderboard(shownBoards_);
}

std::string DesktopPlatformBridge::onlineBoardOf(const std::string& id) {
    if (id == kConquestBoard) return "conquest";
    if (id == kInfinityBoard) return "infinity";
    if (id == kDailyBoard) return kDailyBoard;
    return "";
}

void DesktopPlatformBridge::askOnlineBoards() {
    // If the count stands at 4, a new showing makes it 5, and an answer still under way with 4 no
    // longer matches.
    const uint64_t asked = ++boardsAsked_;
    for (size_t i = 0; i < shownBoards_.size(); ++i) {
        shownBoards_[i].onlineAsked = true;
        // Answered inside pollOnline() on the game thread; an answer for an older showing is dropped.
        online_->fetchBoard(onlineBoardOf(shownBoards_[i].id), "",
                            [this, asked, i](const OnlineBoard& board, const std::string& problem) {
                                // The board is found again by its index, not held by reference,
                                // because a new showing replaces the whole vector.
                                if (asked != boardsAsked_ || i >= shownBoards_.size()) return;
                                if (problem.empty())
                                    shownBoards_[i].online = board;
                                else
                                    shownBoards_[i].onlineProblem = problem;
                                if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
                            });
    }
}

void DesktopPlatformBridge::askDaily() {
    const uint64_t asked = boardsAsked_;
    // Emptied so that the overlay shows the entry as loading until this answer comes, not the
    // previous challenge.
    daily_ = {};
    online_->fetchDaily([this, asked](const DailyChallenge& challenge, const std::string& problem) {
        if (asked != boardsAsked_) return;
        if (problem.empty())
            daily_.challenge = challenge;
        else
            daily_.problem = problem;
        if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
    });
}

std::optional<DesktopPlatformBridge::DailyEntry> DesktopPlatformBridge::dailyEntry() const {
    if (!online_) return std::nullopt;
    return daily_;
}

bool DesktopPlatformBridge::startDaily() {
    if (!daily_.challenge || !dailyStarter_) {
        LogColor::red("[ERROR] online: no daily challenge to start%s", dailyStarter_ ? "" : " (no starter)");
        return false;
    }
    const DailyChallenge& day = *daily_.challenge;
    LogColor::green("[INFO] online: daily challenge %s, planet %s, ship %s", day.day.c_str(),
                    day.planet.c_str(), day.ship.c_str());
    // A copy: the starter may show a new scene, and nothing here may be read after it.
    DailyChallenge started = day;
    dailyStarter_(started);
    return true;
}

void DesktopPlatformBridge::pollOnline() {
    if (online_) online_->poll();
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

void DesktopPlatformBridge::playVideo(const std::string& network) {
    // Returns before any hook or reward, so a video asked for while they are off earns nothing.
    if (!videoAvailable_) {
        LogColor::red("[ERROR] %s video asked for while videos are off", network.c_str());
        return;
    }
    LogColor::green("[INFO] %s rewarded video", network.c_str());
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

void DesktopPlatformBridge::watchRun(int64_t run) {
    if (!online_) return;
    online_->fetchReplay(run, [this, run](const std::string& replay, const std::string& problem) {
        if (!problem.empty()) {
            LogColor::red("[ERROR] online: cannot watch run %lld: %s", (long long)run, problem.c_str());
            return;
        }
        // A download to watch, not a record to keep: written plainly, never synced on the frame.
        std::error_code ec;
        std::filesystem::create_directories(dataDirectory_ + "/watch", ec);
        const std::string path = dataDirectory_ + "/watch/run-" + std::to_string(run) + ".qfr";
        // The temporary stream closes at the end of this statement, so the replay is flushed
        // before onWatchReplay gets the path. Watching the same run again overwrites its file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << replay;
        LogColor::green("[INFO] online: watching run %lld", (long long)run);
        if (onWatchReplay) onWatchReplay(run, path, online_->server());
    });
}

std::string DesktopPlatformBridge::shownName() const {
    // The prompt's text takes the place of the name while it is open, so each redraw from onEdit
    // shows what has been typed so far, such as ANN_ after three letters.
    if (engine::TextPrompt::active()) return engine::TextPrompt::text() + "_";
    return online_ ? online_->name() : "";
}

void DesktopPlatformBridge::askName() {
    if (!online_) return;
    engine::TextPrompt::Request request;
    request.title = OverlayText::get(OVERLAY_NAME_PROMPT);
    request.text = online_->name();
    request.maxCharacters = CallSign::kMaxLength;
    request.onEdit = [this](const std::string&) {
        if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
    };
    request.onDone = [this](const std::optional<std::string>& name) {
        // No name, or the one already held, sends nothing to the service.
        if (name && *name != online_->name()) {
            online_->rename(*name, [this](const std::string&, const std::string& problem) {
                // An accepted name comes with an empty problem, which also clears the note.
                nameNote_ = problem;
                if (!problem.empty()) LogColor::red("[ERROR] online: %s", problem.c_str());
                if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
            });
        }
        if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
    };
    nameNote_.clear();
    engine::TextPrompt::ask(std::move(request));
    // Redrawn once the prompt has been asked for, so the name line can change to the typed text
    // with its cursor.
    if (onUpdateLeaderboard) onUpdateLeaderboard(shownBoards_);
}
