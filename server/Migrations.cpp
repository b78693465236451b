#include "server/Migrations.h"

#include <array>
#include <ctime>
#include <string>

namespace server {

namespace {

/// One migration: its number and its statements. In the text, {id} is the auto-numbered key's type
/// and {blob} the bytes type, the two places the databases differ.
struct Migration {
    int version;
    std::array<const char*, 8> statements;
};

constexpr std::array<Migration, 2> kMigrations{{
    {1,
     {
         "CREATE TABLE players ("
         " id {id},"
         " secret_hash TEXT NOT NULL UNIQUE,"
         " name TEXT NOT NULL,"
         " name_key TEXT NOT NULL UNIQUE,"
         " created BIGINT NOT NULL)",
         // One row per replay hash. status: queued, running (claimed by a verifier until
         // lease_until), verified or refused.
         "CREATE TABLE runs ("
         " id {id},"
         " player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
         " replay_hash TEXT NOT NULL UNIQUE,"
         " replay {blob} NOT NULL,"
         " planet INTEGER NOT NULL,"
         " ship INTEGER NOT NULL,"
         " seed BIGINT NOT NULL,"
         " daily TEXT,"
         " autopilot INTEGER NOT NULL,"
         " day TEXT NOT NULL,"
         " submitted BIGINT NOT NULL,"
         " status TEXT NOT NULL,"
         " reason TEXT,"
         " attempts INTEGER NOT NULL DEFAULT 0,"
         " claim_token TEXT,"
         " lease_until BIGINT,"
         " cleared INTEGER,"
         " points BIGINT,"
         " kills BIGINT,"
         " coins BIGINT,"
         " frames BIGINT,"
         " summary TEXT,"
         " path TEXT)",
         "CREATE INDEX runs_queue ON runs (status, id)",
         "CREATE INDEX runs_player ON runs (player_id)",
         "CREATE INDEX runs_planet_board ON runs (planet, status, cleared, frames)",
         "CREATE INDEX runs_daily_board ON runs (daily, status)",
         // Every try at verifying a run, with what came of it.
         "CREATE TABLE attempts ("
         " id {id},"
         " run_id BIGINT NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
         " worker TEXT NOT NULL,"
         " started BIGINT NOT NULL,"
         " finished BIGINT,"
         " outcome TEXT,"
         " detail TEXT)",
         "CREATE INDEX attempts_run ON attempts (run_id)",
     }},
    {2,
     {
         "CREATE INDEX runs_infinity_board ON runs (planet, status, points)",
     }},
}};

std::string dialectText(std::string text, Dialect dialect) {
    auto replace = [&text](const std::string& token, const std::string& with) {
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
            text.replace(at, token.size(), with);
    };
    replace("{id}", dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
    replace("{blob}", dialect == Dialect::Sqlite ? "BLOB" : "BYTEA");
    return text;
}

} // namespace

int Migrations::latest() {
    return kMigrations.back().version;
}

void Migrations::apply(Database& database) {
    Dialect dialect = database.dialect();
    for (const Migration& migration : kMigrations) {
        database.transact([&](Session& session) {
            // Another server starting at the same moment waits here until its migration is in.
            if (dialect == Dialect::Postgres) session.query("SELECT pg_advisory_xact_lock(7231)");
            session.query(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied BIGINT)");
            Rows done = session.query("SELECT 1 FROM schema_migrations WHERE version = $1",
                                      {int64_t(migration.version)});
            if (!done.empty()) return;
            for (const char* statement : migration.statements)
                if (statement) session.query(dialectText(statement, dialect));
            session.query("INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)",
                          {int64_t(migration.version), int64_t(std::time(nullptr))});
        });
    }
}

} // namespace server
