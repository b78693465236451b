#include "engine/storage/SqliteSettings.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS settings ("
                                "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

} // namespace

// A stored real may be anything another program wrote (NaN, 1e300): converting one outside the range
// of the integer is undefined, so it is brought into the range first and NaN reads as 0.
int64_t SqliteSettings::Value::asInteger() const {
    if (kind == Kind::Real) {
        constexpr double kLimit = 9223372036854775808.0; // 2^63, the first real above INT64_MAX
        if (std::isnan(real)) return 0;
        if (real >= kLimit) return std::numeric_limits<int64_t>::max();
        if (real < -kLimit) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(real);
    }
    if (kind == Kind::Text) return std::strtoll(text.c_str(), nullptr, 10);
    return integer;
}

double SqliteSettings::Value::asReal() const {
    if (kind == Kind::Integer) return static_cast<double>(integer);
    if (kind == Kind::Text) return std::strtod(text.c_str(), nullptr);
    return real;
}

// A real is written with six decimals, so 0.5 reads as "0.500000".
std::string SqliteSettings::Value::asText() const {
    if (kind == Kind::Integer) return std::to_string(integer);
    if (kind == Kind::Real) return std::to_string(real);
    return text;
}

SqliteSettings::SqliteSettings(const std::string& path)
    : path_(path), db_(SqliteDatabase::open(path, kSchema)),
      upsert_(std::make_unique<SqliteStatement>(
          db_->handle(), "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")) {
    if (db_->inMemory()) failure_ = db_->problem();
    // A store in memory has one connection, which must do its reads as well.
    if (!db_->inMemory() && Settings::writesInBackground()) reader_ = db_->openReader();
    // Only the value column is read back. The type column is written but plays no part in reads,
    // so a key set as a bool can be read as an int.
    select_ = std::make_unique<SqliteStatement>((reader_ ? reader_ : db_)->handle(),
                                                "SELECT value FROM settings WHERE key = ?1");
    // Started last, because the thread uses the connection and statements prepared above. Without
    // a reader there is no writer either, since the two threads would then share one connection.
    if (reader_) writer_ = std::thread([this] { runWriter(); });
}

SqliteSettings::~SqliteSettings() {
    depth_ = 0;
    handOver(true);
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
    if (!unsaved_.empty())
        Log::colored(255, 0, 0, "[ERROR] %s: %zu changed values could not be saved: %s", path_.c_str(),
                     unsaved_.size(), failure_.c_str());
    // Statements must be finalised before their connections close.
    select_.reset();
    upsert_.reset();
}

// The order of the three lookups matters. settle() removes a value from unsaved_ only after its
// COMMIT, so a key missing there can already be found in the file.
std::optional<SqliteSettings::Value> SqliteSettings::read(const std::string& key) {
    if (auto waiting = pending_.find(key); waiting != pending_.end()) return waiting->second;
    {
        // A value the writer has not committed yet: the file may still hold the one before it.
        std::lock_guard<std::mutex> hold(mutex_);
        if (auto handed = unsaved_.find(key); handed != unsaved_.end()) return handed->second.value;
    }
    return readFile(key);
}

