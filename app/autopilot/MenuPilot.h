#pragma once
// The autopilot's hand on the menu: taps through the pages to the chosen planet and ship.

#include "common/Enums.h"
#include "engine/host/headless/ReplayInput.h"

#include <cstdint>

/// Taps like a person who knows where to go: the mode button, the planet, the ship row, "Start".
/// It waits a little on every page so the page's controls have come in, and only taps what the
/// page shows; it reads node positions from the menu layer.
class MenuPilot {
  public:
    /// `planet` is PLANET_1…PLANET_16 or PLANET_INFINITY.
    MenuPilot(_planetid planet, _playershiptype ship) : planet_(planet), ship_(ship) {}
    /// One frame of looking at the menu; taps through `input` when it is time.
    void step(uint64_t frame, engine::ReplayInput& input);

  private:
    void tapAt(engine::ReplayInput& input, const engine::Vec2& point);

    _planetid planet_;
    _playershiptype ship_;
    int lastPage_ = -1;
    uint64_t pageSince_ = 0;
    uint64_t lastTap_ = 0;
};
