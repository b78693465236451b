#pragma once
// A prepared SQLite statement with bound parameters; the only way the storage code runs SQL with values.

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Owns one prepared statement. Parameters are 1-based as in SQLite; values are always bound, never
/// spliced into the SQL text.
class SqliteStatement {
  public:
    /// Prepares `sql` on `db`; valid() is false when preparing failed.
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// True when the statement was prepared.
    bool valid() const { return stmt_ != nullptr; }
    /// Binds a text parameter (copied).
    void bind(int index, const std::string& value);
    /// Binds an integer parameter.
    void bind(int index, int64_t value);
    /// Binds a floating-point parameter.
    void bind(int index, double value);
    /// Runs one step: true while a row is available, false when done or on error (see lastCode()).
    bool step();
    /// Resets the statement and clears its bindings so it can run again.
    void reset();
    /// Column of the current row as an integer.
    int64_t columnInt(int column) const;
    /// Column of the current row as a double.
    double columnDouble(int column) const;
    /// Column of the current row as text ("" for NULL).
    std::string columnText(int column) const;
    /// The prepared statement, for column type queries.
    sqlite3_stmt* raw() const { return stmt_; }
    /// SQLite result code of the last step (SQLITE_ROW, SQLITE_DONE or an error).
    int lastCode() const { return lastCode_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int lastCode_ = 0;
};

} // namespace engine
