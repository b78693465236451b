/*
 * Connects a command-line run to the online boards: it creates the client, turns the day's
 * challenge into autopilot settings, and submits the finished replay. The service answers through
 * callbacks, so the code here starts a request, then polls the client until a flag set by the
 * callback turns true or a time limit passes. Challenge names are translated to game values before
 * any pilot setting is written. Sending has two stages: the service first takes the run and gives
 * it an id, then that id is queried for a verdict.
 */
#include "app/OnlineLaunch.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

/// The ships by the service's names, in _playershiptype order.
constexpr std::array<std::string_view, 5> kShipNames{"K-123", "L-LE", "M-270", "Bummy", "ASG"};

/// Polls `online` until `done` or `seconds` pass (this is before or after the run, never a frame).
template <class Done> bool pollUntil(OnlineService& online, Done done, double seconds) {
    // The steady clock keeps the limit unaffected by changes to the system time. The cast is
    // needed because fractional seconds don't convert implicitly to the clock's own tick type.
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    while (!done() && std::chrono::steady_clock::now() < until) {
        online.poll();
        // Checked again because the poll may just have delivered the answer, which makes the pause
        // needless.
        if (!done()) OnlineService::pause(0.01);
    }
    return done();
}

} // namespace

// Compares whole strings, so "1" gives 0 and "16" gives 15, while "01" or "17" gives PLANET_NONE.
_planetid OnlineLaunch::planetOf(const std::string& text) {
    if (text == "infinity") return PLANET_INFINITY;
    for (int planet = 1; planet <= 16; ++planet) {
        if (text == std::to_string(planet)) return _planetid(planet - 1);
    }
    return PLANET_NONE;
}

// The position in the table is the ship's value, so "M-270" gives 2; reordering the names would
// change which ship is flown.
int OnlineLaunch::shipOf(const std::string& name) {
    for (size_t i = 0; i < kShipNames.size(); ++i) {
        if (kShipNames[i] == name) return int(i);
    }
    return -1;
}

std::unique_ptr<OnlineService> OnlineLaunch::start(const LaunchOptions& launch,
                                                   const std::string& dataFolder) {
    if (launch.server.empty()) return nullptr;
    OnlineService::Options options;
    options.server = launch.server;
    options.dataDirectory = dataFolder;
    options.wantedName = launch.playerName;
    options.korean = launch.language == LANG_KOREAN;
    std::string error;
    std::unique_ptr<OnlineService> online = OnlineService::start(options, error);
    if (!online) std::fprintf(stderr, "quillfire: no online boards: %s\n", error.c_str());
    return online;
}

bool OnlineLaunch::prepareDaily(OnlineService& online, PilotOptions& pilot) {
    bool answered = false;
    DailyChallenge daily;
    // Holds the timeout message until the callback replaces it, so silence and a reported problem
    // take the same failure path below.
    std::string error = "the service did not answer in time";
    online.fetchDaily([&](const DailyChallenge& value, const std::string& problem) {
        answered = true;
        daily = value;
        error = problem;
    });
    pollUntil(
        online, [&] { return answered; }, kDailyWaitSeconds);
    int ship = shipOf(daily.ship);
    _planetid planet = planetOf(daily.planet);
    if (error.empty() && (ship < 0 || planet == PLANET_NONE))
        error = "the service named an unknown planet or ship (" + daily.planet + ", " + daily.ship + ")";
    if (!error.empty()) {
        std::fprintf(stderr, "quillfire: no daily challenge: %s\n", error.c_str());
        return false;
    }
    // The pilot is changed only from here on, so a false return leaves it as it was.
    pilot.planet = planet;
    pilot.ship = _playershiptype(ship);
    pilot.host.seed = daily.seed;
    pilot.startWithoutCoins = true;
    pilot.replayArguments.push_back("daily=" + daily.day);
    // The day's best so far flies beside the ship; a day without one has no ghost.
    bool ghostAnswered = false;
    // The error is ignored because the ghost is optional: the challenge goes ahead either way,
    // after a second wait of up to kDailyWaitSeconds.
    online.fetchGhost(daily.day, [&](const DailyGhost& ghost, const std::string&) {
        ghostAnswered = true;
        pilot.ghost = ghost;
    });
    pollUntil(
        online, [&] { return ghostAnswered; }, kDailyWaitSeconds);
    std::printf("[online] daily challenge %s: planet %s, ship %s, seed %u\n", daily.day.c_str(),
                daily.planet.c_str(), daily.ship.c_str(), daily.seed);
    return true;
}

void OnlineLaunch::send(OnlineService& online, const PilotResult& result) {
    if (result.replay.empty()) return;
    bool answered = false;
    int64_t id = 0;
    std::string refusal;
    online.submitRun(result.replay, [&](const int64_t& run, const std::string& error) {
        answered = true;
        id = run;
        refusal = error;
    });
    // Taking the run and verifying it share one time budget: if the service needs 12 of the 30
    // seconds to take it, about 18 remain for the verdict.
    auto started = std::chrono::steady_clock::now();
    online.waitUntilSent(kSendWaitSeconds);
    pollUntil(
        online, [&] { return answered; }, 1.0);
    if (!answered) {
        std::printf(
            "[online] the service cannot take the run now; it waits in the outbox for the next start\n");
    } else if (!refusal.empty()) {
        std::printf("[online] the service refused the run: %s\n", refusal.c_str());
    } else {
        std::printf("[online] run %lld sent as %s; verifying\n", (long long)id, online.name().c_str());
        std::fflush(stdout);
        // The service plays the run again itself; its verdict is shown while there is time left.
        RunStatus status;
        // The limit is tested only between queries, so one begun at 29 seconds can still wait its
        // full 5.
        while (std::chrono::steady_clock::now() - started < std::chrono::duration<double>(kSendWaitSeconds)) {
            bool known = false;
            online.fetchRun(id, [&](const RunStatus& value, const std::string&) {
                known = true;
                status = value;
            });
            pollUntil(
                online, [&] { return known; }, 5.0);
            // Any other status, including one left by a failed query, leads to another try.
            if (status.status == "verified" || status.status == "refused") break;
            OnlineService::pause(0.25);
        }
        if (status.status == "verified")
            std::printf("[online] run %lld verified: %s\n", (long long)id, status.summary.c_str());
        else if (status.status == "refused")
            std::printf("[online] run %lld refused: %s\n", (long long)id, status.reason.c_str());
        else
            std::printf("[online] run %lld is still being verified\n", (long long)id);
    }
    std::fflush(stdout);
}
