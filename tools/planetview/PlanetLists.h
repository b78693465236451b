#pragma once
// The seventeen spawn lists, built by the game's own planet scripts and infinity builder.

#include "stage/ObjectSpawn.h"

#include <cstdint>
#include <string>
#include <vector>

namespace planetview {

/// One stage's list with the names it is shown and saved under.
struct PlanetList {
    std::string title;    ///< "PLANET 3", "INFINITY ROUND 1"
    std::string fileName; ///< "planet-03.png", "infinity.png"
    std::vector<ObjectSpawn> spawns;
};

/// Builds the lists through StageManager::initStageData on a settings store of its own (the titles
/// are read in English), with random draws seeded by `seed` so the same seed gives the same lists.
class PlanetLists {
  public:
    /// Planets 1 to 16, then the infinity list of round 1.
    static std::vector<PlanetList> build(uint32_t seed);
};

} // namespace planetview
