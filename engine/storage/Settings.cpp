/*
 * Decides where the process-wide store lives and opens it on first use, with one static state
 * shared by the static methods. getInstance() opens the path defaultPath() gives at that moment,
 * so a path set later moves the store only after resetInstance(). dataDirectory() is derived from
 * the same path, so files placed beside the store follow a custom path too.
 */
#include "engine/storage/Settings.h"

#include "engine/storage/SqliteSettings.h"

#include <cstdlib>

namespace engine {

namespace {

struct SettingsState {
    std::unique_ptr<Settings> instance;
    std::string defaultPath;
    bool writesInBackground = true;
};

SettingsState& state() {
    static SettingsState s;
    return s;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

Settings& Settings::getInstance() {
    SettingsState& s = state();
    if (!s.instance) s.instance = open(defaultPath());
    return *s.instance;
}

std::unique_ptr<Settings> Settings::open(const std::string& path) {
    return std::make_unique<SqliteSettings>(path);
}

void Settings::resetInstance() {
    state().instance.reset();
}

void Settings::setDefaultPath(const std::string& path) {
    state().defaultPath = path;
}

void Settings::setWritesInBackground(bool background) {
    state().writesInBackground = background;
}

bool Settings::writesInBackground() {
    return state().writesInBackground;
}

std::string Settings::defaultPath() {
    if (!state().defaultPath.empty()) return state().defaultPath;
    return defaultDataDirectory() + "/settings.db";
}

std::string Settings::dataDirectory() {
    std::string path = defaultPath();
    size_t slash = path.find_last_of('/');
    // "/tmp/a.db" gives "/tmp" and "a.db" gives ".". "/a.db" gives "", to which a caller adds
    // "/scores.db" and still gets a file in the root.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string Settings::defaultDataDirectory() {
    std::string xdg = environment("XDG_DATA_HOME");
    // A relative value is passed over as if unset, since it would make the folder depend on the
    // working directory.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/quillfire";
    std::string home = environment("HOME");
    if (!home.empty()) return home + "/.local/share/quillfire";
    return "./quillfire-data";
}

} // namespace engine
