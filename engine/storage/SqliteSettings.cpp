#include "engine/storage/SqliteSettings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace engine {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS settings ("
                                "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

} // namespace

SqliteSettings::SqliteSettings(const std::string& path)
    : path_(path), db_(SqliteDatabase::open(path, kSchema)),
      select_(std::make_unique<SqliteStatement>(db_->handle(), "SELECT value FROM settings WHERE key = ?1")),
      upsert_(std::make_unique<SqliteStatement>(
          db_->handle(), "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")) {}

SqliteSettings::~SqliteSettings() {
    flush();
    // Statements must be finalised before the connection closes.
    select_.reset();
    upsert_.reset();
}

bool SqliteSettings::find(const std::string& key) {
    select_->reset();
    select_->bind(1, key);
    return select_->step();
}

template <class Value>
void SqliteSettings::store(const std::string& key, const char* type, const Value& value) {
    if (!db_->inTransaction() && !db_->exec("BEGIN IMMEDIATE")) return;
    upsert_->reset();
    upsert_->bind(1, key);
    upsert_->bind(2, std::string(type));
    upsert_->bind(3, value);
    upsert_->step();
    if (upsert_->lastCode() != SQLITE_DONE)
        Log::colored(255, 0, 0, "[ERROR] %s: cannot store %s: %s", path_.c_str(), key.c_str(),
                     sqlite3_errmsg(db_->handle()));
    upsert_->reset();
}

bool SqliteSettings::getBool(const std::string& key, bool fallback) {
    return find(key) ? select_->columnInt(0) != 0 : fallback;
}

int SqliteSettings::getInt(const std::string& key, int fallback) {
    return find(key) ? static_cast<int>(select_->columnInt(0)) : fallback;
}

float SqliteSettings::getFloat(const std::string& key, float fallback) {
    return find(key) ? static_cast<float>(select_->columnDouble(0)) : fallback;
}

std::string SqliteSettings::getString(const std::string& key, const std::string& fallback) {
    return find(key) ? select_->columnText(0) : fallback;
}

void SqliteSettings::setBool(const std::string& key, bool value) {
    store(key, "bool", static_cast<int64_t>(value ? 1 : 0));
}

void SqliteSettings::setInt(const std::string& key, int value) {
    store(key, "int", static_cast<int64_t>(value));
}

// A float widens to double exactly, so it reads back bit for bit.
void SqliteSettings::setFloat(const std::string& key, float value) {
    store(key, "float", static_cast<double>(value));
}

void SqliteSettings::setString(const std::string& key, const std::string& value) {
    store(key, "string", value);
}

bool SqliteSettings::has(const std::string& key) {
    return find(key);
}

void SqliteSettings::flush() {
    select_->reset(); // an unfinished read would otherwise hold the transaction open
    if (db_->inTransaction()) db_->exec("COMMIT");
}

} // namespace engine
