#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/storage/SqliteStatement.h"
#include "engine/storage/StoreRecovery.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// Every store counts its commits in this one-row table; the count is mirrored in the sidecar file.
constexpr const char* kGenerationSchema =
    "CREATE TABLE IF NOT EXISTS store_generation (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "generation INTEGER NOT NULL)";

// The first of the store's own files that is a symbolic link ("" when none is). SQLite's no-follow
// flag refuses a link at the store's name; its log and shared-memory files are checked here too.
std::string plantedLink(const std::string& path) {
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return file;
    }
    return {};
}

// Makes a file's bytes durable. The browser's files live in memory and reach IndexedDB after each
// commit (the web host copies them); there the runtime's fsync would suspend the whole program from
// deep inside the store, so it is not called.
bool syncToDisk(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a reader sees the
// old file or the new one, whole; with `sync` the bytes reach the disk before the rename.
bool replaceFile(const std::string& path, const std::string& bytes, bool sync) {
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool written = done == bytes.size() && (!sync || syncToDisk(fd));
    written = ::close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

// The generation the sidecar mirrors; unset when there is none or it does not hold a number.
std::optional<int64_t> readSidecar(const std::string& path) {
    if (!RegularFile::exists(path)) return std::nullopt;
    std::string text, problem;
    int64_t value = -1;
    if (RegularFile::read(path, text, problem, 64)) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value >= 0) return value;
        problem = "it does not hold a generation";
    }
    Log::warn("[storage] ignoring %s: %s", path.c_str(), problem.c_str());
    return std::nullopt;
}

int64_t generationOf(sqlite3* db) {
    SqliteStatement query(db, "SELECT generation FROM store_generation WHERE id = 1");
    return query.step() ? query.columnInt(0) : 0;
}

/// A last good copy: how far it got and when it was made.
struct CopyInfo {
    int64_t generation = -1; ///< -1: there is no usable copy
    std::time_t time = 0;
};

