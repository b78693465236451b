#include "app/OnlineLaunch.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

/// The ships by the service's names, in _playershiptype order.
constexpr std::array<std::string_view, 5> kShipNames{"K-123", "L-LE", "M-270", "Bummy", "ASG"};

/// Polls `online` until `done` or `seconds` pass (this is before or after the run, never a frame).
template <class Done> bool pollUntil(OnlineService& online, Done done, double seconds) {
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    while (!done() && std::chrono::steady_clock::now() < until) {
        online.poll();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

/// The planet of a challenge ("1"…"16", "infinity"); PLANET_NONE when the service names another.
_planetid planetOf(const std::string& text) {
    if (text == "infinity") return PLANET_INFINITY;
    for (int planet = 1; planet <= 16; ++planet) {
        if (text == std::to_string(planet)) return _planetid(planet - 1);
    }
    return PLANET_NONE;
}

} // namespace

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
    std::string error = "the service did not answer in time";
    online.fetchDaily([&](const DailyChallenge& value, const std::string& problem) {
        answered = true;
        daily = value;
        error = problem;
    });
    pollUntil(
        online, [&] { return answered; }, kDailyWaitSeconds);
    int ship = -1;
    for (size_t i = 0; i < kShipNames.size(); ++i) {
        if (kShipNames[i] == daily.ship) ship = int(i);
    }
    _planetid planet = planetOf(daily.planet);
    if (error.empty() && (ship < 0 || planet == PLANET_NONE))
        error = "the service named an unknown planet or ship (" + daily.planet + ", " + daily.ship + ")";
    if (!error.empty()) {
        std::fprintf(stderr, "quillfire: no daily challenge: %s\n", error.c_str());
        return false;
    }
    pilot.planet = planet;
    pilot.ship = _playershiptype(ship);
    pilot.host.seed = daily.seed;
    pilot.replayArguments.push_back("daily=" + daily.day);
    std::printf("[online] daily challenge %s: planet %s, ship %s, seed %u\n", daily.day.c_str(),
                daily.planet.c_str(), daily.ship.c_str(), daily.seed);
    return true;
}

void OnlineLaunch::send(OnlineService& online, const PilotResult& result) {
    if (result.replay.empty()) return;
    online.submitRun(result.replay);
    if (online.waitUntilSent(kSendWaitSeconds))
        std::printf("[online] run sent as %s\n", online.name().c_str());
    else
        std::printf(
            "[online] the service has not taken the run yet; it waits in the outbox for the next start\n");
    std::fflush(stdout);
}
