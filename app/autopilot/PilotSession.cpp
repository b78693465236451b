#include "app/autopilot/PilotSession.h"

#include "app/BattleStartState.h"
#include "app/GameApplication.h"
#include "app/GhostFlight.h"
#include "app/autopilot/AutoPlayer.h"
#include "app/autopilot/ScreenReader.h"
#include "app/autopilot/SettingsSnapshot.h"
#include "app/autopilot/ShipPath.h"
#include "app/autopilot/StateHash.h"
#include "battle/GameScene.h"
#include "battle/StartRun.h"
#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "common/ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/base/Determinism.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/TerminalLine.h"
#include "engine/core/Director.h"
#include "engine/host/FrameStopwatch.h"
#include "engine/host/TouchTracker.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/host/headless/HeadlessInput.h"
#include "engine/host/headless/ReplayPlayer.h"
#include "engine/host/headless/ReplayRecorder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/Settings.h"
#include "menu/MenuScene.h"
#include "platform/DesktopPlatformBridge.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

using namespace engine;

namespace {

/// Bumped whenever the game's rules change in a way that makes old replays play differently.
constexpr const char* kRulesRevision = "3";
constexpr const char* kRulesPrefix = "quillfire rules ";
/// Planets that must be conquered before the infinity mode opens.
constexpr int kInfinityUnlock = 4;

static_assert(PilotSession::DEFAULT_MAX_FRAMES == ReplayFile::MAX_FRAMES,
              "a replay holds at most a live run");
static_assert(PilotSession::CHECK_FRAMES == ReplayFile::CHECK_FRAMES, "hashes on the grid replays check");

/// A fresh data directory for one run, removed afterwards unless the user named one. Each holds its
/// owner's process id, so folders left by killed runs are found and removed at the next start.
class DataDirectory {
  public:
    explicit DataDirectory(const std::string& wanted) : path_(wanted) {
        if (!path_.empty()) return;
        removeStale();
        std::string pattern = (temporaryFolder() / (kPrefix + std::string("XXXXXX"))).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            owned_ = true;
            std::ofstream(path_ + "/" + kOwnerFile) << getpid() << "\n";
        }
    }
    ~DataDirectory() {
        if (!owned_) return;
        closeFilesWithin();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    static constexpr const char* kPrefix = "quillfire-pilot-";
    static constexpr const char* kOwnerFile = "owner.pid";

    // The store's and the score board's writer threads may still be committing into the folder: they
    // finish, and the board closes, before the folder goes, or their commit fails on vanished files.
    static void closeFilesWithin() {
        Settings::getInstance().waitForWrites();
        if (dynamic_cast<DesktopPlatformBridge*>(&PlatformBridge::getInstance()) != nullptr)
            PlatformBridge::setInstance(nullptr);
    }

    // A folder whose owner has died; one still without an owner file may be in the making.
    static bool stale(const std::filesystem::path& folder) {
        // Anyone may plant a folder of that name in the temporary folder: its owner file is read only
        // when it is a small plain file, so a FIFO there cannot stall the start.
        std::string text, problem;
        if (!RegularFile::read((folder / kOwnerFile).string(), text, problem, 64)) return false;
        long pid = std::strtol(text.c_str(), nullptr, 10);
        if (pid <= 0) return false;
        return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    }
    // $TMPDIR, or /tmp when it names nothing usable (the throwing form would end the program).
    static std::filesystem::path temporaryFolder() {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
        return ec ? std::filesystem::path("/tmp") : folder;
    }
    static void removeStale() {
        std::error_code ec;
        for (std::filesystem::directory_iterator entry(temporaryFolder(), ec), end; !ec && entry != end;
             entry.increment(ec)) {
            if (entry->path().filename().string().rfind(kPrefix, 0) != 0 || !stale(entry->path())) continue;
            std::error_code ignored;
            std::filesystem::remove_all(entry->path(), ignored);
        }
    }

    std::string path_;
    bool owned_ = false;
};

/// Input into the window host's scene: its own touch tracker, the application's lifecycle.
class WindowInput : public ReplayInput {
  public:
    explicit WindowInput(Application& app) : app_(app) {}
    void touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) override {
        tracker_.dispatch(phase, fingers);
    }
    void lifecycle(bool background) override {
        if (background)
            app_.applicationDidEnterBackground();
        else
            app_.applicationWillEnterForeground();
    }
    void keyReleased(int keyCode) override {
        Director::getInstance().getEventDispatcher().dispatchKey(static_cast<KeyCode>(keyCode), false);
    }
    ~WindowInput() override { tracker_.cancelAll(); }

