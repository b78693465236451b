#pragma once
// Times a host loop's frame in real time for the debug view: the game's step, then the present.

#include "engine/host/DebugView.h"

#include <chrono>

namespace engine {

/// Started before Director::mainLoop, marked before the present, read after it. The drawing time
/// is the Director's own (drawScene runs inside mainLoop); the rest of the step is simulation.
class FrameStopwatch {
  public:
    FrameStopwatch() : began_(Steady::now()), presenting_(began_) {}
    /// The step is done; the present begins.
    void presentStarts() { presenting_ = Steady::now(); }
    /// The frame's times, read once the present has returned.
    FrameTimes times() const;

  private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point began_;
    Steady::time_point presenting_;
};

} // namespace engine
