#pragma once
// The one interface the service's storage goes through: SQL statements with numbered parameters
// ($1, $2, …) in transactions, so the same queries run on SQLite (the embedded default) and on
// PostgreSQL (for deployment). One implementation per database: SqliteDatabase, PostgresDatabase.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

/// Bytes stored as a blob (SQLite BLOB, PostgreSQL BYTEA).
struct Blob {
    std::string bytes;
};

/// One statement parameter.
using Value = std::variant<std::nullptr_t, int64_t, std::string, Blob>;
using Params = std::vector<Value>;

/// One result row; every field as text (blobs as their bytes), null as nullopt.
struct Row {
    std::vector<std::optional<std::string>> fields;

    bool isNull(size_t column) const { return !fields.at(column).has_value(); }
    /// The field as an integer (0 when null).
    int64_t integer(size_t column) const;
    /// The field's text ("" when null).
    std::string text(size_t column) const { return fields.at(column).value_or(""); }
};
using Rows = std::vector<Row>;

/// Which SQL the database speaks where the two differ (the schema's types, row locking).
enum class Dialect { Sqlite, Postgres };

/// A statement failed; `conflict` when it broke a unique constraint.
struct DatabaseError : std::runtime_error {
    DatabaseError(const std::string& what, bool conflict) : std::runtime_error(what), conflict(conflict) {}
    bool conflict;
};

/// Statements inside one transaction.
class Session {
  public:
    virtual ~Session() = default;
    /// Runs one statement with $1…$N bound to `params`; the rows it returns. Throws DatabaseError.
    virtual Rows query(const std::string& sql, const Params& params = {}) = 0;
};

/// A database the service keeps its records in. Safe to use from several threads at once.
class Database {
  public:
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    /// Runs `work` in one transaction: committed when it returns, rolled back when it throws (the
    /// exception goes on to the caller).
    virtual void transact(const std::function<void(Session&)>& work) = 0;
    /// One statement in a transaction of its own.
    Rows query(const std::string& sql, const Params& params = {});

    /// Opens `url`: "sqlite:PATH" or "postgresql://…" (also "postgres://…"). Null with `error` set
    /// when the URL is of neither kind or the database cannot be opened.
    static std::unique_ptr<Database> open(const std::string& url, std::string& error);
};

} // namespace server
