#pragma once
// The daily challenge: one seed, planet (or infinity) and ship per UTC day, the same for everyone.

#include <cstdint>
#include <string>

namespace server {

/// One day's challenge.
struct DailyChallenge {
    std::string day;   ///< YYYY-MM-DD, UTC
    uint32_t seed = 0; ///< the run's random seed
    int planet = 1;    ///< 1-16, or 0 for the infinity mode
    int ship = 0;      ///< the game's ship index, 0-4

    /// The challenge of `day`, derived from the day and the server's `salt` alone, so every server
    /// of one deployment agrees without sharing state.
    static DailyChallenge of(const std::string& day, const std::string& salt);
    /// The planet as the API names it: "1"…"16" or "infinity".
    std::string planetName() const;
    /// The ship as the game names it: "K-123", "L-LE", "M-270", "Bummy" or "ASG".
    std::string shipName() const;
    /// Today's date in UTC, YYYY-MM-DD; `offsetDays` moves it.
    static std::string today(int offsetDays = 0);
    /// True when `text` is a real date written YYYY-MM-DD.
    static bool validDay(const std::string& text);
};

} // namespace server
