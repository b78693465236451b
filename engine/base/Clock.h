#pragma once
// The engine's clock: wall time in a window, virtual time in the headless host.

#include <cstdint>

namespace engine {

/// Microseconds since an arbitrary start. The headless host switches it to virtual time, which only
/// moves when advanced (by exactly one frame per frame), so time-based input windows are testable.
class Clock {
  public:
    static uint64_t nowMicros();
    /// Microseconds of real time since an arbitrary start, whatever the mode: what a host paces by.
    static uint64_t wallMicros();
    /// Virtual mode: time starts at `startMicros` and moves only through advance().
    static void useVirtual(uint64_t startMicros = 1'000'000);
    static void useWall();
    static bool isVirtual();
    static void advance(uint64_t micros);
    /// Virtual mode: moves to the end of the next 1/60 s frame. Frame n after useVirtual(start) ends
    /// at start + n * 1'000'000 / 60, so runs restarted from one reading see the same times after it.
    static void advanceFrame();
};

} // namespace engine
