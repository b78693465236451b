#pragma once
// Local leaderboards: scores per board name, kept in their own SQLite file.

#include "engine/storage/SqliteDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Scores per board in the table scores(board TEXT, score INTEGER, time INTEGER). A submission that
/// beats the board's best is committed at once as a new row; one that does not adds nothing, as on
/// an online board. Every board keeps its best kMaxPerBoard scores.
class ScoreTable {
  public:
    /// One kept score; `time` is seconds since the Unix epoch.
    struct Entry {
        std::string board;
        int64_t score = 0;
        int64_t time = 0;
    };

    /// Scores kept per board; lower ones are dropped.
    static constexpr int kMaxPerBoard = 100;

    /// Opens (or creates) the table at `path`, recovering from a damaged file like the settings store.
    static std::unique_ptr<ScoreTable> open(const std::string& path);
    /// The default file: scores.db in the settings store's folder.
    static std::string defaultPath();

    /// Records `score` on `board` now, durably, when it beats the board's best; true when recorded.
    bool submit(const std::string& board, int64_t score);
    /// The highest score of `board`, if it has any.
    std::optional<int64_t> best(const std::string& board);
    /// Up to `count` best scores of `board`, highest first (earlier first among equals).
    std::vector<Entry> top(const std::string& board, int count);
    /// Path of the database file.
    const std::string& path() const { return db_->path(); }

  private:
    explicit ScoreTable(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
    std::unique_ptr<SqliteDatabase> db_;
};

} // namespace engine
