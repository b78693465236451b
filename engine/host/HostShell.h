#pragma once
// The desktop layer a window host runs around the game: pause, keyboard and pad controls.

#include "engine/host/BarBackdrop.h"
#include "engine/host/HostInput.h"

namespace engine {

/// Gets the keys and pad events the window host does not keep for itself (fullscreen, volume), and
/// runs once per host loop even while the game is in the background. It draws through the
/// Director's overlay and reaches the game only through touches, keys and the lifecycle calls.
class HostShell {
  public:
    virtual ~HostShell() = default;
    /// True when the shell used the input; otherwise the host passes keys on to the game.
    virtual bool handleInput(const HostInput& input) = 0;
    /// The window lost focus or was minimised.
    virtual void onFocusLost() = 0;
    /// Once per host loop, before the game's frame, with the real seconds since the last call.
    virtual void update(float seconds) = 0;
    /// True while the game is held in the background by the shell (the host keeps drawing).
    virtual bool isHoldingGame() const = 0;
    /// What the bars beside the frame may say (the game's name, a controls legend); none by default.
    virtual BarNotes getBarNotes() const { return {}; }
};

} // namespace engine
