/*
 * Matches finger ids to live Touch objects and sends them on as events. touches_ holds exactly the
 * fingers that are down; both dispatch paths update it before listeners run, so a listener that
 * asks isDown or calls back in sees the new state.
 */
#include "engine/host/TouchTracker.h"

#include "engine/core/Director.h"

namespace engine {

Touch* TouchTracker::touchFor(int id, const Vec2& location) {
    auto found = touches_.find(id);
    if (found != touches_.end()) {
        found->second->setTouchInfo(location);
        return found->second;
    }
    // Previous and current location start out equal, so a new touch has a zero delta.
    Ptr<Touch> touch = Touch::create(id, location, location);
    touches_[id] = touch;
    return touch;
}

void TouchTracker::dispatch(int phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    if (fingers.empty()) return;
    // The list keeps ended touches alive while listeners see them.
    std::vector<Ptr<Touch>> held;
    TouchList list;
    for (const auto& [id, location] : fingers) {
        Touch* touch = touchFor(id, location);
        held.emplace_back(touch);
        list.push_back(touch);
    }
    bool ends = phase == EventDispatcher::TOUCH_ENDED || phase == EventDispatcher::TOUCH_CANCELLED;
    if (ends) {
        // An ended finger that never began was added by touchFor just above and leaves again here.
        for (const auto& finger : fingers) touches_.erase(finger.first);
    }
    Director::getInstance().getEventDispatcher().dispatchTouches(phase, list);
}

void TouchTracker::cancelAll() {
    if (touches_.empty()) return;
    std::vector<Ptr<Touch>> held;
    TouchList list;
    for (auto& [id, touch] : touches_) {
        held.push_back(touch);
        list.push_back(touch);
    }
    // Cleared before the event goes out, so a nested cancelAll finds nothing and returns.
    touches_.clear();
    Director::getInstance().getEventDispatcher().dispatchTouches(EventDispatcher::TOUCH_CANCELLED, list);
}

} // namespace engine
