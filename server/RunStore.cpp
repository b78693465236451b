/*
 * Keeps players, submitted runs and verification attempts in SQL tables, and reads the boards back
 * from them. A run is inserted as queued, becomes running when claimJob gives it a token and a
 * lease, and ends as verified or refused, or returns to queued after a failed try. The finish
 * methods share one guarded update, which matches only while the job's token is still the one in
 * the row. Boards are not stored: each read ranks the verified rows afresh. Steps that must agree
 * run inside one transaction, and unique keys settle races between callers.
 */
#include "server/RunStore.h"

#include "server/CallSign.h"
#include "server/Migrations.h"

#include <cstdio>
#include <ctime>
#include <random>

namespace server {

namespace {

// Whole seconds. Leases are both written and compared with this clock, so processes sharing one
// database need clocks that roughly agree.
int64_t now() {
    return int64_t(std::time(nullptr));
}

// Four 32-bit draws of eight hex digits each give 32 characters; the 33rd byte of the buffer holds
// the terminator.
std::string randomToken() {
    std::random_device device;
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    return text;
}

/// A board's rows, its per-player best and its order, as SQL over the runs table. Only fixed text
/// goes in here; every value the request carries is a bound parameter.
struct BoardQuery {
    // The WHERE condition, without the keyword, so callers can append further AND terms.
    std::string filter;
    // The column shown as the entry's score.
    std::string score;
    // Ends in id, so no two rows tie and a ranking comes out the same on each read.
    std::string order;
};

/// `slot` is the placeholder of the planet or day the board is of.
BoardQuery queryOf(const BoardSpec& spec, const std::string& slot) {
    // Shared by all the filters, so queued, running and refused runs stay off the boards.
    const std::string verified = "status = 'verified'";
    const BoardQuery infinity{verified + " AND planet = 0", "points", "points DESC, frames ASC, id ASC"};
    const BoardQuery clears{verified + " AND cleared = 1", "frames", "frames ASC, kills DESC, id ASC"};
    switch (spec.kind) {
    case BoardSpec::Kind::Conquest:
        // Ranks players by the highest planet cleared: someone who cleared 3 and 7 stands at 7,
        // and of two players at 7 the one whose run has the lower id comes first.
        return {verified + " AND cleared = 1 AND planet > 0", "planet", "planet DESC, id ASC"};
    case BoardSpec::Kind::Infinity:
        return infinity;
    case BoardSpec::Kind::Planet:
        return {clears.filter + " AND planet = " + slot, clears.score, clears.order};
    case BoardSpec::Kind::Daily:
        // The day's planet decides the contest: planet 0 ranks by points as the infinity board
        // does, any other by fewest frames among cleared runs.
        const BoardQuery& base = spec.planet == 0 ? infinity : clears;
        return {base.filter + " AND daily = " + slot, base.score, base.order};
    }
    return infinity;
}

// Gives the value for the slot in queryOf's filter, an integer for a planet and text for a day.
// Only those two kinds have a slot.
Value boardParameter(const BoardSpec& spec) {
    if (spec.kind == BoardSpec::Kind::Planet) return int64_t(spec.planet);
    return spec.day;
}

// Reads by position, so the indexes must follow the column order of the final SELECT in board().
// Column 9, the player id, is read there and not here.
BoardEntry entryOf(const Row& row) {
    BoardEntry entry;
    entry.rank = row.integer(0);
    entry.name = row.text(1);
    entry.score = row.integer(2);
    entry.kills = row.integer(3);
    entry.coins = row.integer(4);
    entry.frames = row.integer(5);
    entry.run = row.integer(6);
    entry.date = row.text(7);
    entry.autopilot = row.integer(8) != 0;
    return entry;
}

} // namespace

RunStore::RunStore(Database& database) : database_(database) {
    Migrations::apply(database_);
}

RunStore::Registered RunStore::registerPlayer(const std::string& secretHash, const std::string& name,
                                              PlayerRecord& out) {
    // Two registrations racing (the same secret twice, or one name) meet at a unique key: the loser
    // looks again and finds the winner's row.
    for (int tries = 0;; ++tries) {
        try {
            // A conflict on the first try is retried once, which now finds the row that won; a
            // second conflict, or any other database error, goes to the caller.
            return registerOnce(secretHash, name, out);
        } catch (const DatabaseError& e) {
            if (!e.conflict || tries > 0) throw;
        }
    }
}

RunStore::Registered RunStore::registerOnce(const std::string& secretHash, const std::string& name,
                                            PlayerRecord& out) {
    Registered outcome = Registered::Created;
    database_.transact([&](Session& session) {
        // The secret is looked up before the name, so registering again succeeds even if the name
        // asked for belongs to someone else.
        Rows known = session.query("SELECT id, name FROM players WHERE secret_hash = $1", {secretHash});
        if (!known.empty()) {
            out = {known[0].integer(0), known[0].text(1)};
            outcome = Registered::Known;
            return;
        }
        std::string chosen = name;
        std::mt19937_64 draw(std::random_device{}());
        // Runs only when no name was given: up to 50 generated call signs are tried until one has
        // a free key.
        for (int tries = 0; chosen.empty() && tries < 50; ++tries) {
            std::string candidate = CallSign::generate(draw());
            if (session.query("SELECT 1 FROM players WHERE name_key = $1", {CallSign::key(candidate)})
                    .empty())
                chosen = candidate;
        }
        // Names are compared by their key, not their spelling, so two spellings with one key count
        // as the same name.
        if (session.query("SELECT 1 FROM players WHERE name_key = $1", {CallSign::key(chosen)}).size() > 0) {
            outcome = Registered::NameTaken;
            return;
        }
        Rows made = session.query(
            "INSERT INTO players (secret_hash, name, name_key, created) VALUES ($1, $2, $3, $4) RETURNING id",
            {secretHash, chosen, CallSign::key(chosen), now()});
        out = {made.at(0).integer(0), chosen};
    });
    return outcome;
}

std::optional<PlayerRecord> RunStore::playerBySecret(const std::string& secretHash) {
    Rows rows = database_.query("SELECT id, name FROM players WHERE secret_hash = $1", {secretHash});
    if (rows.empty()) return std::nullopt;
    return PlayerRecord{rows[0].integer(0), rows[0].text(1)};
}

bool RunStore::rename(int64_t player, const std::string& name) {
    bool renamed = false;
    try {
        database_.transact([&](Session& session) {
            Rows holder = session.query("SELECT id FROM players WHERE name_key = $1", {CallSign::key(name)});
            // Holding the key oneself is no obstacle, so a player can change the spelling of a
            // name whose key stays the same.
            if (!holder.empty() && holder[0].integer(0) != player) return;
            session.query("UPDATE players SET name = $1, name_key = $2 WHERE id = $3",
                          {name, CallSign::key(name), player});
            renamed = true;
        });
    } catch (const DatabaseError& e) {
        if (!e.conflict) throw;
        return false; // another player took the name at the same moment
    }
    return renamed;
}

void RunStore::removePlayer(int64_t player) {
    database_.transact([&](Session& session) {
        // Attempts go first because they are found through the player's runs; with the runs
        // deleted, this subquery would match nothing and leave them behind.
        session.query("DELETE FROM attempts WHERE run_id IN (SELECT id FROM runs WHERE player_id = $1)",
                      {player});
        session.query("DELETE FROM runs WHERE player_id = $1", {player});
        session.query("DELETE FROM players WHERE id = $1", {player});
    });
}

RunStore::Submitted RunStore::submitRun(int64_t player, const std::string& replay,
                                        const std::string& replayHash, const AdmittedRun& run,
                                        const std::string& day, int64_t& id) {
    Submitted outcome = Submitted::Queued;
    database_.transact([&](Session& session) {
        // A free run stores NULL, which equals no day and so never matches a daily board's filter.
        Value daily = run.daily.empty() ? Value(nullptr) : Value(run.daily);
        // The insert itself tests for a duplicate: a known hash returns no row instead of failing,
        // so two simultaneous submissions of one replay cannot both be queued.
        Rows made = session.query("INSERT INTO runs (player_id, replay_hash, replay, planet, ship, seed, "
                                  "daily, autopilot, day, submitted,"
                                  " status) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, 'queued')"
                                  " ON CONFLICT (replay_hash) DO NOTHING RETURNING id",
                                  {player, replayHash, Blob{replay}, int64_t(run.planet), int64_t(run.ship),
                                   int64_t(run.seed), daily, int64_t(run.autopilot ? 1 : 0), day, now()});
        if (!made.empty()) {
            id = made[0].integer(0);
            return;
        }
        outcome = Submitted::Duplicate;
        // Looked up by hash alone, so the existing run may belong to a different player.
        id = session.query("SELECT id FROM runs WHERE replay_hash = $1", {replayHash}).at(0).integer(0);
    });
    return outcome;
}

std::optional<RunRecord> RunStore::run(int64_t id) {
    Rows rows = database_.query("SELECT r.id, r.status, r.reason, r.summary, p.name FROM runs r"
                                " JOIN players p ON p.id = r.player_id WHERE r.id = $1",
                                {id});
    if (rows.empty()) return std::nullopt;
    const Row& row = rows[0];
    std::string status = row.text(1) == "running" ? "queued" : row.text(1);
    return RunRecord{row.integer(0), status, row.text(2), row.text(3), row.text(4)};
}

std::optional<std::string> RunStore::replay(int64_t id) {
    Rows rows = database_.query("SELECT replay FROM runs WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return rows[0].text(0);
}

std::optional<Job> RunStore::claimJob(const std::string& worker, int64_t leaseSeconds) {
    std::optional<Job> job;
    // PostgreSQL: rows another transaction is claiming are skipped, so pools never wait on each
    // other. SQLite: the transaction holds the file's write lock, so claims are one at a time.
    std::string lock = database_.dialect() == Dialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
    database_.transact([&](Session& session) {
        std::string token = randomToken();
        int64_t time = now();
        // Picking and marking happen in one statement. A claim made at 1000 with a 210 second
        // lease runs to 1210 and can be taken over from 1211 on. The new token replaces the old
        // one, which shuts out the previous holder.
        Rows rows = session.query(
            "UPDATE runs SET status = 'running', claim_token = $1, lease_until = $2, attempts = attempts + 1"
            " WHERE id = (SELECT id FROM runs WHERE status = 'queued' OR (status = 'running' AND lease_until "
            "< $3)"
            " ORDER BY id LIMIT 1" +
                lock + ") RETURNING id, replay, attempts",
            {token, time + leaseSeconds, time});
        if (rows.empty()) return;
        // RETURNING gives the row after the update, so attempts is 1 on a first claim.
        Job claimed{rows[0].integer(0), rows[0].text(1), token, int(rows[0].integer(2)), 0};
        claimed.attempt =
            session
                .query("INSERT INTO attempts (run_id, worker, started) VALUES ($1, $2, $3) RETURNING id",
                       {claimed.id, worker, time})
                .at(0)
                .integer(0);
        job = std::move(claimed);
    });
    return job;
}

// `sql` is an UPDATE up to its SET list, without a WHERE. `params` must begin with the job's id
// and token, which the appended condition reads as $1 and $2; the values of `sql` itself start at
// $3.
bool RunStore::finish(const Job& job, const std::string& sql, const Params& params,
                      const std::string& outcome, const std::string& detail) {
    bool held = false;
    database_.transact([&](Session& session) {
        // Only the holder of the current claim may finish the job: a verifier whose claim lapsed
        // and was taken over writes nothing, so no run is verified twice.
        Rows rows = session.query(
            sql + " WHERE id = $1 AND claim_token = $2 AND status = 'running' RETURNING id", params);
        held = !rows.empty();
        // The attempt's row is closed either way; after a lost claim it records that instead of
        // the outcome, while the run stays untouched.
        session.query("UPDATE attempts SET finished = $1, outcome = $2, detail = $3 WHERE id = $4",
                      {now(), held ? outcome : "claim lost", detail, job.attempt});
    });
    return held;
}

// Points are stored with the run so the infinity order can sort on a column: 10 coins and 7 kills
// give 5 * 10 + 7 = 57.
bool RunStore::finishVerified(const Job& job, const VerifiedRun& result) {
    return finish(
        job,
        "UPDATE runs SET status = 'verified', claim_token = NULL, cleared = $3, kills = $4, coins = $5,"
        " frames = $6, points = $7, summary = $8, path = $9",
        {job.id, job.token, int64_t(result.cleared ? 1 : 0), result.kills, result.coins, result.frames,
         5 * result.coins + result.kills, result.summary, result.path},
        "verified", "");
}

bool RunStore::finishRefused(const Job& job, const std::string& reason) {
    return finish(job, "UPDATE runs SET status = 'refused', claim_token = NULL, reason = $3",
                  {job.id, job.token, reason}, "refused", reason);
}

bool RunStore::finishFailed(const Job& job, const std::string& detail, int maxAttempts,
                            const std::string& finalReason) {
    // With maxAttempts 3, failures of tries 1 and 2 queue the run again and the third refuses it.
    // The attempt's row then holds the final reason, not `detail`. A requeued run keeps its id, so
    // it is claimed before newer ones.
    if (job.attempts >= maxAttempts) return finishRefused(job, finalReason);
    return finish(job, "UPDATE runs SET status = 'queued', claim_token = NULL, lease_until = NULL",
                  {job.id, job.token}, "failed", detail);
}

int64_t RunStore::pendingJobs() {
    return database_.query("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'running')")
        .at(0)
        .integer(0);
}

// Works in two rankings: `best` numbers each player's runs and keeps the first, then `ranked`
// numbers those across players. With limit 10 and `me` in place 42, eleven rows come back, and the
// last fills only board.me.
Board RunStore::board(const BoardSpec& spec, int64_t me, int limit) {
    BoardQuery q = queryOf(spec, "$3");
    Params params{me, int64_t(limit)};
    // $3 appears in the SQL only for these two kinds, so the parameter is added only for them.
    if (spec.kind == BoardSpec::Kind::Planet || spec.kind == BoardSpec::Kind::Daily)
        params.push_back(boardParameter(spec));
    std::string sql =
        "WITH best AS (SELECT id, player_id, planet, points, kills, coins, frames, day, autopilot,"
        " ROW_NUMBER() OVER (PARTITION BY player_id ORDER BY " +
        q.order + ") AS pick FROM runs WHERE " + q.filter + "), ranked AS (SELECT id, player_id, " + q.score +
        " AS score, kills, coins, frames, day, autopilot,"
        " ROW_NUMBER() OVER (ORDER BY " +
        q.order +
        ") AS place FROM best WHERE pick = 1)"
        " SELECT r.place, p.name, r.score, r.kills, r.coins, r.frames, r.id, r.day, r.autopilot, r.player_id"
        " FROM ranked r JOIN players p ON p.id = r.player_id WHERE r.place <= $2 OR r.player_id = $1"
        " ORDER BY r.place";
    Board board;
    for (const Row& row : database_.query(sql, params)) {
        BoardEntry entry = entryOf(row);
        // Must come before the next line, which moves the entry away.
        if (row.integer(9) == me) board.me = entry;
        if (entry.rank <= limit) board.entries.push_back(std::move(entry));
    }
    return board;
}

// Uses the daily board's filter and order, but skips runs without a path, so the ghost may come
// from a run below the top one.
std::optional<Ghost> RunStore::dailyGhost(const std::string& day, int planet) {
    BoardQuery q = queryOf({BoardSpec::Kind::Daily, planet, day}, "$1");
    Rows rows = database_.query("SELECT id, path FROM runs WHERE " + q.filter +
                                    " AND path IS NOT NULL ORDER BY " + q.order + " LIMIT 1",
                                {day});
    if (rows.empty()) return std::nullopt;
    return Ghost{rows[0].integer(0), rows[0].text(1)};
}

} // namespace server