  private:
    TouchTracker tracker_;
    Application& app_;
};

std::string planetText(_planetid planet) {
    return planet == PLANET_INFINITY ? "infinity" : std::to_string(int(planet) + 1);
}

_planetid planetFromText(const std::string& text) {
    if (text == "infinity") return PLANET_INFINITY;
    int n = std::atoi(text.c_str());
    return n >= 1 && n <= 16 ? _planetid(n - 1) : PLANET_NONE;
}

/// Lets the chosen planet be picked, as a save that has conquered the planets before it would.
void unlockPlanet(_planetid planet) {
    Settings& settings = Settings::getInstance();
    int needed = planet == PLANET_INFINITY ? kInfinityUnlock : int(planet);
    if (BadgeManager::getInstance().getCurrentPlanet() < needed) {
        settings.setInt(keys::DataCurrentPlanet, needed);
        settings.flush();
    }
}

/// One driven run from launch to its end, shared by the headless and the window host.
class Drive {
  public:
    Drive(const PilotOptions& options, PilotResult& result) : options_(options), result_(result) {}

    /// Reads the replay (or prepares a recording); false with the result set when refused.
    bool prepare();
    /// Opens the data directory, restores or sets up the start state, seeds the random draws.
    void startState(HostOptions& host);
    /// Sends the input of the frame about to run.
    void beforeFrame(uint64_t framesRun, ReplayInput& input);
    /// Looks at the state after `framesRun` frames; false when the run is over.
    bool afterFrame(uint64_t framesRun);
    /// Fills in the summary, checks or writes the replay and prints the last line.
    void finish(uint64_t framesRun);
    uint64_t maxFrames() const { return maxFrames_; }
    /// The battle was won or lost (not merely out of frames): the end-of-run panel is coming.
    bool decided() const { return result_.summary.outcome != RunSummary().outcome; }
    /// Refuses a picture after the last frame a replay can reach; false with the result set.
    bool checkPictureFrame(const HostOptions& host, uint64_t lingerFrames);

  private:
    void print(const std::string& line) {
        if (!options_.out) return;
        std::fprintf(options_.out, "%s\n", TerminalLine::escaped(line).c_str());
        std::fflush(options_.out);
    }
    void progress(uint64_t framesRun);
    void beginRecordedBattle();
    bool recording() const { return !options_.recordPath.empty() || options_.keepReplay; }

