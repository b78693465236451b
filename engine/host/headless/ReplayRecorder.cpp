/*
 * Sits between a host and the input's real target: each call is written to the replay through add,
 * then passed on unchanged. The file, the target and the frame counter are held by reference, so
 * they must outlive the recorder.
 */
#include "engine/host/headless/ReplayRecorder.h"

#include "engine/core/EventDispatcher.h"

namespace engine {

void ReplayRecorder::add(ReplayEventKind kind, int finger, const Vec2& at, bool joined) {
    ReplayEvent event;
    // Read at the moment of arrival: after 5 frames the event gets frame 5.
    event.frame = framesRun_;
    event.kind = kind;
    event.finger = finger;
    event.x = at.x;
    event.y = at.y;
    event.joined = joined;
    file_.events.push_back(event);
}

void ReplayRecorder::touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) {
    ReplayEventKind kind = phase == EventDispatcher::TOUCH_BEGAN       ? ReplayEventKind::TouchBegan
                           : phase == EventDispatcher::TOUCH_MOVED     ? ReplayEventKind::TouchMoved
                           : phase == EventDispatcher::TOUCH_CANCELLED ? ReplayEventKind::TouchCancelled
                                                                       : ReplayEventKind::TouchEnded;
    // Three fingers are stored with joined false, true, true; an empty list stores nothing but is
    // still forwarded.
    for (size_t i = 0; i < fingers.size(); ++i) add(kind, fingers[i].first, fingers[i].second, i > 0);
    target_.touches(phase, fingers);
}

void ReplayRecorder::lifecycle(bool background) {
    add(background ? ReplayEventKind::EnterBackground : ReplayEventKind::EnterForeground, 0, Vec2(), false);
    target_.lifecycle(background);
}

void ReplayRecorder::keyReleased(int keyCode) {
    add(ReplayEventKind::KeyReleased, keyCode, Vec2(), false);
    target_.keyReleased(keyCode);
}

} // namespace engine
