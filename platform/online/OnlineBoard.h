#pragma once
// What the games service answers about its boards and the day's challenge.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One verified run on an online board.
struct OnlineEntry {
    int rank = 0;
    std::string name;  ///< the player's call sign
    int64_t score = 0; ///< the board's measure: planet number, infinity score or frames to clear
    int64_t kills = 0;
    int64_t coins = 0;
    int64_t frames = 0; ///< frames of 1/60 s the run lasted
    int64_t run = 0;    ///< the run's id, for its replay
    std::string date;   ///< "YYYY-MM-DD" (UTC)
    bool autopilot = false;
};

/// The top of one online board and the player's own place on it.
struct OnlineBoard {
    std::string board; ///< "conquest", "infinity", "planet-1"…"planet-16" or "daily"
    std::string day;   ///< the daily board's day ("" for the others)
    std::vector<OnlineEntry> entries;
    std::optional<OnlineEntry> me;
};

/// The day's challenge: the same seed, planet and ship for everyone, from a fixed start state.
struct DailyChallenge {
    std::string day; ///< "YYYY-MM-DD" (UTC)
    uint32_t seed = 0;
    std::string planet; ///< "1"…"16" or "infinity"
    std::string ship;   ///< "K-123", "L-LE", "M-270", "Bummy" or "ASG"
};

/// The path of the day's best run, drawn as a ghost beside the player's ship.
struct DailyGhost {
    int64_t run = 0;
    int every = 1;                               ///< frames between two points
    std::vector<std::pair<float, float>> points; ///< scene units
};

/// What the service says about one submitted run.
struct RunStatus {
    int64_t id = 0;
    std::string status;  ///< "queued", "verified" or "refused"
    std::string reason;  ///< why it was refused
    std::string summary; ///< the summary the service recomputed, as JSON ("" until verified)
    std::string name;    ///< the player's call sign
};
