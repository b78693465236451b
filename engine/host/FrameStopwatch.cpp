/*
 * Splits the time up to the present mark into drawing and the rest, and counts the present from
 * that mark until times is called.
 */
#include "engine/host/FrameStopwatch.h"

#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

FrameTimes FrameStopwatch::times() const {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    double stepMs = Milliseconds(presenting_ - began_).count();
    FrameTimes t;
    t.drawMs = Director::getInstance().getLastDrawSeconds() * 1000.0;
    // The draw time is measured separately, so the difference is kept from going negative.
    t.simulationMs = std::max(0.0, stepMs - t.drawMs);
    t.presentMs = Milliseconds(std::chrono::steady_clock::now() - presenting_).count();
    return t;
}

} // namespace engine
