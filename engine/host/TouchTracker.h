#pragma once
// Turns finger reports from a host into Touch objects and touch events.

#include "engine/base/Types.h"
#include "engine/core/Touch.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

/// Keeps one Touch per finger id between its began and ended events, so every moved or ended event
/// carries the finger's previous location, and dispatches the touches to the Director's
/// EventDispatcher. Locations are in scene units.
class TouchTracker {
  public:
    /// One all-at-once event: phase is EventDispatcher::TOUCH_*. A moved or ended finger that never
    /// began starts at its first reported location; a began finger that is already down moves.
    void dispatch(int phase, const std::vector<std::pair<int, Vec2>>& fingers);
    /// Ends every finger still down with a cancelled event (focus loss, shutdown).
    void cancelAll();
    /// True while the finger is down.
    bool isDown(int id) const { return touches_.count(id) != 0; }
    size_t getDownCount() const { return touches_.size(); }

  private:
    Touch* touchFor(int id, const Vec2& location);
    std::map<int, Ptr<Touch>> touches_;
};

} // namespace engine
