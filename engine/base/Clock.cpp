/*
 * Gives one process-wide time reading, taken from the steady clock or from a virtual counter that
 * moves only on request. All calls share one state, created on first use, which is also when wall
 * time starts counting.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {

struct ClockState {
    bool isVirtual = false;
    uint64_t virtualMicros = 0;
    uint64_t frameBaseMicros = 0; ///< the reading frames count from
    uint64_t frames = 0;          ///< frames advanced since then
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

ClockState& state() {
    static ClockState instance;
    return instance;
}

} // namespace

uint64_t Clock::nowMicros() {
    ClockState& s = state();
    return s.isVirtual ? s.virtualMicros : wallMicros();
}

uint64_t Clock::wallMicros() {
    auto elapsed = std::chrono::steady_clock::now() - state().wallStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void Clock::useVirtual(uint64_t startMicros) {
    state().isVirtual = true;
    state().virtualMicros = startMicros;
    state().frameBaseMicros = startMicros;
    state().frames = 0;
}

void Clock::useWall() {
    state().isVirtual = false;
}

bool Clock::isVirtual() {
    return state().isVirtual;
}

void Clock::advance(uint64_t micros) {
    ClockState& s = state();
    if (!s.isVirtual) return;
    s.virtualMicros += micros;
    // The base moves too, or the next advanceFrame would recompute the time without these
    // microseconds.
    s.frameBaseMicros += micros;
}

void Clock::advanceFrame() {
    constexpr uint64_t FRAMES_PER_SECOND = 60;
    ClockState& s = state();
    if (!s.isVirtual) return;
    ++s.frames;
    // Computed from the frame total so that rounding does not add up: three frames make 50000,
    // where adding 16666 each time would give 49998.
    s.virtualMicros = s.frameBaseMicros + s.frames * 1'000'000 / FRAMES_PER_SECOND;
}

} // namespace engine
