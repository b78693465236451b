#pragma once
// A whole run driven by code: the autopilot (optionally recorded) or a replay, headless or, for a
// replay, in the window.

#include "app/autopilot/RunSummary.h"
#include "common/Enums.h"
#include "engine/host/DebugView.h"
#include "engine/host/Host.h"
#include "platform/online/OnlineBoard.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

/// What a driven run does.
struct PilotOptions {
    engine::HostOptions host;    ///< frames, seed, data dir, assets, window size
    _planetid planet = PLANET_1; ///< PLANET_1…PLANET_16 or PLANET_INFINITY
    _playershiptype ship = SHIP_K123;
    std::string recordPath; ///< write a replay here ("" = none)
    std::string replayPath; ///< play this replay instead of the autopilot ("" = none)
    /// Write the state hash after every frame here, one line "FRAME HASH" each ("" = none).
    std::string traceHashesPath;
    std::string pathOutPath; ///< write the ship's path through the battle here, as JSON ("" = none)
    /// Keep the autopilot's replay in the result (to send it to the online boards).
    bool keepReplay = false;
    /// The autopilot starts holding no coins, so it can buy no bonus (the daily challenge's start).
    bool startWithoutCoins = false;
    /// The day's best run to fly beside the ship as a ghost (no points: none).
    DailyGhost ghost;
    /// More "name=value" arguments for the autopilot's replay (the day of a daily challenge).
    std::vector<std::string> replayArguments;
    /// Seconds the run goes on after its outcome, without input, so the end-of-run panel shows
    /// (unset: DEFAULT_WINDOW_LINGER_SECONDS in the window, none headless).
    std::optional<double> lingerSeconds;
    std::FILE* out = stdout; ///< progress and summary lines (null = silent)
    /// The debug view over a headless run (off by default; --debug shows the figures): it reads the
    /// game every frame as in a window, and draws when the run draws (--screenshot).
    engine::DebugView::Level debugLevel = engine::DebugView::Level::Off;
};

/// How a driven run ended.
struct PilotResult {
    int status = 0; ///< 0 ok; 2 a refused replay or options; 3 a desync; 1 the game failed
    RunSummary summary;
    std::string message; ///< why the status is not 0
    std::string replay;  ///< the autopilot's replay file, with PilotOptions::keepReplay
};

/// Runs the game from launch to the end of one battle with input from the autopilot or a replay,
/// then, without input, for the linger time so the end-of-run panel shows; the summary is that of
/// the outcome. --screenshot takes frame --at-frame N (or the last frame) of the whole run.
/// Every run starts from a fresh temporary data directory (unless --data-dir names one) so it is
/// reproducible; a recording stores the settings it started from, and a replay restores them into
/// a fresh directory.
class PilotSession {
  public:
    /// Game time a run without --frames may last: twenty minutes.
    static constexpr uint64_t DEFAULT_MAX_FRAMES = 20 * 60 * 60;
    /// Frames between two state hashes (and progress lines).
    static constexpr uint64_t CHECK_FRAMES = 300;
    /// How long a run in the window goes on after its outcome unless --linger says otherwise.
    static constexpr double DEFAULT_WINDOW_LINGER_SECONDS = 3.0;

    /// Runs headless and returns the result; prints progress and the summary to options.out.
    static PilotResult runHeadless(const PilotOptions& options);
    /// Plays in the window at 60 fixed steps per second: the replay options.replayPath, or the autopilot.
    static PilotResult runWindowed(const PilotOptions& options);
    /// What a replay recorded by this build is identified by: the rules revision and the determinism
    /// profile (never the compiler), "quillfire rules R, profile P".
    static std::string buildId();
    /// True when this build plays a replay recorded under `recordedId`: the same rules revision and
    /// profile, whichever compiler, library or machine made it.
    static bool plays(const std::string& recordedId);
};