    const PilotOptions& options_;
    PilotResult& result_;
    ReplayFile file_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<AutoPlayer> pilot_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<DataDirectory> dataDir_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace_{nullptr, std::fclose};
    std::unique_ptr<ShipPath> path_;
    std::unique_ptr<GhostFlight> ghost_;
    /// The start of a replay that begins at the battle (none: the replay covers the whole process).
    std::optional<BattleStartState> battleStart_;
    _planetid planet_ = PLANET_1;
    _playershiptype ship_ = SHIP_K123;
    uint64_t maxFrames_ = PilotSession::DEFAULT_MAX_FRAMES;
    uint64_t framesRun_ = 0;
    int warpsAtStart_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

bool Drive::prepare() {
    if (!options_.traceHashesPath.empty()) {
        trace_.reset(std::fopen(options_.traceHashesPath.c_str(), "w"));
        if (!trace_) {
            result_.status = 2;
            result_.message = "cannot write the hash trace " + options_.traceHashesPath;
            return false;
        }
    }
    if (options_.replayPath.empty()) {
        planet_ = options_.planet;
        ship_ = options_.ship;
        file_.seed = options_.host.seed ? *options_.host.seed : std::random_device()();
        if (options_.host.frames) maxFrames_ = *options_.host.frames;
        if (!options_.pathOutPath.empty()) path_ = std::make_unique<ShipPath>();
        return true;
    }
    ReplayLoad load = ReplayFile::load(options_.replayPath);
    std::string refusal = load.ok ? "" : load.error;
    if (load.ok && !PilotSession::plays(load.file.buildId))
        refusal = "it was recorded under other rules or another determinism profile (\"" + load.file.buildId +
                  "\", this build plays \"" + PilotSession::buildId() + "\")";
    if (load.ok && refusal.empty()) {
        planet_ = planetFromText(load.file.argument("planet"));
        int ship = std::atoi(load.file.argument("ship").c_str());
        if (planet_ == PLANET_NONE || ship < 0 || ship > SHIP_ASG) refusal = "its planet or ship is unknown";
        ship_ = _playershiptype(ship);
    }
    if (load.ok && refusal.empty() && BattleStartState::startsAtBattle(load.file)) {
        std::string problem;
        battleStart_ = BattleStartState::read(load.file, problem);
        if (!battleStart_) refusal = "its start state is refused: " + problem;
    }
    if (!refusal.empty()) {
        result_.status = 2;
        result_.message = "cannot play the replay " + options_.replayPath + ": " + refusal;
        return false;
    }
    file_ = std::move(load.file);
    player_ = std::make_unique<ReplayPlayer>(file_);
    if (!options_.pathOutPath.empty()) path_ = std::make_unique<ShipPath>();
    maxFrames_ = file_.frames;
    if (options_.host.frames) maxFrames_ = std::min(maxFrames_, *options_.host.frames);
    return true;
}

bool Drive::checkPictureFrame(const HostOptions& host, uint64_t lingerFrames) {
    if (!player_ || host.screenshotPath.empty() || host.screenshotFrame <= maxFrames_ + lingerFrames)
        return true;
    result_.status = 2;
    result_.message = "cannot honour --at-frame " + std::to_string(host.screenshotFrame) +
                      ": the replay ends after " + std::to_string(maxFrames_ + lingerFrames) + " frames";
    return false;
}

void Drive::startState(HostOptions& host) {
    dataDir_ = std::make_unique<DataDirectory>(player_ ? std::string() : options_.host.dataDir);
    host.dataDir = dataDir_->path();
    if (player_) {
        // Played in the frame it was recorded in, whatever the window: the layout is part of the run.
        host.windowWidth = file_.frameWidth;
        host.windowHeight = file_.frameHeight;
        host.frameWidth = file_.frameWidth;
        host.frameHeight = file_.frameHeight;
    }
    host.seed = file_.seed;
    Settings::resetInstance();
    applyCommonOptions(host);
    Settings::resetInstance();
    ProcessState::resetAll(); // a new process's game state, so runs in one process repeat exactly
    if (player_) {
        SettingsSnapshot::restore(file_.settings);
    } else {
        unlockPlanet(planet_);
        if (options_.startWithoutCoins) {
            Settings::getInstance().setInt(keys::DataCoinCount, 0);
            Settings::getInstance().flush();
        }
        file_.buildId = PilotSession::buildId();
        // "autopilot=1" marks the run as the autopilot's on the online boards; the rest reads as given.
        file_.arguments = {"planet=" + planetText(planet_), "ship=" + std::to_string(int(ship_)),
                           "autopilot=1"};
        file_.arguments.insert(file_.arguments.end(), options_.replayArguments.begin(),
                               options_.replayArguments.end());
        file_.settings = SettingsSnapshot::capture();
        pilot_ = std::make_unique<AutoPlayer>(planet_, ship_);
    }
    if (!options_.ghost.points.empty()) ghost_ = std::make_unique<GhostFlight>(options_.ghost, int(ship_));
    warpsAtStart_ = BadgeManager::getInstance().getWarpCount();
    // Seeded last: nothing above draws, so the run's draws start from the seed.
    Entropy::seed(file_.seed);
    print("[autopilot] planet " + planetText(planet_) + ", ship " + Player::getShipName(ship_) + ", seed " +
          std::to_string(file_.seed) + (player_ ? ", replaying " + options_.replayPath : ""));
}

void Drive::beforeFrame(uint64_t framesRun, ReplayInput& input) {
    framesRun_ = framesRun;
    if (player_) {
        if (framesRun == 0 && battleStart_) beginRecordedBattle();
        player_->deliver(framesRun, input);
        return;
    }
    if (recording()) {
        if (!recorder_) recorder_ = std::make_unique<ReplayRecorder>(file_, input, framesRun_);
        pilot_->step(framesRun, *recorder_);
    } else {
        pilot_->step(framesRun, input);
    }
}

// The battle begins in frame 0's scheduler tick, as the menu's fly-out begins it, from the store, the
// carried values, the clock and the seed it began with when it was recorded. The store is a fresh one
// holding the snapshot alone: launching the application has written keys the recorded store may lack.
void Drive::beginRecordedBattle() {
    beginRunNextTick(battleStart_->run, [this] {
        Settings::getInstance().waitForWrites();
        Settings::resetInstance();
        Settings::setDefaultPath(dataDir_->path() + "/battle-start.db");
        SettingsSnapshot::restore(file_.settings);
        battleStart_->restore();
        Entropy::seed(file_.seed);
    });
}

void Drive::progress(uint64_t framesRun) {
    StageManager* stage = StageManager::getInstance();
    Player* ship = Player::getInstance();
    char line[200];
    std::snprintf(line, sizeof line,
                  "[autopilot] planet %s  wave %d/%d  time %.1f s  lives %d  kills %d  coins %d",
                  planetText(planet_).c_str(), stage->waveIndex, stage->waveCount, double(framesRun) / 60.0,
                  ship ? ship->lives : 0, stage->killCount, stage->coinCount);
    print(line);
}

bool Drive::afterFrame(uint64_t framesRun) {
    framesRun_ = framesRun;
    if (trace_) std::fprintf(trace_.get(), "%" PRIu64 " %016" PRIx64 "\n", framesRun, StateHash::compute());
    if (path_) path_->afterFrame();
    if (ghost_) ghost_->afterFrame();
    if (framesRun % PilotSession::CHECK_FRAMES == 0) {
        uint64_t hash = StateHash::compute();
        if (player_) {
            std::optional<uint64_t> expected = player_->expectedHash(framesRun);
            if (expected && *expected != hash) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "replay desync at frame %" PRIu64 ": state hash %016" PRIx64
                              ", recorded %016" PRIx64,
                              framesRun, hash, *expected);
                result_.status = 3;
                result_.message = text;
                return false;
            }
        } else {
            file_.checkpoints.push_back({framesRun, hash});
        }
        if (ScreenReader::battle()) progress(framesRun);
    }
    if (std::string outcome = ScreenReader::battleOutcome(); !outcome.empty()) {
        result_.summary.outcome = outcome;
        return false;
    }
    return framesRun < maxFrames_ && !Director::getInstance().isEnding();
}

