// The quillfire program: reads the command line, then runs the application in a window or headless.

#include "app/GameApplication.h"
#include "app/LaunchChecks.h"
#include "app/LaunchOptions.h"
#include "app/autopilot/PilotSession.h"
#include "engine/host/Host.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stops before playing when the named data folder cannot keep progress or the pack is incomplete:
// one line on stderr (and a message box for the window), exit status 2.
int checkLaunch(const engine::HostOptions& host) {
    std::string problem = host.dataDir.empty() ? "" : LaunchChecks::dataFolderProblem(host.dataDir);
    if (problem.empty()) {
        engine::applyCommonOptions(host);
        problem = LaunchChecks::resourcePackProblem(host);
    }
    if (problem.empty()) return 0;
    std::fprintf(stderr, "quillfire: %s\n", problem.c_str());
    if (!host.headless) engine::showErrorBox("Quillfire cannot start", problem);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    LaunchParse parse = parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parse.outcome == LaunchParse::Outcome::Help) {
        std::fputs(parse.message.c_str(), stdout);
        return parse.exitStatus();
    }
    if (parse.outcome == LaunchParse::Outcome::Error) {
        std::fprintf(stderr, "quillfire: %s\n", parse.message.c_str());
        return parse.exitStatus();
    }
    engine::HostOptions& host = parse.options.host;
    host.defaultAssetsDir = QF_DEFAULT_ASSET_DIR;
    if (int status = checkLaunch(host); status != 0) return status;

    const LaunchOptions& launch = parse.options;
    if (launch.autopilot || !launch.replayPath.empty()) {
        // The autopilot and replays drive the game through touches, frame by frame.
        PilotOptions pilot;
        pilot.host = host;
        pilot.planet = launch.planet == 17 ? PLANET_INFINITY : _planetid(launch.planet - 1);
        pilot.ship = _playershiptype(launch.ship);
        pilot.recordPath = launch.recordPath;
        pilot.replayPath = launch.replayPath;
        pilot.traceHashesPath = launch.traceHashesPath;
        pilot.lingerSeconds = launch.lingerSeconds;
        PilotResult result =
            host.headless ? PilotSession::runHeadless(pilot) : PilotSession::runWindowed(pilot);
        if (result.status != 0) std::fprintf(stderr, "quillfire: %s\n", result.message.c_str());
        return result.status;
    }

    GameApplication app;
    app.setVideoAvailable(!launch.noVideo);
    if (launch.language >= 0) app.setLanguage(_langoption(launch.language));
    int status = 0;
    if (host.headless) {
        std::printf("quillfire: running headless (%llu frames of 1/60 s on the virtual clock, null audio)\n",
                    (unsigned long long)host.frames.value_or(0));
        std::fflush(stdout);
        status = engine::runHeadlessHost(app, host);
    } else {
        status = engine::runWindowHost(app, host);
    }
    return status;
}
