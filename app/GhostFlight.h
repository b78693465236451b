#pragma once
// The ghost of the day's best run: its ship drawn faintly above the battle, flying the path the
// service kept of it, beside the player's ship.

#include "engine/base/Types.h"
#include "platform/online/OnlineBoard.h"

#include <cstdint>

/// Shows a ghost along a DailyGhost path. It only reads the battle (is there a ship yet?) and adds
/// one sprite of its own above the scene, so a run with the ghost shown plays, and replays, exactly
/// as one without it.
class GhostFlight {
  public:
    /// Tag of the ghost's sprite in the running scene.
    static constexpr int kTag = 0x6057;
    /// How much of the ghost shows (0-255).
    static constexpr uint8_t kOpacity = 80;

    /// A ghost along `path` for a battle flown in `ship` (a _playershiptype).
    GhostFlight(DailyGhost path, int ship) : path_(std::move(path)), ship_(ship) {}
    /// Moves the ghost after a frame: battle frames count from the first one with a ship, as the
    /// path's do; the ghost leaves when its path ends.
    void afterFrame();

  private:
    /// The path's point at `battleFrame`, between its samples.
    engine::Vec2 pointAt(uint64_t battleFrame) const;

    DailyGhost path_;
    int ship_;
    uint64_t battleFrames_ = 0;
};
