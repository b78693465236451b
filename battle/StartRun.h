#pragma once
// The one way a run starts, whoever starts it: the menu, the autopilot (through the menu), the test
// fixtures and the benchmarks all take this path.

#include "common/Enums.h"
#include "engine/core/Scene.h"

#include <functional>

/// The pre-game bonuses a run starts with: the coin slot and the video slot.
struct RunBonuses {
    _bonustype coin = BONUS_NONE;
    _bonustype video = BONUS_NONE;
};

/// What a battle begins with: the planet, the ship and the bonuses.
struct RunStart {
    _planetid planet = PLANET_1;
    _playershiptype ship = SHIP_K123;
    RunBonuses bonuses;
};

/// Creates the ship with its type and bonuses, sets the stage manager's planet and resets it and the
/// bullet manager, sets the battle's design resolution and returns the new battle scene, for the
/// caller to run or to replace the current scene with (null when it cannot be made). Paying for the
/// coin bonus stays with the caller.
engine::Ptr<engine::Scene> startRun(_planetid planet, _playershiptype ship, RunBonuses bonuses = {});

/// All of startRun but the battle scene, for a host that runs the run on a battle layer of its own
/// (the stage and combat test fixtures): the ship is made but added to no scene.
void prepareRun(_planetid planet, _playershiptype ship, RunBonuses bonuses = {});

/// Coins the coin slot's bonus costs: the drone's price, or 100 for the extra life.
int runBonusCost(_bonustype bonus);

/// Seconds of the fade from the scene a battle is begun from into the battle.
constexpr float kBattleFadeSeconds = 0.4f;

/// Hears every beginRun before anything of the battle is made or paid; the online boards' recorder
/// takes the run's start state and seeds its draws here. An empty function stops it.
void setRunStartObserver(std::function<void(const RunStart&)> observer);

/// Leaves the running scene for a new battle, as the menu does at the end of its fly-out and a replay
/// that starts at the battle does at its frame 0: tells the observer, stops the music, pays for the
/// coin bonus, drops every event listener, then startRun and a fade of kBattleFadeSeconds into the
/// battle scene. Called from inside a frame's scheduler tick. False when the scene cannot be made.
bool beginRun(const RunStart& start);

/// beginRun inside the next frame's scheduler tick, as the menu's fly-out calls it, after `before`
/// (what the caller sets up at that moment); at once when no scene runs.
void beginRunNextTick(const RunStart& start, std::function<void()> before = {});