void Drive::finish(uint64_t framesRun) {
    RunSummary& summary = result_.summary;
    RunSummary measured = RunSummary::measure(framesRun, warpsAtStart_);
    measured.outcome = summary.outcome;
    measured.worstFrameMs = summary.worstFrameMs;
    summary = measured;
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (player_ && result_.status == 0 && framesRun < file_.frames)
        print("[autopilot] replay stopped after " + std::to_string(framesRun) + " of its " +
              std::to_string(file_.frames) + " frames; the summary is not compared");
    else if (player_ && result_.status == 0 && summary.toJson() != file_.summary) {
        result_.status = 3;
        result_.message =
            "replay desync at the end: the run ended as " + summary.toJson() + ", recorded " + file_.summary;
    }
    if (!player_ && recording()) {
        // The scene was laid out for this frame; its shape decides what the run sees.
        Size frame = Director::getInstance().getFrameSize();
        file_.frameWidth = int(std::lround(frame.width));
        file_.frameHeight = int(std::lround(frame.height));
        file_.frames = framesRun;
        file_.summary = summary.toJson();
        if (options_.keepReplay) result_.replay = file_.serialize();
        std::string error;
        if (!options_.recordPath.empty() && !file_.save(options_.recordPath, error)) {
            result_.status = 1;
            result_.message = error;
        }
    }
    if (path_ && !path_->save(options_.pathOutPath) && result_.status == 0) {
        result_.status = 1;
        result_.message = "the ship's path could not be written to " + options_.pathOutPath;
    }
    if (!result_.message.empty()) print("[autopilot] " + result_.message);
    print(summary.toJsonWithWall());
}

