#pragma once
// Named tuning constants of the battle.

#include "common/Enums.h"

/// Stateless table of tuning values.
class TuningManager {
  public:
    /// The single instance.
    static TuningManager& getInstance();

    /// Radius of a bomb's blast, scene units.
    float getExplosionDistance() const { return 135.0f; }
    /// Invulnerability after the ship is hit, seconds.
    float getGodTime() const { return 1.3f; }
    /// Duration of the straight 3000-unit travel of a path, seconds; random ranges draw anew each call;
    /// 0 for paths that are not a straight travel (MOVE_NONE, MOVE_HOLD, MOVE_RISE_HOLD_SINK, unknown ids).
    float getSpeedFromMoveId(int moveId) const;

  private:
    TuningManager() = default;
};
