#pragma once
// What the stores found damaged when they opened, and what they restored, kept for the player to be told.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Every store that opens damaged (emptied, cut short, behind the generation its sidecar recorded,
/// or failing its integrity check) records here what it did about it; the application takes the
/// reports and tells the player once. Nothing is lost without a report.
class StoreRecovery {
  public:
    /// One damaged store and what became of it.
    struct Report {
        /// The store's file ("…/settings.db", "…/scores.db").
        std::string path;
        /// When the last good copy put back in its place was made; unset when there was none to restore.
        std::optional<std::time_t> copyTime;
        /// True when commits made after the copy (or, without a copy, the store's contents) are gone.
        bool lost = false;
        /// True when the store now holds nothing of what it held.
        bool empty = false;
        /// Where the damaged file was moved ("" when it could not be moved).
        std::string movedAside;
    };

    /// Keeps a report until it is taken.
    static void record(Report report);
    /// The reports recorded since the last call, oldest first; they are handed out once.
    static std::vector<Report> take();
    /// The report in words, for the log (the player's notice is worded by the application).
    static std::string describe(const Report& report);
};

} // namespace engine
