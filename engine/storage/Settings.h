#pragma once
// Persistent key-value settings store (typed values by key), backed by SQLite.

#include <memory>
#include <string>

namespace engine {

/// The persistent key-value settings store. Missing keys read as false / 0 / 0.0f / "".
/// Values set are held in memory until flush(), which hands them over to be committed durably in one
/// transaction behind the caller (waitForWrites waits for that); a write that fails keeps them for
/// the next flush. Reads see every value set or flushed at once. Between beginTransaction() and
/// endTransaction() the store holds the file's write lock, so reads see every other process's changes and
/// nobody else writes until the group commits, as one: a read-modify-write there cannot lose an update.
/// Backed by SQLite in WAL mode: a crash at any moment keeps every flushed value. A damaged file
/// is moved aside (logged) and a fresh store starts. Keys and values are bound parameters.
class Settings {
  public:
    /// The process-wide store, opened on first use in the data directory (Director's data dir).
    static Settings& getInstance();

    /// Opens (or creates) the store at `path`; used by getInstance and by tests.
    static std::unique_ptr<Settings> open(const std::string& path);
    /// Closes the process-wide store (flushing it) and forgets it; the next getInstance reopens.
    static void resetInstance();
    /// Sets the file the process-wide store uses (before first use); default is <dataDir>/settings.db.
    static void setDefaultPath(const std::string& path);
    /// The file the process-wide store uses: the path set above, else <defaultDataDirectory>/settings.db.
    static std::string defaultPath();
    /// The folder holding the process-wide store; other data files (scores, analytics) live beside it.
    static std::string dataDirectory();
    /// $XDG_DATA_HOME/quillfire, else ~/.local/share/quillfire (the folder is created on first open).
    static std::string defaultDataDirectory();
    /// Whether stores opened from now on commit on a writer thread of their own (the default) or on
    /// the caller's thread (a host without threads: the browser).
    static void setWritesInBackground(bool background);
    static bool writesInBackground();

    virtual ~Settings() = default;
    virtual bool getBool(const std::string& key, bool fallback = false) = 0;
    virtual int getInt(const std::string& key, int fallback = 0) = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    /// True when the key has a stored value.
    virtual bool has(const std::string& key) = 0;
    /// Hands every value set since the last flush over to be committed; inside a transaction it waits
    /// for its end.
    virtual void flush() = 0;
    /// Returns once every value flushed so far is committed or has failed (problem() then says why).
    /// The application waits here before it exits or goes to the background.
    virtual void waitForWrites() = 0;
    /// Opens a group of reads and writes committed together; nested groups join the outermost. It
    /// first waits for the groups flushed before, so its reads see them.
    virtual void beginTransaction() = 0;
    /// Closes a group; the outermost hands every value set over to be committed, with one flush.
    virtual void endTransaction() = 0;
    /// Asks for the last good copy of the store (a whole snapshot beside it, put back when the store
    /// is later found damaged), made behind the caller once every value set so far is committed;
    /// inside a transaction, once it ends. Called at the end of each run and made again on close.
    virtual void keepCopy() = 0;
    /// Why values are not being kept on disk, "" while they are: the file could not be opened (the
    /// store lives in memory) or the last flush failed (the values wait for the next flush).
    virtual std::string problem() const = 0;
    /// Path of the database file.
    virtual const std::string& path() const = 0;
};

} // namespace engine
