/*
 * Keeps the highest scores of each board in a SQLite table. A submission reads the current best,
 * inserts the new row and trims the board inside one transaction, so a failure at any step leaves
 * no partial change. Reads are single queries that share the connection in db_.
 */
#include "engine/storage/ScoreTable.h"

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteStatement.h"

#include <ctime>
#include <sqlite3.h>

namespace engine {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS scores ("
                                "board TEXT NOT NULL, score INTEGER NOT NULL, time INTEGER NOT NULL);"
                                "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC)";

} // namespace

std::unique_ptr<ScoreTable> ScoreTable::open(const std::string& path) {
    return std::unique_ptr<ScoreTable>(new ScoreTable(SqliteDatabase::open(path, kSchema)));
}

std::string ScoreTable::defaultPath() {
    return Settings::dataDirectory() + "/scores.db";
}

bool ScoreTable::submit(const std::string& board, int64_t score) {
    // Taking the write lock before reading the best keeps another connection from inserting
    // between that read and the insert.
    if (!db_->exec("BEGIN IMMEDIATE")) return false;
    // Like an online board, a score that does not beat the player's best on it is not a new entry.
    std::optional<int64_t> stored = best(board);
    // With a best of 500, 500 is turned away and 501 goes in; an empty board takes any score, even
    // zero or below.
    if (stored && score <= *stored) {
        db_->exec("COMMIT");
        return false;
    }
    SqliteStatement insert(db_->handle(), "INSERT INTO scores (board, score, time) VALUES (?1, ?2, ?3)");
    insert.bind(1, board);
    insert.bind(2, score);
    insert.bind(3, static_cast<int64_t>(std::time(nullptr)));
    insert.step();
    // Ranks rows in the same order as top(), so when a 101st row arrives the one top() would list
    // last is deleted.
    SqliteStatement prune(db_->handle(),
                          "DELETE FROM scores WHERE board = ?1 AND rowid NOT IN (SELECT rowid FROM scores "
                          "WHERE board = ?1 ORDER BY score DESC, time ASC, rowid ASC LIMIT ?2)");
    prune.bind(1, board);
    prune.bind(2, static_cast<int64_t>(kMaxPerBoard));
    prune.step();
    if (insert.lastCode() != SQLITE_DONE || prune.lastCode() != SQLITE_DONE || !db_->advanceGeneration() ||
        !db_->exec("COMMIT")) {
        Log::colored(255, 0, 0, "[ERROR] %s: cannot record a score on %s: %s", path().c_str(), board.c_str(),
                     sqlite3_errmsg(db_->handle()));
        // SQLite rolls back by itself on some errors, and a second ROLLBACK would then fail. The
        // message is logged first because this call can replace it.
        if (db_->inTransaction()) db_->exec("ROLLBACK");
        return false;
    }
    // A new best ends a run: the boards keep their last good copy from here.
    db_->noteCommit();
    db_->keepCopy();
    return true;
}

std::optional<int64_t> ScoreTable::best(const std::string& board) {
    // MAX over no rows still yields one NULL row; HAVING removes it, so an empty board gives
    // nullopt, not 0.
    SqliteStatement query(db_->handle(),
                          "SELECT MAX(score) FROM scores WHERE board = ?1 HAVING COUNT(*) > 0");
    query.bind(1, board);
    if (!query.step()) return std::nullopt;
    return query.columnInt(0);
}

std::vector<ScoreTable::Entry> ScoreTable::top(const std::string& board, int count) {
    SqliteStatement query(db_->handle(), "SELECT score, time FROM scores WHERE board = ?1 "
                                         "ORDER BY score DESC, time ASC, rowid ASC LIMIT ?2");
    query.bind(1, board);
    // SQLite reads a negative LIMIT as no limit, so a negative count returns the whole board.
    query.bind(2, static_cast<int64_t>(count));
    std::vector<Entry> entries;
    while (query.step()) entries.push_back({board, query.columnInt(0), query.columnInt(1)});
    return entries;
}

} // namespace engine
