#pragma once
// What the debug view shows in words: the engine's and the game's counts, and where the stage is.

#include "common/Enums.h"

#include <string>

/// The figures of one frame, read from the engine and the game without changing either.
struct DebugFigures {
    int nodes = 0;      ///< nodes of the running scene, the scene itself included
    int bodies = 0;     ///< bodies in the running scene's physics world
    int actions = 0;    ///< running actions
    int enemies = 0;    ///< live enemies, boss parts included
    int bullets = 0;    ///< bullets of the ship and of the enemies
    int drawCalls = 0;  ///< the renderer's draw submissions in the last frame
    int triangles = 0;  ///< and its triangles
    bool inRun = false; ///< a run is under way (the ship exists)
    _planetid planet = PLANET_1;
    int infinityRound = 0;
    int wave = 0;       ///< 1-based wave being played (the last one once its marker has fired)
    int waveCount = 0;  ///< wave markers in the stage's list
    int firstEntry = 0; ///< the current wave's first entry in the spawn list, 0-based
    int lastEntry = 0;  ///< its marker's index
    int listSize = 0;   ///< entries in the stage's list

    /// Reads the figures now. The stage's figures are read only while a run is under way.
    static DebugFigures read();
    /// The lines the view prints: counts, then the stage, then its place in the spawn list.
    std::string describe() const;
};
