#pragma once
// Turns finger reports from a host into Touch objects and touch events.

#include "engine/base/Types.h"
#include "engine/core/Touch.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

/// Keeps one Touch per finger id between its began and ended events, so every moved or ended event
/// carries the finger's previous location, and dispatches the touches to the Director's
/// EventDispatcher. Locations are in scene units.
class TouchTracker {
  public:
    /// Hears every touch event any tracker dispatches, as the host reported it (cancelled events as
    /// TOUCH_CANCELLED), before the scene gets it.
    using Observer = std::function<void(int phase, const std::vector<std::pair<int, Vec2>>& fingers)>;

    TouchTracker();
    ~TouchTracker();
    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

    /// One all-at-once event: phase is EventDispatcher::TOUCH_*. A moved or ended finger that never
    /// began starts at its first reported location; a began finger that is already down moves.
    void dispatch(int phase, const std::vector<std::pair<int, Vec2>>& fingers);
    /// Ends every finger still down with a cancelled event (focus loss, shutdown).
    void cancelAll();
    /// True while the finger is down.
    bool isDown(int id) const { return touches_.count(id) != 0; }
    size_t getDownCount() const { return touches_.size(); }

    /// Sets the one observer of every tracker's events (the online boards' recorder); empty stops it.
    static void setObserver(Observer observer);
    /// Every tracker forgets its fingers without telling anyone: a finger still down moves next as a
    /// new one, as it would into a tracker made now (a battle recorded from its start replays so).
    static void forgetAllFingers();

  private:
    Touch* touchFor(int id, const Vec2& location);
    std::map<int, Ptr<Touch>> touches_;
};

} // namespace engine
