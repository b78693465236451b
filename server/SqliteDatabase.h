#pragma once
// The embedded database: one SQLite file, no set-up. Several server processes may share the file.

#include "server/Database.h"

#include <mutex>
#include <string>

struct sqlite3;

namespace server {

/// A SQLite file in write-ahead-log mode with foreign keys on. One connection, one transaction at a
/// time within the process; other processes wait for the file's lock up to BUSY_TIMEOUT_MS.
class SqliteDatabase : public Database {
  public:
    /// How long a statement waits for another process's write lock, milliseconds.
    static constexpr int BUSY_TIMEOUT_MS = 10000;

    /// Opens (creating) the file at `path`; throws DatabaseError when it cannot.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    void transact(const std::function<void(Session&)>& work) override;

  private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace server
