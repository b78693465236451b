#pragma once
// The player that plays by itself: menu first, then the battle.

#include "app/autopilot/BattlePilot.h"
#include "app/autopilot/MenuPilot.h"

/// Looks at whatever the running scene shows and answers through touches only: the menu pilot
/// on the menu, the battle pilot in the battle.
class AutoPlayer {
  public:
    AutoPlayer(_planetid planet, _playershiptype ship) : menu_(planet, ship) {}
    /// One frame, before it runs: `framesRun` frames have run so far.
    void step(uint64_t framesRun, engine::ReplayInput& input);
    /// Double taps made to warp.
    int getWarpTaps() const { return battle_.getWarpTaps(); }

  private:
    MenuPilot menu_;
    BattlePilot battle_;
};