std::optional<SqliteSettings::Value> SqliteSettings::readFile(const std::string& key) {
    select_->reset();
    select_->bind(1, key);
    std::optional<Value> found;
    if (select_->step()) {
        Value value;
        sqlite3_stmt* row = select_->raw();
        // The case follows how SQLite stored the value. The integer case sets no kind and relies
        // on a new Value starting as Integer.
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

// A second set of the same key before a flush replaces the first, so only the last value is
// written.
void SqliteSettings::set(const std::string& key, Value value) {
    pending_[key] = std::move(value);
}

bool SqliteSettings::getBool(const std::string& key, bool fallback) {
    std::optional<Value> value = read(key);
    // Any non-zero number is true. Text is parsed as a number first, so "1" is true but "true" is
    // false.
    return value ? value->asInteger() != 0 : fallback;
}

int SqliteSettings::getInt(const std::string& key, int fallback) {
    std::optional<Value> value = read(key);
    if (!value) return fallback;
    return static_cast<int>(std::clamp<int64_t>(value->asInteger(), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

float SqliteSettings::getFloat(const std::string& key, float fallback) {
    std::optional<Value> value = read(key);
    if (!value) return fallback;
    // A finite real beyond the float's range reads as the largest float of its sign.
    double real = value->asReal();
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isfinite(real)) real = std::clamp(real, -kLargest, kLargest);
    return static_cast<float>(real);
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

// Takes the write lock once the writer has committed every earlier group, so the reads that follow
// see them; the busy timeout applies because no read snapshot is open.
bool SqliteSettings::lock() {
    // The idle wait below is needed because this thread is about to use the writer's connection.
    // While the lock is held flush() queues nothing, so the writer stays off it until the
    // outermost group ends.
    if (locked_) return true;
    {
        std::unique_lock<std::mutex> hold(mutex_);
        waitUntilIdle(hold);
    }
    locked_ = db_->exec("BEGIN IMMEDIATE");
    return locked_;
}

// The values set (with those a failed write kept) become one group, which the writer commits; without
// a writer it is committed here.
void SqliteSettings::handOver(bool copy) {
    Group group;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (pending_.empty() && failed_.empty() && !locked_ && !copy) return;
        group.copy = copy;
        group.values = std::move(failed_);
        failed_.clear();
        for (auto& [key, value] : pending_) group.values[key] = std::move(value);
        pending_.clear();
        group.locked = locked_;
        group.number = ++groupsHanded_;
        for (const auto& [key, value] : group.values) unsaved_[key] = {value, group.number};
        locked_ = false;
        if (writer_.joinable()) {
            queue_.push_back(std::move(group));
            changed_.notify_all();
            return;
        }
    }
    commit(group);
}

// Writes a group and settles its values; a group that only asks for the copy writes nothing.
void SqliteSettings::commit(const Group& group) {
    if (!group.values.empty() || group.locked) {
        std::string reason;
        bool written = write(group, reason);
        settle(group, written, reason);
    }
    if (group.copy) db_->keepCopy();
}

// One immediate transaction with the group's values; on failure it is rolled back.
bool SqliteSettings::write(const Group& group, std::string& reason) {
    if (!group.locked && !db_->exec("BEGIN IMMEDIATE")) {
        reason = "cannot take the write lock";
        return false;
    }
    if (!writeValues(group.values) || !db_->advanceGeneration()) {
        reason = sqlite3_errmsg(db_->handle());
        db_->exec("ROLLBACK");
        return false;
    }
    if (!db_->exec("COMMIT")) {
        reason = sqlite3_errmsg(db_->handle());
        if (db_->inTransaction()) db_->exec("ROLLBACK");
        return false;
    }
    db_->noteCommit();
    return true;
}

bool SqliteSettings::writeValues(const Values& values) {
    for (const auto& [key, value] : values) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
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

// After a write: committed values leave the unsaved ones; those of a failed group wait for the next
// flush, unless a later group already carries a newer value for the key.
void SqliteSettings::settle(const Group& group, bool written, const std::string& reason) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [key, value] : group.values) {
        auto handed = unsaved_.find(key);
        // Say group 1 sets a key to 3 and group 2 sets it to 5 before group 1 settles. The entry
        // then carries number 2, so group 1 leaves it alone whether it was written or not.
        if (handed == unsaved_.end() || handed->second.group != group.number) continue;
        if (written)
            unsaved_.erase(handed);
        else
            failed_[key] = value;
    }
    if (!written) return reportFailure(reason, failed_.size());
    ++commits_;
    // In memory the reason stays, since a commit there still puts nothing on disk.
    if (!db_->inMemory() && !failure_.empty()) {
        Log::colored(0, 255, 0, "[INFO] %s: saving works again", path_.c_str());
        failure_.clear();
    }
}

// Commits the groups in the order they were handed over; on stopping it still writes what is queued.
void SqliteSettings::runWriter() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        changed_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Group group = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        hold.unlock();
        commit(group);
        hold.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

// Without a writer the queue stays empty and writing_ false, so this returns at once.
void SqliteSettings::waitUntilIdle(std::unique_lock<std::mutex>& hold) {
    changed_.wait(hold, [this] { return queue_.empty() && !writing_; });
}

// Called with the mutex held.
void SqliteSettings::reportFailure(const std::string& what, size_t count) {
    // A run of failures is logged once, until a success clears failure_. In memory failure_ is set
    // from the start, so each failure is logged.
    if (failure_.empty() || db_->inMemory())
        Log::colored(255, 0, 0, "[ERROR] %s: cannot save %zu values (%s); kept in memory until a later save",
                     path_.c_str(), count, what.c_str());
    if (failure_.empty()) failure_ = "cannot save to " + path_ + ": " + what;
}

void SqliteSettings::flush() {
    if (depth_ == 0) handOver();
}

// Values set earlier but not yet flushed join the group, as they are still in pending_ when it is
// handed over.
void SqliteSettings::beginTransaction() {
    if (depth_++ == 0) lock();
}

void SqliteSettings::endTransaction() {
    if (depth_ > 0 && --depth_ == 0) {
        handOver(copyAfterTransaction_);
        copyAfterTransaction_ = false;
    }
}

void SqliteSettings::keepCopy() {
    if (depth_ > 0)
        copyAfterTransaction_ = true;
    else
        handOver(true);
}

void SqliteSettings::waitForWrites() {
    std::unique_lock<std::mutex> hold(mutex_);
    waitUntilIdle(hold);
}

std::string SqliteSettings::problem() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return failure_;
}

// The connection is free for the caller only until the next flush, when the writer may use it
// again.
SqliteDatabase& SqliteSettings::database() {
    waitForWrites();
    return *db_;
}

size_t SqliteSettings::unsavedCount() {
    std::unique_lock<std::mutex> hold(mutex_);
    waitUntilIdle(hold);
    size_t count = pending_.size();
    // Once idle, unsaved_ holds just failed values. A key in both maps counts once: pending a and
    // b with unsaved b and c gives 3.
    for (const auto& [key, value] : unsaved_) count += pending_.count(key) == 0 ? 1 : 0;
    return count;
}

size_t SqliteSettings::commitCount() {
    std::unique_lock<std::mutex> hold(mutex_);
    waitUntilIdle(hold);
    return commits_;
}

} // namespace engine
