#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteStatement.h"

#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "<path>.damaged-<timestamp>", with a counter appended if that name is already taken.
std::string asideName(const std::string& path) {
    std::string base = path + ".damaged-" + timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the damaged file and its write-ahead log aside; a stale WAL left in place could otherwise be
// replayed into the fresh database.
std::string moveAside(const std::string& path) {
    std::string aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::colored(255, 0, 0, "[ERROR] cannot move damaged %s aside: %s", path.c_str(),
                     ec.message().c_str());
        fs::remove(path, ec);
        return {};
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, const char* schemaSql) {
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(path));
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string reason;
    OpenResult result = database->tryOpen(path, schemaSql, reason);
    if (result == OpenResult::Damaged) {
        database->close();
        database->movedAside_ = moveAside(path);
        Log::colored(255, 0, 0, "[ERROR] %s is damaged (%s); moved it to %s and started a fresh store",
                     path.c_str(), reason.c_str(), database->movedAside_.c_str());
        result = database->tryOpen(path, schemaSql, reason);
    }
    if (result != OpenResult::Ok) {
        database->close();
        Log::colored(255, 0, 0, "[ERROR] cannot open %s (%s); keeping its data in memory only", path.c_str(),
                     reason.c_str());
        database->inMemory_ = true;
        database->tryOpen(":memory:", schemaSql, reason);
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteDatabase::OpenResult SqliteDatabase::tryOpen(const std::string& file, const char* schemaSql,
                                                   std::string& reason) {
    int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A file that is not a database only shows it on the first read, which is this pragma.
    SqliteStatement journal(db_, "PRAGMA journal_mode=WAL");
    if (!journal.step()) return failure(reason);
    SqliteStatement check(db_, "PRAGMA integrity_check");
    if (!check.step()) return failure(reason);
    if (std::string verdict = check.columnText(0); verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    char* error = nullptr;
    code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, &error);
    if (code == SQLITE_OK) code = sqlite3_exec(db_, schemaSql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        reason = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::failure(std::string& reason) const {
    reason = sqlite3_errmsg(db_);
    return isDamageCode(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Failed;
}

bool SqliteDatabase::exec(const char* sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        Log::colored(255, 0, 0, "[ERROR] %s: %s (%s)", path_.c_str(), error ? error : sqlite3_errstr(code),
                     sql);
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqliteDatabase::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

} // namespace engine
