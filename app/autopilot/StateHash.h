#pragma once
// A fingerprint of the game state, compared between a recorded run and its replay.

#include <cstdint>

/// Hashes (FNV-1a) what decides the rest of a run: the ship (position, lives, timers, weapon
/// items), every enemy (kind, position, hit points), every bullet and item (kind, position), the run's
/// counters, the battle or menu state and the number of random seeds drawn so far.
class StateHash {
  public:
    /// The hash of the current state.
    static uint64_t compute();
};
