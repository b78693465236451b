#include "app/PlayerRunRecorder.h"

#include "app/BattleStartState.h"
#include "app/OnlineLaunch.h"
#include "app/autopilot/PilotSession.h"
#include "app/autopilot/RunSummary.h"
#include "app/autopilot/ScreenReader.h"
#include "app/autopilot/SettingsSnapshot.h"
#include "app/autopilot/StateHash.h"
#include "battle/MenuExit.h"
#include "common/LogColor.h"
#include "engine/base/Clock.h"
#include "engine/base/Entropy.h"
#include "engine/core/Director.h"
#include "engine/host/TouchTracker.h"
#include "engine/storage/Settings.h"
#include "menu/MenuScene.h"
#include "platform/online/OnlineService.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"

#include <cmath>
#include <filesystem>
#include <random>

using namespace engine;

namespace {

/// Planets conquered before the infinity mode opens.
constexpr int kInfinityUnlock = 4;
/// The player's choices the daily challenge's store takes over: how the game sounds, reads and fires.
constexpr const char* kCarriedPreferences[] = {keys::DataLanguage, keys::DataSfxOn, keys::DataBgmOn,
                                               keys::DataAutoFireOn};

PlayerRunRecorder*& activeRecorder() {
    static PlayerRunRecorder* active = nullptr;
    return active;
}

} // namespace

PlayerRunRecorder::PlayerRunRecorder(Sender send, OnlineService* online)
    : send_(std::move(send)), online_(online) {
    if (activeRecorder() != nullptr)
        LogColor::red("[ERROR] a second run recorder replaces the first; only the newest records");
    activeRecorder() = this;
    setRunStartObserver([this](const RunStart& run) { runStarts(run); });
    TouchTracker::setObserver(
        [this](int phase, const std::vector<std::pair<int, Vec2>>& fingers) { touches(phase, fingers); });
    Director::getInstance().setFrameObserver([this] { afterFrame(); });
}

std::unique_ptr<PlayerRunRecorder> PlayerRunRecorder::forService(OnlineService& online) {
    return std::make_unique<PlayerRunRecorder>(
        [&online](std::string replay) { online.submitRun(std::move(replay)); }, &online);
}

PlayerRunRecorder::~PlayerRunRecorder() {
    if (activeRecorder() == this) {
        activeRecorder() = nullptr;
        setRunStartObserver(nullptr);
        TouchTracker::setObserver(nullptr);
        Director::getInstance().setFrameObserver(nullptr);
    }
    if (ownsMenuExit_) MenuExit::setFactory(nullptr);
    leaveDailyStore();
}

// Everything the battle reads that may differ from a fresh process is taken before anything of it is
// made or paid; the draws then start from the run's own seed, which the replay carries.
void PlayerRunRecorder::runStarts(const RunStart& run) {
    drop();
    file_ = std::make_unique<ReplayFile>();
    file_->buildId = PilotSession::buildId();
    file_->arguments = BattleStartState::capture(run).arguments();
    // The game's frames count again from the reading the replay carries, as the verifier's do once it
    // sets that reading: both then see the same rounding of every frame's end.
    if (Clock::isVirtual()) Clock::useVirtual(Clock::nowMicros());
    dailyDay_ = daily_ ? daily_->day : "";
    if (!dailyDay_.empty()) file_->arguments.push_back("daily=" + dailyDay_);
    file_->settings = SettingsSnapshot::capture();
    Size frame = Director::getInstance().getFrameSize();
    file_->frameWidth = int(std::lround(frame.width));
    file_->frameHeight = int(std::lround(frame.height));
    file_->seed = daily_ ? daily_->seed : std::random_device()();
    daily_.reset();
    startFrame_ = Director::getInstance().getTotalFrames();
    framesRun_ = 0;
    warpsAtStart_ = BadgeManager::getInstance().getWarpCount();
    recorder_ = std::make_unique<ReplayRecorder>(*file_, nowhere_, framesRun_);
    // A finger held from the menu moves next as a new one, as it does into the verifier's fresh host.
    TouchTracker::forgetAllFingers();
    ghost_ = !dailyDay_.empty() && !ghostPath_.points.empty()
                 ? std::make_unique<GhostFlight>(ghostPath_, int(run.ship))
                 : nullptr;
    Entropy::seed(file_->seed);
}

void PlayerRunRecorder::touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    if (!recorder_) return;
    framesRun_ = Director::getInstance().getTotalFrames() - startFrame_;
    recorder_->touches(phase, fingers);
}

void PlayerRunRecorder::lifecycle(bool background) {
    if (PlayerRunRecorder* active = activeRecorder()) active->heard(background);
}

void PlayerRunRecorder::heard(bool background) {
    if (!recorder_) return;
    framesRun_ = Director::getInstance().getTotalFrames() - startFrame_;
    recorder_->lifecycle(background);
}

