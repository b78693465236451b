#pragma once
// The one way a run starts, whoever starts it: the menu, the autopilot (through the menu), the test
// fixtures and the benchmarks all take this path.

#include "common/Enums.h"
#include "engine/core/Scene.h"

/// The pre-game bonuses a run starts with: the coin slot and the video slot.
struct RunBonuses {
    _bonustype coin = BONUS_NONE;
    _bonustype video = BONUS_NONE;
};

/// Creates the ship with its type and bonuses, sets the stage manager's planet and resets it and the
/// bullet manager, sets the battle's design resolution and returns the new battle scene, for the
/// caller to run or to replace the current scene with (null when it cannot be made). Paying for the
/// coin bonus stays with the caller.
engine::Ptr<engine::Scene> startRun(_planetid planet, _playershiptype ship, RunBonuses bonuses = {});

/// All of startRun but the battle scene, for a host that runs the run on a battle layer of its own
/// (the stage and combat test fixtures): the ship is made but added to no scene.
void prepareRun(_planetid planet, _playershiptype ship, RunBonuses bonuses = {});
