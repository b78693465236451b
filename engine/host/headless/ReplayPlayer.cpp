/*
 * Feeds a recorded event list into a ReplayInput: deliver moves the cursor nextEvent_ forward
 * only, so its frame counts must not go down between calls, while expectedHash leaves the cursor
 * alone.
 */
#include "engine/host/headless/ReplayPlayer.h"

#include "engine/core/EventDispatcher.h"

namespace engine {

namespace {

// Kinds that are not touches would also come out as TOUCH_ENDED, so deliver asks isTouch first.
int phaseOf(ReplayEventKind kind) {
    switch (kind) {
    case ReplayEventKind::TouchBegan:
        return EventDispatcher::TOUCH_BEGAN;
    case ReplayEventKind::TouchMoved:
        return EventDispatcher::TOUCH_MOVED;
    case ReplayEventKind::TouchCancelled:
        return EventDispatcher::TOUCH_CANCELLED;
    default:
        return EventDispatcher::TOUCH_ENDED;
    }
}

bool isTouch(ReplayEventKind kind) {
    return kind == ReplayEventKind::TouchBegan || kind == ReplayEventKind::TouchMoved ||
           kind == ReplayEventKind::TouchEnded || kind == ReplayEventKind::TouchCancelled;
}

} // namespace

void ReplayPlayer::deliver(uint64_t framesRun, ReplayInput& input) {
    const std::vector<ReplayEvent>& events = file_.events;
    // With framesRun 5, waiting events of frames 3 and 5 go out and one of frame 6 stays, holding
    // back those behind it.
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= framesRun) {
        const ReplayEvent& first = events[nextEvent_++];
        if (isTouch(first.kind)) {
            std::vector<std::pair<int, Vec2>> fingers{{first.finger, Vec2(first.x, first.y)}};
            // Rebuilds one all-at-once call: Began 1 followed by a joined Began 2 gives a single
            // call with two fingers. An event of another kind ends the group.
            while (nextEvent_ < events.size() && events[nextEvent_].joined &&
                   events[nextEvent_].kind == first.kind) {
                const ReplayEvent& more = events[nextEvent_++];
                fingers.emplace_back(more.finger, Vec2(more.x, more.y));
            }
            input.touches(phaseOf(first.kind), fingers);
        } else if (first.kind == ReplayEventKind::KeyReleased) {
            input.keyReleased(first.finger);
        } else {
            input.lifecycle(first.kind == ReplayEventKind::EnterBackground);
        }
    }
}

std::optional<uint64_t> ReplayPlayer::expectedHash(uint64_t frame) const {
    for (const ReplayCheckpoint& check : file_.checkpoints) {
        // The first match wins if a frame is listed twice.
        if (check.frame == frame) return check.hash;
    }
    return std::nullopt;
}

} // namespace engine
