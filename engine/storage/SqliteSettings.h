#pragma once
// The settings store over one SQLite table.

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <memory>
#include <string>

namespace engine {

/// Settings kept in the table settings(key TEXT PRIMARY KEY, type TEXT, value). Every set joins one
/// open transaction that flush() commits; values set but not flushed are lost if the process dies, and
/// are committed when the store is closed normally. Reads see unflushed values.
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
    const std::string& path() const override { return path_; }

    /// Where a damaged file was moved when the store opened ("" when none was).
    const std::string& movedAsidePath() const { return db_->movedAsidePath(); }

  private:
    // Positions the select statement on the key's row; false when the key is missing.
    bool find(const std::string& key);
    template <class Value> void store(const std::string& key, const char* type, const Value& value);

    std::string path_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
};

} // namespace engine
