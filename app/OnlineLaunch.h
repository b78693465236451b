#pragma once
// What the command line's --server, --name and --daily do before and after a run.

#include "app/LaunchOptions.h"
#include "app/autopilot/PilotSession.h"
#include "platform/online/OnlineService.h"

#include <memory>
#include <string>

/// The program's side of the online boards: starts the client over the player's own data folder
/// (never the autopilot's temporary one), readies the day's challenge for the autopilot and sends
/// its finished run.
class OnlineLaunch {
  public:
    /// Seconds the program waits for the day's challenge before a --daily run.
    static constexpr double kDailyWaitSeconds = 15.0;
    /// Seconds a finishing autopilot run waits for the service to take its replay; a run not taken
    /// by then stays in the outbox and goes with the next start.
    static constexpr double kSendWaitSeconds = 30.0;

    /// The client for `launch.server` over `dataFolder`; null (the reason printed) without one.
    static std::unique_ptr<OnlineService> start(const LaunchOptions& launch, const std::string& dataFolder);
    /// Sets the autopilot up for the day's challenge: seed, planet, ship and the day as a replay
    /// argument. False (the reason printed) when the service does not name one in time.
    static bool prepareDaily(OnlineService& online, PilotOptions& pilot);
    /// The planet a challenge names ("1"…"16", "infinity"); PLANET_NONE for any other.
    static _planetid planetOf(const std::string& text);
    /// The ship a challenge names by the service's name ("K-123"…); -1 for any other.
    static int shipOf(const std::string& name);
    /// Sends the autopilot's finished run and waits a while for the service to take it.
    static void send(OnlineService& online, const PilotResult& result);
};
