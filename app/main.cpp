// The quillfire program: reads the command line, then runs the application in a window or headless.

#include "app/GameApplication.h"
#include "app/InstalledPack.h"
#include "app/LaunchChecks.h"
#include "app/LaunchOptions.h"
#include "app/OnlineLaunch.h"
#include "app/autopilot/PilotSession.h"
#include "engine/base/TerminalLine.h"
#include "engine/host/Host.h"
#include "engine/storage/Settings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stops before playing when the named data folder cannot keep progress, a file the run writes cannot
// be written, or the pack is incomplete: one line on stderr (and a message box for the window), exit
// status 2.
int checkLaunch(const engine::HostOptions& host, const std::string& recordPath) {
    std::string problem = host.dataDir.empty() ? "" : LaunchChecks::dataFolderProblem(host.dataDir);
    if (problem.empty() && !host.screenshotPath.empty())
        problem = LaunchChecks::outputProblem("--screenshot", host.screenshotPath);
    if (problem.empty() && !recordPath.empty()) problem = LaunchChecks::outputProblem("--record", recordPath);
    if (problem.empty()) {
        engine::applyCommonOptions(host);
        problem = LaunchChecks::resourcePackProblem(host);
    }
    if (problem.empty()) return 0;
    problem = engine::TerminalLine::escaped(problem);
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
    if (parse.options.printBuildId) {
        std::printf("%s\n", PilotSession::buildId().c_str());
        return 0;
    }
    engine::HostOptions& host = parse.options.host;
    // An installed program plays from the pack installed beside it; one in its build tree from the
    // pack it was built with.
    std::string installed = InstalledPack::besideProgram(InstalledPack::runningProgram());
    host.defaultAssetsDir = installed.empty() ? QF_DEFAULT_ASSET_DIR : installed;
    if (int status = checkLaunch(host, parse.options.recordPath); status != 0) return status;

    const LaunchOptions& launch = parse.options;
    // The player's own folder keeps the online secret and the outbox, even for the autopilot.
    std::unique_ptr<OnlineService> online = OnlineLaunch::start(launch, engine::Settings::dataDirectory());
    if (!launch.server.empty() && !online) return 2;
    if (launch.autopilot || !launch.replayPath.empty()) {
        // The autopilot and replays drive the game through touches, frame by frame.
        PilotOptions pilot;
        pilot.host = host;
        pilot.planet = launch.planet == 17 ? PLANET_INFINITY : _planetid(launch.planet - 1);
        pilot.ship = _playershiptype(launch.ship);
        pilot.recordPath = launch.recordPath;
        pilot.replayPath = launch.replayPath;
        pilot.traceHashesPath = launch.traceHashesPath;
        pilot.pathOutPath = launch.pathOutPath;
        pilot.lingerSeconds = launch.lingerSeconds;
        pilot.keepReplay = online != nullptr;
        if (launch.daily && !OnlineLaunch::prepareDaily(*online, pilot)) return 1;
        PilotResult result =
            host.headless ? PilotSession::runHeadless(pilot) : PilotSession::runWindowed(pilot);
        if (result.status != 0)
            std::fprintf(stderr, "quillfire: %s\n", engine::TerminalLine::escaped(result.message).c_str());
        if (online && result.status == 0) OnlineLaunch::send(*online, result);
        return result.status;
    }

    GameApplication app;
    app.setVideoAvailable(!launch.noVideo);
    app.setOnline(std::move(online));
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
