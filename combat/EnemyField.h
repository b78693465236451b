#pragma once
// The enemies on the field and what weapons and drones ask about them.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <vector>

class Enemy;

/// The one list of live enemies, boss parts included, and the target queries over it. The stage
/// spawns enemies into it and its sweep removes the dead ones; guns, drones and bombs read it.
/// A process-wide singleton, emptied at the start of every run.
class EnemyField {
  public:
    /// What the stage does when the second boss calls for small fry: one popcorn on a stage path,
    /// added to the field. The stage installs it as the program starts.
    using PopcornSpawner = void (*)(Enemy* boss);

    /// The single instance.
    static EnemyField& getInstance();

    /// Installs the stage's popcorn spawner; returns true so it can initialise a static.
    static bool setPopcornSpawner(PopcornSpawner spawner);
    /// One popcorn at the second boss's height through the installed spawner; nothing without one.
    static void spawnBoss2Popcorns(Enemy* boss);

    /// Adds an enemy to `scene` and to the list.
    void add(engine::Node* scene, Enemy* enemy);
    /// Takes an enemy off the field: out of the list, its actions stopped, killed() for its links,
    /// detached with clean-up. A second call, or one for an enemy never listed, is harmless.
    void remove(Enemy* enemy);

    /// True for an enemy a weapon may aim at: on screen (x within 100 beyond the sides), not an orb,
    /// not a boss still shielded by its parts.
    bool isValidTargetEnemy(Enemy* enemy) const;
    /// A random target, preferring enemies no homing bullet has locked; null when none is below the top.
    Enemy* getRandomEnemy(bool excludeProbe) const;
    /// The valid target nearest `position` that is not below it; null when none.
    Enemy* getNearEnemy(const engine::Vec2& position, bool excludeProbe) const;
    /// True when an ordinary enemy (not an orb or probe) is inside the visible width and below the top.
    bool shouldBuddyFire() const;

    /// Every field back to its initial value, as in a new process.
    void startFresh();

    /// Every live enemy on the field, in the order it arrived.
    std::vector<engine::Ptr<Enemy>> enemies;

  private:
    EnemyField() = default;
    ~EnemyField() = default;
};