/// Frames a run goes on after its outcome.
uint64_t lingerFrames(const PilotOptions& options, bool windowed) {
    double seconds =
        options.lingerSeconds.value_or(windowed ? PilotSession::DEFAULT_WINDOW_LINGER_SECONDS : 0.0);
    return uint64_t(std::llround(seconds * 60.0));
}

/// The headless run's --screenshot: frame N of the whole run, or its last frame when N is 0.
class HeadlessPicture {
  public:
    HeadlessPicture(HeadlessHost& host, const HostOptions& options)
        : host_(host), path_(options.screenshotPath), frame_(options.screenshotFrame) {
        ready_ = path_.empty() || host_.enableRendering();
    }
    /// False when a picture is wanted but this machine cannot draw headless.
    bool ready() const { return ready_; }
    void afterFrame(uint64_t framesRun) {
        if (frame_ != 0 && framesRun == frame_) take(framesRun);
    }
    /// Takes the last frame's picture if that was asked for; "" or why no picture was written.
    std::string finish(uint64_t framesRun) {
        if (path_.empty()) return "";
        if (frame_ == 0) take(framesRun);
        if (!taken_)
            return "cannot honour --at-frame " + std::to_string(frame_) + ": the run ended after " +
                   std::to_string(framesRun) + " frames";
        return failed_ ? "the screenshot could not be written to " + path_ : "";
    }
    bool failed() const { return failed_; }

  private:
    void take(uint64_t framesRun) {
        taken_ = true;
        failed_ = host_.getRenderer() == nullptr || !captureRendererToPng(*host_.getRenderer(), path_);
        if (!failed_)
            Log::print("[autopilot] screenshot of frame %llu written to %s", (unsigned long long)framesRun,
                       path_.c_str());
    }

    HeadlessHost& host_;
    std::string path_;
    uint64_t frame_;
    bool ready_ = true;
    bool taken_ = false;
    bool failed_ = false;
};

/// The debug view a headless run asked for (null for none), at its level.
std::unique_ptr<DebugView> headlessDebugView(Application& app, const PilotOptions& options) {
    DebugView::Level level = options.debugLevel;
    if (level == DebugView::Level::Off && options.host.debugView) level = DebugView::Level::Figures;
    if (level == DebugView::Level::Off) return nullptr;
    std::unique_ptr<DebugView> view = app.createDebugView();
    if (view) view->setLevel(level);
    return view;
}

/// What the end of every run does, whatever host it ran in.
void tearDown() {
    Player::exit();
    Director::getInstance().reset();
    Settings::resetInstance();
    Settings::setDefaultPath("");
}

} // namespace

std::string PilotSession::buildId() {
    return std::string(kRulesPrefix) + kRulesRevision + ", profile " + DETERMINISM_PROFILE;
}

bool PilotSession::plays(const std::string& recordedId) {
    return recordedId == buildId();
}

