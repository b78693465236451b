#include "engine/storage/SqliteSettings.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <sqlite3.h>

namespace engine {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS settings ("
                                "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

} // namespace

int64_t SqliteSettings::Value::asInteger() const {
    if (kind == Kind::Real) return static_cast<int64_t>(real);
    if (kind == Kind::Text) return std::strtoll(text.c_str(), nullptr, 10);
    return integer;
}

double SqliteSettings::Value::asReal() const {
    if (kind == Kind::Integer) return static_cast<double>(integer);
    if (kind == Kind::Text) return std::strtod(text.c_str(), nullptr);
    return real;
}

std::string SqliteSettings::Value::asText() const {
    if (kind == Kind::Integer) return std::to_string(integer);
    if (kind == Kind::Real) return std::to_string(real);
    return text;
}

SqliteSettings::SqliteSettings(const std::string& path)
    : path_(path), db_(SqliteDatabase::open(path, kSchema)),
      select_(std::make_unique<SqliteStatement>(db_->handle(), "SELECT value FROM settings WHERE key = ?1")),
      upsert_(std::make_unique<SqliteStatement>(
          db_->handle(), "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")) {
    if (db_->inMemory()) failure_ = db_->problem();
}

SqliteSettings::~SqliteSettings() {
    depth_ = 0;
    commit();
    if (!pending_.empty())
        Log::colored(255, 0, 0, "[ERROR] %s: %zu changed values could not be saved: %s", path_.c_str(),
                     pending_.size(), failure_.c_str());
    // Statements must be finalised before the connection closes.
    select_.reset();
    upsert_.reset();
}

std::optional<SqliteSettings::Value> SqliteSettings::read(const std::string& key) {
    if (auto waiting = pending_.find(key); waiting != pending_.end()) return waiting->second;
    select_->reset();
    select_->bind(1, key);
    std::optional<Value> found;
    if (select_->step()) {
        Value value;
        sqlite3_stmt* row = select_->raw();
        switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER:
            value.integer = select_->columnInt(0);
            break;
        case SQLITE_FLOAT:
            value.kind = Value::Kind::Real;
            value.real = select_->columnDouble(0);
            break;
        default:
            value.kind = Value::Kind::Text;
            value.text = select_->columnText(0);
        }
        found = std::move(value);
    }
    // Ending the statement ends its read snapshot at once.
    select_->reset();
    return found;
}

void SqliteSettings::set(const std::string& key, Value value) {
    pending_[key] = std::move(value);
}

bool SqliteSettings::getBool(const std::string& key, bool fallback) {
    std::optional<Value> value = read(key);
    return value ? value->asInteger() != 0 : fallback;
}

int SqliteSettings::getInt(const std::string& key, int fallback) {
    std::optional<Value> value = read(key);
    return value ? static_cast<int>(value->asInteger()) : fallback;
}

float SqliteSettings::getFloat(const std::string& key, float fallback) {
    std::optional<Value> value = read(key);
    return value ? static_cast<float>(value->asReal()) : fallback;
}

std::string SqliteSettings::getString(const std::string& key, const std::string& fallback) {
    std::optional<Value> value = read(key);
    return value ? value->asText() : fallback;
}

void SqliteSettings::setBool(const std::string& key, bool value) {
    set(key, {"bool", Value::Kind::Integer, value ? 1 : 0, 0.0, {}});
}

void SqliteSettings::setInt(const std::string& key, int value) {
    set(key, {"int", Value::Kind::Integer, value, 0.0, {}});
}

// A float widens to double exactly, so it reads back bit for bit.
void SqliteSettings::setFloat(const std::string& key, float value) {
    set(key, {"float", Value::Kind::Real, 0, static_cast<double>(value), {}});
}

void SqliteSettings::setString(const std::string& key, const std::string& value) {
    set(key, {"string", Value::Kind::Text, 0, 0.0, value});
}

bool SqliteSettings::has(const std::string& key) {
    return read(key).has_value();
}

// Takes the write lock; the busy timeout applies because no read snapshot is open.
bool SqliteSettings::lock() {
    if (!locked_) locked_ = db_->exec("BEGIN IMMEDIATE");
    return locked_;
}

bool SqliteSettings::writePending() {
    for (const auto& [key, value] : pending_) {
        upsert_->reset();
        upsert_->bind(1, key);
        upsert_->bind(2, value.type);
        if (value.kind == Value::Kind::Integer)
            upsert_->bind(3, value.integer);
        else if (value.kind == Value::Kind::Real)
            upsert_->bind(3, value.real);
        else
            upsert_->bind(3, value.text);
        upsert_->step();
        bool stored = upsert_->lastCode() == SQLITE_DONE;
        upsert_->reset();
        if (!stored) return false;
    }
    return true;
}

// Writes every waiting value and commits; on failure rolls back and keeps them for the next flush.
void SqliteSettings::commit() {
    if (pending_.empty() && !locked_) return;
    if (!lock()) return reportFailure("cannot take the write lock");
    if (!writePending()) {
        std::string reason = sqlite3_errmsg(db_->handle());
        db_->exec("ROLLBACK");
        locked_ = false;
        return reportFailure(reason.c_str());
    }
    locked_ = false;
    if (!db_->exec("COMMIT")) {
        std::string reason = sqlite3_errmsg(db_->handle());
        if (db_->inTransaction()) db_->exec("ROLLBACK");
        return reportFailure(reason.c_str());
    }
    pending_.clear();
    ++commits_;
    if (!db_->inMemory() && !failure_.empty()) {
        Log::colored(0, 255, 0, "[INFO] %s: saving works again", path_.c_str());
        failure_.clear();
    }
}

void SqliteSettings::reportFailure(const char* what) {
    if (failure_.empty() || db_->inMemory())
        Log::colored(255, 0, 0, "[ERROR] %s: cannot save %zu values (%s); kept in memory until a later save",
                     path_.c_str(), pending_.size(), what);
    if (failure_.empty()) failure_ = std::string("cannot save to ") + path_ + ": " + what;
}

void SqliteSettings::flush() {
    if (depth_ == 0) commit();
}

void SqliteSettings::beginTransaction() {
    if (depth_++ == 0) lock();
}

void SqliteSettings::endTransaction() {
    if (depth_ > 0 && --depth_ == 0) commit();
}

std::string SqliteSettings::problem() const {
    return failure_;
}

} // namespace engine
