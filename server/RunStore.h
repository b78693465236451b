#pragma once
// The service's records over one Database: players, submitted runs and their verification jobs,
// and the boards read from them.

#include "server/Database.h"
#include "server/RunAdmission.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// A registered player.
struct PlayerRecord {
    int64_t id = 0;
    std::string name;
};

/// A submitted run as the API shows it.
struct RunRecord {
    int64_t id = 0;
    std::string status;  ///< queued, verified or refused (a claimed job shows as queued)
    std::string reason;  ///< why it was refused
    std::string summary; ///< the recomputed summary, JSON (verified)
    std::string name;    ///< the player's call sign
};

/// A job a verifier has claimed.
struct Job {
    int64_t id = 0;
    std::string replay;  ///< the replay's bytes
    std::string token;   ///< proves the claim when the job is finished
    int attempts = 0;    ///< tries so far, this one included
    int64_t attempt = 0; ///< this try's row in attempts
};

/// What the verifier found, from the game's own replay of the run.
struct VerifiedRun {
    bool cleared = false;
    int64_t kills = 0;
    int64_t coins = 0;
    int64_t frames = 0;
    std::string summary; ///< JSON
    std::string path;    ///< the ship's path, JSON
};

/// One row of a board.
struct BoardEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
    int64_t kills = 0;
    int64_t coins = 0;
    int64_t frames = 0;
    int64_t run = 0;
    std::string date;
    bool autopilot = false;
};

struct Board {
    std::vector<BoardEntry> entries;
    std::optional<BoardEntry> me;
};

/// Which runs a board ranks, by its API name.
struct BoardSpec {
    enum class Kind { Conquest, Infinity, Planet, Daily } kind = Kind::Conquest;
    int planet = 0;  ///< Planet: 1-16; Daily: the day's planet (0 infinity)
    std::string day; ///< Daily: YYYY-MM-DD
};

/// A day's best run's ship path.
struct Ghost {
    int64_t run = 0;
    std::string path; ///< JSON {"every":K,"points":[...]}
};

class RunStore {
  public:
    enum class Registered { Created, Known, NameTaken };
    enum class Submitted { Queued, Duplicate };

    /// Applies the migrations.
    explicit RunStore(Database& database);

    /// Registers the secret's hash with `name` (or a generated call sign when empty); a known hash
    /// keeps its player and name.
    Registered registerPlayer(const std::string& secretHash, const std::string& name, PlayerRecord& out);
    std::optional<PlayerRecord> playerBySecret(const std::string& secretHash);
    /// False when another player has the name.
    bool rename(int64_t player, const std::string& name);
    /// Removes the player with their runs.
    void removePlayer(int64_t player);

    /// Queues a run; Duplicate (with `id` of the existing row) when its replay hash is known.
    Submitted submitRun(int64_t player, const std::string& replay, const std::string& replayHash,
                        const AdmittedRun& run, const std::string& day, int64_t& id);
    std::optional<RunRecord> run(int64_t id);
    std::optional<std::string> replay(int64_t id);

    /// Claims the oldest queued job, or one whose claim has lapsed (its verifier died), for
    /// `leaseSeconds`; nullopt when there is none.
    std::optional<Job> claimJob(const std::string& worker, int64_t leaseSeconds);
    /// Finishes a claimed job; false when the claim was lost meanwhile (nothing is written then).
    bool finishVerified(const Job& job, const VerifiedRun& result);
    bool finishRefused(const Job& job, const std::string& reason);
    /// Gives a job back after its verifier failed (`detail` says how): queued again, or refused with
    /// `finalReason` once it has had `maxAttempts` tries. False when the claim was lost.
    bool finishFailed(const Job& job, const std::string& detail, int maxAttempts,
                      const std::string& finalReason);
    /// Jobs not yet verified or refused.
    int64_t pendingJobs();

    /// The top `limit` entries of a board and `me`'s own entry (me = 0: none).
    Board board(const BoardSpec& spec, int64_t me, int limit);
    /// The ship path of the day's best daily run.
    std::optional<Ghost> dailyGhost(const std::string& day, int planet);

  private:
    Registered registerOnce(const std::string& secretHash, const std::string& name, PlayerRecord& out);
    bool finish(const Job& job, const std::string& sql, const Params& params, const std::string& outcome,
                const std::string& detail);

    Database& database_;
};

} // namespace server
