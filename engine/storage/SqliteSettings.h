#pragma once
// The settings store over one SQLite table.

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

/// Settings kept in the table settings(key TEXT PRIMARY KEY, type TEXT, value). Values set wait in
/// memory until flush() hands them, as one group, to a writer thread that commits them in one
/// immediate transaction with the full sync, groups in the order they were handed over; the frame
/// does not wait for the disk. A transaction takes the file's write lock on the caller's thread (after
/// the writer has finished every earlier group), and its end hands the group and the lock to the
/// writer, which commits it. Reads see values set or handed over at once, and read the file through
/// a connection of their own that never keeps a statement open, so no stale read snapshot keeps the
/// writer from taking the write lock. A group that cannot be written (the disk is full, the file is
/// locked too long) is rolled back and its values kept for the next flush; the first failure is
/// logged and reported by problem(). Without a writer thread (setWritesInBackground(false), or a
/// store kept in memory) each flush commits on the caller's thread.
class SqliteSettings final : public Settings {
  public:
    /// Opens the store at `path` (see SqliteDatabase::open for recovery from a damaged file).
    explicit SqliteSettings(const std::string& path);
    ~SqliteSettings() override;

    bool getBool(const std::string& key, bool fallback = false) override;
    int getInt(const std::string& key, int fallback = 0) override;
    float getFloat(const std::string& key, float fallback = 0.0f) override;
    std::string getString(const std::string& key, const std::string& fallback = "") override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) override;
    void flush() override;
    void beginTransaction() override;
    void endTransaction() override;
    void waitForWrites() override;
    void keepCopy() override;
    std::string problem() const override;
    const std::string& path() const override { return path_; }

    /// Where a damaged file was moved when the store opened ("" when none was).
    const std::string& movedAsidePath() const { return db_->movedAsidePath(); }
    /// The writing connection, once the writer is idle, for tests that make it fail (a size limit).
    SqliteDatabase& database();
    /// Values set but not on disk once every group handed over has been written or has failed.
    size_t unsavedCount();
    /// Transactions committed since the store opened (each is one flush to disk), once the writer is idle.
    size_t commitCount();

  private:
    /// One value as SQLite keeps it: an integer, a real or a text.
    struct Value {
        std::string type;
        enum class Kind { Integer, Real, Text } kind = Kind::Integer;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
        int64_t asInteger() const;
        double asReal() const;
        std::string asText() const;
    };
    using Values = std::map<std::string, Value>;
    /// Values committed together; `locked` when the caller's transaction already holds the write lock.
    struct Group {
        uint64_t number = 0;
        Values values;
        bool locked = false;
        bool copy = false; ///< the last good copy is made once the group is written
    };
    /// A value handed over and not yet on disk, with the group that carries it.
    struct Unsaved {
        Value value;
        uint64_t group = 0;
    };

    std::optional<Value> read(const std::string& key);
    std::optional<Value> readFile(const std::string& key);
    void set(const std::string& key, Value value);
    bool lock();
    void handOver(bool copy = false);
    void commit(const Group& group);
    bool write(const Group& group, std::string& reason);
    bool writeValues(const Values& values);
    void settle(const Group& group, bool written, const std::string& reason);
    void runWriter();
    void waitUntilIdle(std::unique_lock<std::mutex>& hold);
    void reportFailure(const std::string& what, size_t count);
    void openReader();

    std::string path_;
    std::unique_ptr<SqliteDatabase> db_;     // writes; reads too when there is no writer thread
    std::unique_ptr<SqliteDatabase> reader_; // reads while the writer commits (null without a writer)
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
    Values pending_; // set on the caller's thread and not yet handed over
    int depth_ = 0;
    bool locked_ = false;
    bool copyAfterTransaction_ = false;

    mutable std::mutex mutex_; // guards everything below
    std::condition_variable changed_;
    std::deque<Group> queue_;
    std::map<std::string, Unsaved> unsaved_; // handed over, not yet on disk: the newest value per key
    Values failed_;                          // from groups that could not be written, for the next flush
    uint64_t groupsHanded_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    size_t commits_ = 0;
    std::string failure_;
    std::thread writer_; // last: starts once everything above is ready
};

} // namespace engine
