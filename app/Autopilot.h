#pragma once
// A synthetic player for unattended runs: walks the menu into a battle and flies it.

#include "engine/host/TouchTracker.h"

#include <cstdint>

class MenuScene;
class GameScene;

/// Called once a frame. In the menu it taps through the front page, the next planet to conquer and
/// the chosen ship; in a battle it holds a finger down and sweeps it across the lower screen; on an
/// end-of-run panel it lets go and taps the panel's right half, which returns to the menu.
class Autopilot {
  public:
    /// One frame of the synthetic player.
    void step();

  private:
    void stepMenu(MenuScene& menu);
    void stepBattle(GameScene& battle);
    void tap(const engine::Vec2& at);

    engine::TouchTracker finger;
    uint64_t frames = 0;
};
