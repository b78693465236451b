/*
 * Keeps a Touch for each finger that is down and turns a host's finger reports into touch events.
 * A report goes to the shared observer first, then through touchFor, which finds or makes the
 * Touch objects, and finally to the Director's EventDispatcher. Trackers enter themselves in a
 * shared list when built and leave it when destroyed, which is how forgetAllFingers reaches them.
 */
#include "engine/host/TouchTracker.h"

#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first use, so a tracker with static storage can register whatever the order in which
// files are initialised.
std::vector<TouchTracker*>& liveTrackers() {
    static std::vector<TouchTracker*> trackers;
    return trackers;
}

TouchTracker::Observer& observer() {
    static TouchTracker::Observer heard;
    return heard;
}

void tell(int phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    if (const TouchTracker::Observer& heard = observer()) heard(phase, fingers);
}

} // namespace

TouchTracker::TouchTracker() {
    liveTrackers().push_back(this);
}

TouchTracker::~TouchTracker() {
    std::vector<TouchTracker*>& trackers = liveTrackers();
    trackers.erase(std::remove(trackers.begin(), trackers.end(), this), trackers.end());
}

void TouchTracker::setObserver(Observer heard) {
    observer() = std::move(heard);
}

void TouchTracker::forgetAllFingers() {
    for (TouchTracker* tracker : liveTrackers()) tracker->touches_.clear();
}

Touch* TouchTracker::touchFor(int id, const Vec2& location) {
    auto found = touches_.find(id);
    if (found != touches_.end()) {
        found->second->setTouchInfo(location);
        return found->second;
    }
    Ptr<Touch> touch = Touch::create(id, location, location);
    touches_[id] = touch;
    return touch;
}

void TouchTracker::dispatch(int phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    if (fingers.empty()) return;
    tell(phase, fingers);
    // The list keeps ended touches alive while listeners see them.
    std::vector<Ptr<Touch>> held;
    TouchList list;
    for (const auto& [id, location] : fingers) {
        Touch* touch = touchFor(id, location);
        held.emplace_back(touch);
        list.push_back(touch);
    }
    bool ends = phase == EventDispatcher::TOUCH_ENDED || phase == EventDispatcher::TOUCH_CANCELLED;
    // Ended fingers leave the map before the listeners run, so isDown is already false for them
    // and a listener that calls cancelAll does not cancel them again.
    if (ends) {
        for (const auto& finger : fingers) touches_.erase(finger.first);
    }
    Director::getInstance().getEventDispatcher().dispatchTouches(phase, list);
}

void TouchTracker::cancelAll() {
    if (touches_.empty()) return;
    std::vector<Ptr<Touch>> held;
    TouchList list;
    std::vector<std::pair<int, Vec2>> fingers;
    for (auto& [id, touch] : touches_) {
        held.push_back(touch);
        list.push_back(touch);
        fingers.emplace_back(id, touch->getLocation());
    }
    tell(EventDispatcher::TOUCH_CANCELLED, fingers);
    // Emptied before the dispatch for the same reason as in dispatch; held keeps the touches alive
    // until the listeners return.
    touches_.clear();
    Director::getInstance().getEventDispatcher().dispatchTouches(EventDispatcher::TOUCH_CANCELLED, list);
}

} // namespace engine
