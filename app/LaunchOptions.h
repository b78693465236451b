#pragma once
// The command line of the quillfire program: a table of options and a strict parser.

#include "engine/host/Host.h"

#include <optional>
#include <string>
#include <vector>

/// Everything the command line decides: the host's options plus the program's own.
struct LaunchOptions {
    engine::HostOptions host;
    /// Plays by itself (headless runs of `make run` without a display).
    bool autopilot = false;
    /// Planet the autopilot plays: 1-16, or 17 for the infinity mode.
    int planet = 1;
    /// Ship the autopilot flies (_playershiptype, 0-4).
    int ship = 0;
    /// Records the autopilot's run into this replay file ("" = none).
    std::string recordPath;
    /// Plays this replay file back ("" = none).
    std::string replayPath;
    /// Writes the state hash after every frame of the autopilot or the replay here ("" = none).
    std::string traceHashesPath;
    /// Both rewarded-video networks report no video ready.
    bool noVideo = false;
    /// Seconds a driven run goes on after its outcome so the end-of-run panel shows (unset: the
    /// run's default, 3 in the window and none headless).
    std::optional<double> lingerSeconds;
    /// The language to play in (a _langoption value), stored over the saved choice; -1 keeps it.
    int language = -1;
};

/// The result of parsing: run with the options, print the help, or stop with an error.
struct LaunchParse {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Run;
    LaunchOptions options;
    /// The help text or the error message.
    std::string message;
    /// 0 for Run and Help, 2 for Error.
    int exitStatus() const { return outcome == Outcome::Error ? 2 : 0; }
};

/// Parses the arguments after the program name. Unknown options, missing or bad values and
/// contradicting options are errors with a message naming the culprit.
LaunchParse parseLaunchOptions(const std::vector<std::string>& args);

/// The --help text: one line per option.
std::string launchUsage();