void PlayerRunRecorder::afterFrame() {
    if (!file_) {
        // Back in the menu after a daily run: the player's own store again (a no-op otherwise).
        if (inDailyStore() && ScreenReader::battle() == nullptr && !daily_) leaveDailyStore();
        return;
    }
    uint64_t frames = Director::getInstance().getTotalFrames() - startFrame_;
    if (ghost_) ghost_->afterFrame();
    if (frames % ReplayFile::CHECK_FRAMES == 0) file_->checkpoints.push_back({frames, StateHash::compute()});
    if (std::string outcome = ScreenReader::battleOutcome(); !outcome.empty()) {
        finish(outcome);
        return;
    }
    // Left undecided (quit from the pause screen), or longer than any replay may be: not sent.
    if ((frames > 1 && ScreenReader::battle() == nullptr) || frames >= ReplayFile::MAX_FRAMES) drop();
}

void PlayerRunRecorder::finish(const std::string& outcome) {
    uint64_t frames = Director::getInstance().getTotalFrames() - startFrame_;
    RunSummary summary = RunSummary::measure(frames, warpsAtStart_);
    summary.outcome = outcome;
    file_->frames = frames;
    file_->summary = summary.toJson();
    std::string replay = file_->serialize();
    drop();
    LogColor::green("[INFO] the battle's replay goes to the online boards (%s, %llu frames)", outcome.c_str(),
                    (unsigned long long)frames);
    if (send_) send_(std::move(replay));
}

void PlayerRunRecorder::drop() {
    recorder_.reset();
    file_.reset();
}

void PlayerRunRecorder::startDaily(const DailyChallenge& challenge) {
    _planetid planet = OnlineLaunch::planetOf(challenge.planet);
    int ship = OnlineLaunch::shipOf(challenge.ship);
    if (planet == PLANET_NONE || ship < 0) {
        LogColor::red("[ERROR] the daily challenge names an unknown planet or ship (%s, %s)",
                      challenge.planet.c_str(), challenge.ship.c_str());
        return;
    }
    ghostPath_ = DailyGhost();
    if (!online_) {
        beginDaily(challenge, planet, _playershiptype(ship));
        return;
    }
    // The ghost's path comes first, so it flies from the battle's first frame; without one (none yet
    // today, or offline) the battle begins alone.
    std::weak_ptr<bool> alive = alive_;
    online_->fetchGhost(challenge.day,
                        [this, alive, challenge, planet, ship](const DailyGhost& ghost, const std::string&) {
                            if (alive.expired()) return;
                            ghostPath_ = ghost;
                            beginDaily(challenge, planet, _playershiptype(ship));
                        });
}

void PlayerRunRecorder::beginDaily(const DailyChallenge& challenge, _planetid planet, _playershiptype ship) {
    enterDailyStore(planet);
    daily_ = challenge;
    beginRunNextTick({.planet = planet, .ship = ship, .bonuses = {}});
}

// The player's store is flushed and left closed on disk; the day's run plays in a fresh store beside
// it, so a run killed midway leaves the player's progress as it was.
void PlayerRunRecorder::enterDailyStore(_planetid planet) {
    Settings& player = Settings::getInstance();
    std::vector<ReplaySetting> preferences;
    for (ReplaySetting& setting : SettingsSnapshot::capture()) {
        for (const char* key : kCarriedPreferences)
            if (setting.key == key) preferences.push_back(std::move(setting));
    }
    if (!inDailyStore()) {
        player.flush();
        player.waitForWrites();
        playerStorePath_ = Settings::defaultPath();
    }
    std::string folder = Settings::dataDirectory();
    Settings::resetInstance();
    // The store and everything kept beside it (its last good copy, its generation): a store opened
    // empty beside a copy would take the copy back.
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        if (entry->path().filename().string().rfind(kDailyStoreName, 0) != 0) continue;
        std::error_code ignored;
        std::filesystem::remove(entry->path(), ignored);
    }
    std::string dailyPath = folder + "/" + kDailyStoreName;
    Settings::setDefaultPath(dailyPath);
    SettingsSnapshot::restore(preferences);
    Settings& store = Settings::getInstance();
    store.setInt(keys::DataCurrentPlanet, planet == PLANET_INFINITY ? kInfinityUnlock : int(planet));
    store.setInt(keys::DataCoinCount, 0);
    store.flush();
    if (!ownsMenuExit_) {
        ownsMenuExit_ = true;
        MenuExit::setFactory([this](_planetid next) {
            leaveDailyStore();
            return MenuScene::createScene(next);
        });
    }
}

void PlayerRunRecorder::leaveDailyStore() {
    if (!inDailyStore()) return;
    Settings::getInstance().waitForWrites();
    Settings::resetInstance();
    Settings::setDefaultPath(playerStorePath_);
    playerStorePath_.clear();
}
