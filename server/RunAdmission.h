#pragma once
// What a submitted replay must be before it is queued for verification: a sound replay file of the
// rules this server verifies, a known planet and ship, a start state the account could have had,
// and, for the daily challenge, that day's seed, planet, ship and fixed start.

#include "engine/host/headless/ReplayFile.h"

#include <cstdint>
#include <string>

namespace server {

/// A replay let in, with what the boards need to know before it is verified.
struct AdmittedRun {
    int planet = 1; ///< 1-16, or 0 for the infinity mode
    int ship = 0;   ///< 0-4
    uint32_t seed = 0;
    std::string daily; ///< the challenge's day, "" for a free run
    bool autopilot = false;
    uint64_t frames = 0;
};

/// The outcome: the run, or why it is refused.
struct Admission {
    bool ok = false;
    std::string error;
    AdmittedRun run;
};

/// Checks replays against one rules revision and one daily-challenge salt.
class RunAdmission {
  public:
    /// `buildId`: the id the game program writes into its replays (quillfire --build-id).
    RunAdmission(std::string buildId, std::string dailySalt);

    /// Checks the replay `bytes`; `today` is the server's UTC day (YYYY-MM-DD).
    Admission admit(const std::string& bytes, const std::string& today) const;
    /// "" when the replay plays by the rules this server verifies, else why not. The one place the
    /// rules revision is compared.
    std::string rulesProblem(const engine::ReplayFile& file) const;

  private:
    std::string startStateProblem(const engine::ReplayFile& file, const AdmittedRun& run) const;
    /// For a replay that starts at the battle (start=battle): "" when its bonuses, carried values and
    /// clock are ones the game can reach from the start state's coins, else why not.
    std::string battleStartProblem(const engine::ReplayFile& file) const;
    std::string dailyProblem(const engine::ReplayFile& file, const AdmittedRun& run,
                             const std::string& today) const;

    std::string buildId_;
    std::string dailySalt_;
};

} // namespace server
