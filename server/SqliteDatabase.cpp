#include "server/SqliteDatabase.h"

#include <sqlite3.h>

namespace server {

namespace {

// Reads the code and message from the connection, so it has to run before another SQLite call
// replaces them. The extended code tells a duplicate key from other constraint failures: a broken
// foreign key gives conflict = false.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    int code = sqlite3_extended_errcode(db);
    bool conflict = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
    throw DatabaseError(what + ": " + sqlite3_errmsg(db), conflict);
}

void bind(sqlite3* db, sqlite3_stmt* statement, const Params& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        // Parameters are matched by name, params[0] being $1, so a statement may repeat a number
        // or leave one out.
        std::string name = "$" + std::to_string(i + 1);
        int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0) continue; // the statement does not use this parameter
        const Value& value = params[i];
        int status = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value))
            status = sqlite3_bind_null(statement, index);
        else if (const int64_t* number = std::get_if<int64_t>(&value))
            status = sqlite3_bind_int64(statement, index, *number);
        else if (const std::string* text = std::get_if<std::string>(&value))
            status = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
        else {
            const std::string& bytes = std::get<Blob>(value).bytes;
            status = sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        }
        if (status != SQLITE_OK) fail(db, "cannot bind " + name);
    }
}

Row readRow(sqlite3_stmt* statement) {
    Row row;
    int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
            row.fields.emplace_back();
            continue;
        }
        // The blob is fetched before its size because the fetch may convert the value. A
        // zero-length blob gives a null pointer, which becomes an empty string.
        const void* data = sqlite3_column_blob(statement, c);
        int size = sqlite3_column_bytes(statement, c);
        row.fields.emplace_back(std::string(static_cast<const char*>(data), data ? size_t(size) : 0));
    }
    return row;
}

class SqliteSession : public Session {
  public:
    explicit SqliteSession(sqlite3* db) : db_(db) {}
    Rows query(const std::string& sql, const Params& params) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            fail(db_, "cannot prepare a statement");
        Rows rows;
        // The statement is finalized on a throw too; one left open would make sqlite3_close refuse
        // to close the connection.
        try {
            bind(db_, statement, params);
            int status = SQLITE_OK;
            while ((status = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(readRow(statement));
            if (status != SQLITE_DONE) fail(db_, "a statement failed");
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* db_;
};

} // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    if (path.empty()) throw DatabaseError("sqlite: needs a file path (sqlite:PATH)", false);
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle. Its message is read before the close, and the
        // close is done here because the destructor does not run after a throwing constructor.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + path + ": " + message, false);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    SqliteSession session(db_);
    session.query("PRAGMA journal_mode=WAL", {});
    session.query("PRAGMA foreign_keys=ON", {});
    session.query("PRAGMA synchronous=NORMAL", {});
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

// The mutex is not recursive, so the work must not call transact() again.
void SqliteDatabase::transact(const std::function<void(Session&)>& work) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteSession session(db_);
    // IMMEDIATE takes the write lock at the start, so two processes never both read a queued job
    // and then both try to claim it.
    session.query("BEGIN IMMEDIATE", {});
    try {
        work(session);
        session.query("COMMIT", {});
    } catch (...) {
        // Run without the throwing query(), so a failing ROLLBACK cannot replace the exception
        // being passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace server
