#pragma once
// The settings store over one SQLite table.

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Settings kept in the table settings(key TEXT PRIMARY KEY, type TEXT, value). Values set wait in
/// memory until flush() writes them all in one immediate transaction; a flush that cannot write
/// (the disk is full, the file is locked too long) keeps them and the next flush tries again, and
/// the first failure is logged. Reads see unflushed values and never leave a statement open, so no
/// stale read snapshot keeps this connection from taking the write lock.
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
    std::string problem() const override;
    const std::string& path() const override { return path_; }

    /// Where a damaged file was moved when the store opened ("" when none was).
    const std::string& movedAsidePath() const { return db_->movedAsidePath(); }
    /// The database, for tests that make it fail (a size limit, say).
    SqliteDatabase& database() { return *db_; }
    /// Values set but not yet on disk.
    size_t unsavedCount() const { return pending_.size(); }
    /// Transactions committed since the store opened: each is one flush to disk.
    size_t commitCount() const { return commits_; }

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

    std::optional<Value> read(const std::string& key);
    void set(const std::string& key, Value value);
    bool lock();
    bool writePending();
    void commit();
    void reportFailure(const char* what);

    std::string path_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::map<std::string, Value> pending_;
    int depth_ = 0;
    bool locked_ = false;
    size_t commits_ = 0;
    std::string failure_;
};

} // namespace engine
