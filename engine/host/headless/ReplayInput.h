#pragma once
// Where recorded or generated input goes: a host's touch dispatch and the application's lifecycle.

#include "engine/base/Types.h"

#include <utility>
#include <vector>

namespace engine {

/// Receives input as a host delivers it. Touch locations are in scene units; phase is
/// EventDispatcher::TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED or TOUCH_CANCELLED.
class ReplayInput {
  public:
    virtual ~ReplayInput() = default;
    /// One all-at-once touch event.
    virtual void touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) = 0;
    /// The application goes to the background (true) or comes back (false).
    virtual void lifecycle(bool background) = 0;
    /// A key was released.
    virtual void keyReleased(int keyCode) = 0;
};

} // namespace engine
