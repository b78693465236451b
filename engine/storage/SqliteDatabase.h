#pragma once
// One SQLite database file opened for durable writes, with recovery from a damaged file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;

namespace engine {

/// An open SQLite connection in WAL mode with synchronous=FULL: once a transaction has committed it
/// survives the process being killed and, since the WAL is synced at every commit, power loss too.
/// The file is opened without following a symbolic link, so a link planted in the data folder cannot
/// send writes elsewhere. Other processes may use the same file: a busy timeout lets each wait its
/// turn for the write lock.
/// A host whose file system cannot keep a WAL chooses another journal mode before any store opens.
class SqliteDatabase {
  public:
    /// The journal mode of every database opened from now on ("WAL" unless a host sets another).
    static void setJournalMode(std::string mode);
    /// Called on every commit of any open database, just before the commit completes; a host that
    /// has to copy the files somewhere (the browser's storage) schedules that here. Empty = none.
    static void setCommitObserver(std::function<void()> observer);

    /// Opens (or creates) `path`, creating its directory, and runs `schemaSql` (statements without
    /// parameters). A file that is not a database, or fails the integrity check, is renamed to
    /// "<path>.damaged-<timestamp>" (logged) and a fresh database is created in its place; a damaged
    /// file that cannot be moved is never deleted. When the file cannot be opened at all (or the
    /// damaged one cannot be moved), an in-memory database is used so the game still runs, and
    /// problem() says why (logged).
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, const char* schemaSql);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// The raw connection, for preparing statements.
    sqlite3* handle() const { return db_; }
    /// A second connection to this file, for reads beside this one's writes (it refuses to write);
    /// null when the file cannot be opened again or the data lives in memory.
    std::unique_ptr<SqliteDatabase> openReader() const;
    /// Runs SQL without parameters; logs and returns false on error.
    bool exec(const char* sql);
    /// True while a transaction is open on this connection.
    bool inTransaction() const;
    /// The file path asked for.
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved on open ("" when none was).
    const std::string& movedAsidePath() const { return movedAside_; }
    /// True when the file could not be opened and the data lives in memory only.
    bool inMemory() const { return inMemory_; }
    /// Why the file could not be used ("" when it is in use).
    const std::string& problem() const { return problem_; }
    /// How long a connection waits for another process's write lock, milliseconds.
    static constexpr int kBusyTimeoutMs = 10000;

    /// Inside a write transaction: counts it in the file's generation, the number of transactions
    /// committed into it. False when that cannot be written (the transaction should roll back).
    bool advanceGeneration();
    /// After a commit that advanced the generation: mirrors it in the sidecar "<path>.generation",
    /// written beside it and renamed into place. A store found behind its sidecar has lost commits.
    void noteCommit();
    /// Outside a transaction: writes the last good copy "<path>.last-good" (VACUUM INTO a temporary
    /// file, synced, renamed over the old copy) when the file has committed since the copy was made.
    /// False (logged) when it cannot be written; the old copy then stays.
    bool keepCopy();
    /// The generation committed, as this connection last saw it.
    int64_t generation() const { return generation_; }
    /// The sidecar and the last good copy of the store at `path`.
    static std::string sidecarPath(const std::string& path) { return path + ".generation"; }
    static std::string copyPath(const std::string& path) { return path + ".last-good"; }

  private:
    explicit SqliteDatabase(std::string path) : path_(std::move(path)) {}

    enum class OpenResult { Ok, Damaged, Failed, Busy };
    OpenResult tryOpen(const std::string& file, const char* schemaSql, std::string& reason);
    OpenResult openWhenFree(const std::string& file, const char* schemaSql, std::string& reason);
    OpenResult failure(std::string& reason) const;
    void close();
    void checkProgress(const char* schemaSql);
    bool restoreCopy(const char* schemaSql);
    int64_t readGeneration() const;
    void loadReadOnly(const std::string& file);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string movedAside_;
    std::string problem_;
    bool inMemory_ = false;
    bool readOnly_ = false;         // the file opened, but only for reading
    int64_t generation_ = 0;        // committed, as last read or written
    int64_t pendingGeneration_ = 0; // advanced inside the open transaction
    int64_t copiedGeneration_ = -1; // of the last good copy (-1: none)
};

} // namespace engine