// The copy is opened read-only and immutable: it is only ever replaced whole, never written in place.
CopyInfo inspectCopy(const std::string& path) {
    CopyInfo info;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return info;
    sqlite3* db = nullptr;
    // Any byte of the path but the plainest is percent-encoded, so the name cannot add URI options.
    std::string name = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            name += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    name += "?mode=ro&immutable=1";
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        SqliteStatement check(db, "PRAGMA quick_check");
        if (check.step() && check.columnText(0) == "ok") {
            info.generation = generationOf(db);
            info.time = status.st_mtime;
        }
    }
    sqlite3_close_v2(db);
    return info;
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
    if (std::string link = plantedLink(path); !link.empty())
        reason = link + " is a symbolic link the game did not make, which is not followed; remove that link "
                        "(not the file it points to) and progress is kept again";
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
    if (result == OpenResult::Ok) database->checkProgress(schemaSql);
    if (result != OpenResult::Ok) {
        database->close();
        Log::colored(255, 0, 0, "[ERROR] cannot open %s (%s); keeping its data in memory only", path.c_str(),
                     reason.c_str());
        database->inMemory_ = true;
        database->problem_ = "cannot open " + path + ": " + reason;
        bool readOnly = database->readOnly_;
        database->tryOpen(":memory:", schemaSql, reason);
        if (readOnly) database->loadReadOnly(openName(path));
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
    // SQLite opens a write-protected file read-only without a word; such a store cannot keep progress.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        readOnly_ = true;
        reason = "the file is read-only";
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
    if (code == SQLITE_OK) code = sqlite3_exec(db_, kGenerationSchema, nullptr, nullptr, &error);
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

// A store that opens empty while its copy holds progress, behind the generation its sidecar
// mirrored, or in place of a damaged file moved aside has lost commits: the last good copy goes back
// in its place when it is further along, and either way the player is told.
void SqliteDatabase::checkProgress(const char* schemaSql) {
    // The sidecar is read first: it only ever mirrors a committed generation, so a sound file read
    // after it is never behind it, whatever other instances commit meanwhile.
    std::optional<int64_t> mirrored = readSidecar(sidecarPath(path_));
    generation_ = readGeneration();
    CopyInfo copy = inspectCopy(copyPath(path_));
    copiedGeneration_ = copy.generation;
    bool behind = mirrored && generation_ < *mirrored;
    bool emptied = generation_ == 0 && copy.generation > 0;
    if (movedAside_.empty() && !behind && !emptied) return;

    StoreRecovery::Report report;
    report.path = path_;
    // A store no further along than its copy now holds what the copy holds, restored or not.
    bool restored = copy.generation >= 0 && copy.generation >= generation_ &&
                    (copy.generation == generation_ || restoreCopy(schemaSql));
    if (restored) {
        report.copyTime = copy.time;
        report.lost = mirrored ? copy.generation < *mirrored : false;
    } else {
        report.lost = true;
    }
    report.empty = generation_ == 0;
    report.movedAside = movedAside_;
    Log::colored(255, 0, 0, "[ERROR] %s", StoreRecovery::describe(report).c_str());
    StoreRecovery::record(report);
    // The sidecar follows the store as it now is, so the loss is told once, not at every launch.
    if (!inMemory_) {
        pendingGeneration_ = generation_;
        replaceFile(sidecarPath(path_), std::to_string(generation_) + "\n", false);
    }
}

// Moves the damaged file aside (unless it already was) and puts a copy of the last good copy in its
// place; false, with the store reopened as it was, when either cannot be done.
bool SqliteDatabase::restoreCopy(const char* schemaSql) {
    std::string bytes, problem;
    if (!RegularFile::read(copyPath(path_), bytes, problem)) {
        Log::warn("[storage] cannot read the copy of %s: %s", path_.c_str(), problem.c_str());
        return false;
    }
    close();
    if (movedAside_.empty()) movedAside_ = moveAside(path_);
    bool placed = !movedAside_.empty() && replaceFile(path_, bytes, true);
    std::string reason;
    if (openWhenFree(openName(path_), schemaSql, reason) != OpenResult::Ok) {
        close();
        Log::colored(255, 0, 0, "[ERROR] cannot reopen %s after restoring its copy: %s", path_.c_str(),
                     reason.c_str());
        tryOpen(":memory:", schemaSql, reason);
        inMemory_ = true;
        problem_ = "cannot open " + path_ + ": " + reason;
        return false;
    }
    generation_ = readGeneration();
    return placed;
}

// The store in memory starts from what the write-protected file holds, so the player still sees
// their progress while it cannot be saved.
void SqliteDatabase::loadReadOnly(const std::string& file) {
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(source, kBusyTimeoutMs);
        if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    sqlite3_close_v2(source);
}

int64_t SqliteDatabase::readGeneration() const {
    return generationOf(db_);
}

bool SqliteDatabase::advanceGeneration() {
    SqliteStatement advance(db_, "INSERT INTO store_generation (id, generation) VALUES (1, 1) "
                                 "ON CONFLICT(id) DO UPDATE SET generation = generation + 1");
    advance.step();
    if (advance.lastCode() != SQLITE_DONE) return false;
    pendingGeneration_ = generationOf(db_);
    return pendingGeneration_ > 0;
}

void SqliteDatabase::noteCommit() {
    if (inMemory_ || pendingGeneration_ <= generation_) return;
    generation_ = pendingGeneration_;
    // Not synced: the store's commit already is, and a sidecar lost in a crash is only behind it.
    if (!replaceFile(sidecarPath(path_), std::to_string(generation_) + "\n", false))
        Log::warn("[storage] cannot write %s: %s", sidecarPath(path_).c_str(), std::strerror(errno));
}

bool SqliteDatabase::keepCopy() {
    if (inMemory_ || inTransaction()) return false;
    int64_t generation = readGeneration();
    if (generation <= 0 || generation == copiedGeneration_) return true;
    std::string copy = copyPath(path_);
    std::string temporary = copy + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        Log::warn("[storage] cannot write %s: %s", copy.c_str(), std::strerror(errno));
        return false;
    }
    // VACUUM INTO writes a consistent snapshot into the empty file mkstemp made, named by a bound
    // parameter; the copy is synced before it replaces the old one.
    SqliteStatement vacuum(db_, "VACUUM INTO ?1");
    vacuum.bind(1, temporary);
    vacuum.step();
    bool written = vacuum.lastCode() == SQLITE_DONE && syncToDisk(fd);
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), copy.c_str()) != 0) {
        Log::warn("[storage] cannot write %s: %s", copy.c_str(), sqlite3_errmsg(db_));
        ::unlink(temporary.c_str());
        return false;
    }
    copiedGeneration_ = generation;
    return true;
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
