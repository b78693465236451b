#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {

struct ClockState {
    bool isVirtual = false;
    uint64_t virtualMicros = 0;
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
}

void Clock::useWall() {
    state().isVirtual = false;
}

bool Clock::isVirtual() {
    return state().isVirtual;
}

void Clock::advance(uint64_t micros) {
    if (state().isVirtual) state().virtualMicros += micros;
}

} // namespace engine
