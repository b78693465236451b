/*
 * Sets up and tears down the engine-wide state that hosts share. applyCommonOptions sets log
 * verbosity first, then the random seed, the data directory with its log file, and last the asset
 * search paths. releaseEngine undoes the ties to a host's renderer, audio backend and settings
 * store.
 */
#include "engine/host/Host.h"

#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace {

void applyDataDir(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? Settings::defaultDataDirectory() : dataDir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A failure here is only logged; the paths below are still set and the run goes on.
    if (error)
        Log::warn("[host] cannot create the data directory %s: %s", dir.c_str(), error.message().c_str());
    // Without an explicit directory the writable and settings paths keep their current values; the
    // log file is set either way.
    if (!dataDir.empty()) {
        Resources::setWritablePath(dir);
        Settings::setDefaultPath(dir + "/settings.db");
    }
    Log::setLogFile(dir + "/quillfire.log");
}

/// Puts the pack first among the search paths, keeping the others after it.
void applyAssetsDir(const std::string& dir) {
    Log::print("[host] resource pack %s", dir.c_str());
    if (dir.empty()) return;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        Log::warn("[host] asset directory %s does not exist", dir.c_str());
    // Starting the list with the pack also drops a later duplicate: pack "a" with paths "b", "a"
    // gives "a", "b".
    std::vector<std::string> paths{dir};
    for (const std::string& path : Resources::getSearchPaths()) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
    Resources::setSearchPaths(paths);
}

} // namespace

void applyCommonOptions(const HostOptions& options) {
    Log::setVerbose(options.verbose);
    if (options.seed) Entropy::seed(*options.seed);
    applyDataDir(options.dataDir);
    applyAssetsDir(options.assetsDir.empty() ? options.defaultAssetsDir : options.assetsDir);
}

void useClockFor(const HostOptions&) {
    Clock::useVirtual();
}

void releaseEngine(const Renderer* renderer) {
    Director& director = Director::getInstance();
    director.reset();
    // A different renderer set in the meantime is left in place.
    if (director.getRenderer() == renderer) director.setRenderer(nullptr);
    Audio::setBackend(Audio::createBackend("null"));
    Settings::resetInstance();
}

} // namespace engine