PilotResult PilotSession::runHeadless(const PilotOptions& options) {
    PilotResult result;
    Drive drive(options, result);
    uint64_t linger = lingerFrames(options, false);
    if (!drive.prepare() || !drive.checkPictureFrame(options.host, linger)) {
        if (options.out)
            std::fprintf(options.out, "[autopilot] %s\n", TerminalLine::escaped(result.message).c_str());
        return result;
    }
    HostOptions host = options.host;
    drive.startState(host);
    Audio::setBackend(Audio::createBackend("null"));
    uint64_t framesRun = 0;
    {
        HeadlessHost headless(host.windowWidth, host.windowHeight);
        HeadlessPicture picture(headless, host);
        GameApplication app;
        app.initContextAttributes();
        if (!picture.ready()) {
            result.status = 2;
            result.message = "cannot honour --screenshot: no offscreen renderer to draw the frames with";
        } else if (!app.applicationDidFinishLaunching()) {
            result.status = 1;
            result.message = "the application failed to launch";
        } else {
            HeadlessInput input(headless, app);
            std::unique_ptr<DebugView> debugView = headlessDebugView(app, options);
            bool running = drive.maxFrames() > 0;
            double worstMs = 0.0;
            while (running) {
                drive.beforeFrame(framesRun, input);
                FrameStopwatch stopwatch;
                auto begin = std::chrono::steady_clock::now();
                headless.runFrames(1);
                worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - begin)
                                                .count());
                stopwatch.presentStarts();
                if (debugView) debugView->afterFrame(stopwatch.times());
                running = drive.afterFrame(++framesRun);
                picture.afterFrame(framesRun);
            }
            result.summary.worstFrameMs = worstMs;
        }
        drive.finish(framesRun);
        if (result.status == 0 && drive.decided()) {
            // The end-of-run panel flies in with no one touching the screen.
            for (uint64_t i = 0; i < linger && !Director::getInstance().isEnding(); ++i) {
                headless.runFrames(1);
                picture.afterFrame(++framesRun);
            }
        }
        std::string problem = result.status == 0 ? picture.finish(framesRun) : "";
        if (!problem.empty()) {
            result.status = picture.failed() ? 1 : 2;
            result.message = problem;
            if (options.out)
                std::fprintf(options.out, "[autopilot] %s\n", TerminalLine::escaped(problem).c_str());
        }
        tearDown();
    }
    return result;
}

PilotResult PilotSession::runWindowed(const PilotOptions& options) {
    PilotResult result;
    Drive drive(options, result);
    uint64_t linger = lingerFrames(options, true);
    if (!drive.prepare() || !drive.checkPictureFrame(options.host, linger)) {
        if (options.out)
            std::fprintf(options.out, "[autopilot] %s\n", TerminalLine::escaped(result.message).c_str());
        return result;
    }
    HostOptions host = options.host;
    drive.startState(host);
    GameApplication app;
    WindowInput input(app);
    uint64_t lastRun = 0;
    bool finished = false;
    uint64_t lingered = 0;
    host.seed.reset(); // already seeded by startState; the window host must not seed again
    host.frameInput = [&](uint64_t framesRun) {
        if (finished) return drive.decided() && ++lingered < linger;
        lastRun = framesRun;
        if (framesRun > 0 && !drive.afterFrame(framesRun)) {
            // The summary is the outcome's; the end-of-run panel then shows for the linger time.
            drive.finish(framesRun);
            finished = true;
            return drive.decided() && linger > 0;
        }
        drive.beforeFrame(framesRun, input);
        return true;
    };
    int status = runWindowHost(app, host);
    if (!finished) drive.finish(lastRun);
    uint64_t framesShown = lastRun + lingered;
    if (result.status == 0 && !host.screenshotPath.empty() && host.screenshotFrame > framesShown) {
        result.status = 2;
        result.message = "cannot honour --at-frame " + std::to_string(host.screenshotFrame) +
                         ": the run ended after " + std::to_string(framesShown) + " frames";
    }
    if (status != 0 && result.status == 0) {
        result.status = status;
        result.message = host.screenshotPath.empty()
                             ? "the window could not be opened"
                             : "the window could not be opened or the screenshot not written";
    }
    tearDown();
    return result;
}
