#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Log.h"
#include "engine/storage/SqliteStatement.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#include <thread>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string& journalMode() {
    static std::string mode = "WAL";
    return mode;
}

std::function<void()>& commitObserver() {
    static std::function<void()> observer;
    return observer;
}

int notifyCommit(void*) {
    if (commitObserver()) commitObserver()();
    return 0; // 0 lets the commit go ahead
}

bool isBusyCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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
// replayed into the fresh database. "" when the file cannot be moved: it is then left as it is.
std::string moveAside(const std::string& path) {
    std::string aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::colored(255, 0, 0, "[ERROR] cannot move damaged %s aside: %s", path.c_str(),
                     ec.message().c_str());
        return {};
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
}

// The folder's own links are resolved (it may live behind one); the file itself must not be a link,
// which the no-follow open then refuses.
std::string openName(const std::string& path) {
    std::error_code ec;
    fs::path file(path);
    if (!file.has_parent_path()) return path;
    fs::path folder = fs::canonical(file.parent_path(), ec);
    return ec ? path : (folder / file.filename()).string();
}

} // namespace

void SqliteDatabase::setJournalMode(std::string mode) {
    journalMode() = std::move(mode);
}

void SqliteDatabase::setCommitObserver(std::function<void()> observer) {
    commitObserver() = std::move(observer);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, const char* schemaSql) {
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(path));
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string reason;
    OpenResult result = OpenResult::Failed;
    if (fs::is_symlink(path, ec))
        reason = "it is a symbolic link, which is not followed";
    else
        result = database->openWhenFree(openName(path), schemaSql, reason);
    if (result == OpenResult::Damaged) {
        database->close();
        database->movedAside_ = moveAside(path);
        if (database->movedAside_.empty()) {
            reason = "it is damaged (" + reason + ") and cannot be moved aside";
        } else {
            Log::colored(255, 0, 0, "[ERROR] %s is damaged (%s); moved it to %s and started a fresh store",
                         path.c_str(), reason.c_str(), database->movedAside_.c_str());
            result = database->openWhenFree(openName(path), schemaSql, reason);
        }
    }
    if (result != OpenResult::Ok) {
        database->close();
        Log::colored(255, 0, 0, "[ERROR] cannot open %s (%s); keeping its data in memory only", path.c_str(),
                     reason.c_str());
        database->inMemory_ = true;
        database->problem_ = "cannot open " + path + ": " + reason;
        database->tryOpen(":memory:", schemaSql, reason);
    }
    return database;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openReader() const {
    if (inMemory_) return nullptr;
    std::unique_ptr<SqliteDatabase> reader(new SqliteDatabase(path_));
    int code = sqlite3_open_v2(openName(path_).c_str(), &reader->db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(reader->db_, kBusyTimeoutMs);
    if (!reader->exec("PRAGMA query_only=1")) return nullptr;
    return reader;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Opening switches the file to its journal mode, which needs the file to itself for a moment. When
// other instances open it at the same time SQLite may refuse at once instead of waiting (a wait could
// deadlock), so the open is tried again, a little later each time, for up to the busy timeout.
SqliteDatabase::OpenResult SqliteDatabase::openWhenFree(const std::string& file, const char* schemaSql,
                                                        std::string& reason) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int attempt = 1;; ++attempt) {
        OpenResult result = tryOpen(file, schemaSql, reason);
        if (result != OpenResult::Busy) return result;
        close();
        if (std::chrono::steady_clock::now() >= deadline) return OpenResult::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 * attempt, 50)));
    }
}

SqliteDatabase::OpenResult SqliteDatabase::tryOpen(const std::string& file, const char* schemaSql,
                                                   std::string& reason) {
    int code = sqlite3_open_v2(file.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A file that is not a database only shows it on the first read, which is this pragma.
    std::string journalPragma = "PRAGMA journal_mode=" + journalMode();
    SqliteStatement journal(db_, journalPragma.c_str());
    if (!journal.step()) return failure(reason);
    SqliteStatement check(db_, "PRAGMA integrity_check");
    if (!check.step()) return failure(reason);
    if (std::string verdict = check.columnText(0); verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    sqlite3_commit_hook(db_, notifyCommit, nullptr);
    char* error = nullptr;
    code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, &error);
    if (code == SQLITE_OK) code = sqlite3_exec(db_, schemaSql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        reason = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        if (isBusyCode(code)) return OpenResult::Busy;
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::failure(std::string& reason) const {
    reason = sqlite3_errmsg(db_);
    int code = sqlite3_errcode(db_);
    if (isBusyCode(code)) return OpenResult::Busy;
    return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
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
