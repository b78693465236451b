/*
 * Runs the game's stage setup once and copies out the resulting spawn lists with their titles and
 * file names. A temporary settings folder and a seeded random source surround the run; afterwards
 * the process state is reset and random draws go back to the device.
 */
#include "tools/planetview/PlanetLists.h"

#include "common/ProcessState.h"
#include "engine/base/Entropy.h"
#include "engine/storage/Settings.h"
#include "stage/StageManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace planetview {

namespace {

/// A folder of its own for the settings store the builders read, removed when done.
class ScratchSettings {
  public:
    ScratchSettings() {
        // mkdtemp replaces the X characters in place, so it needs a writable string; on failure
        // folder_ stays empty and the destructor deletes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "planetview-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        engine::Settings::setDefaultPath(folder_.empty() ? "" : folder_ + "/settings.db");
        engine::Settings::resetInstance();
    }
    ~ScratchSettings() {
        engine::Settings::resetInstance();
        engine::Settings::setDefaultPath("");
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time.
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

  private:
    std::string folder_;
};

std::string planetFileName(int planet) {
    char name[32];
    std::snprintf(name, sizeof name, "planet-%02d.png", planet + 1);
    return name;
}

} // namespace

std::vector<PlanetList> PlanetLists::build(uint32_t seed) {
    // Declared first so that its destructor runs after the build and the reset below.
    ScratchSettings settings;
    engine::Entropy::seed(seed);
    StageManager* stage = StageManager::getInstance();
    stage->startFresh();
    stage->initStageData();
    std::vector<PlanetList> lists;
    for (int planet = PLANET_1; planet <= PLANET_16; ++planet)
        lists.push_back({.title = "PLANET " + std::to_string(planet + 1),
                         .fileName = planetFileName(planet),
                         .spawns = stage->spawnLists[planet]});
    lists.push_back({.title = "INFINITY ROUND " + std::to_string(stage->infinityRound),
                     .fileName = "infinity.png",
                     .spawns = stage->spawnLists[PLANET_INFINITY]});
    // The lists hold their own copies of the spawns, so they outlast this reset.
    ProcessState::resetAll();
    engine::Entropy::useRandomDevice();
    return lists;
}

} // namespace planetview
