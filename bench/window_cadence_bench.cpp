// How evenly a window shows the game on displays of common rates: the desktop loop (draw, present
// on the next refresh, pace to the 1/60 s schedule) simulated over ten seconds, with the fixed-step
// rule (FixedStep) the hosts use and the variable step they used before. Judder is the spread of
// (game time shown − time it is shown) over the run: 0 is perfectly even motion. Writes
// window_cadence_<Hz>.csv.

#include "FrameStats.h"
#include "engine/host/FixedStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>

using engine::FixedStep;

namespace {

/// What one simulated run showed.
struct Cadence {
    double fixedSpreadMs = 0, variableSpreadMs = 0;
    int mostSteps = 0;
    double longestHoldMs = 0, shortestHoldMs = 0; ///< how long one game frame stays on screen
};

/// A spread (max − min) of values added one by one.
struct Spread {
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    void add(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    double size() const { return high - low; }
};

Cadence simulate(int hertz) {
    constexpr double DRAW_MICROS = 2000;    // the frame's work before its present
    constexpr double JITTER_MICROS = 300;   // the refresh's wobble, either way
    constexpr double INTERVAL = 1e6 / 60.0; // the animation interval pace() keeps to
    constexpr double WARM_UP_MICROS = 1e6;  // the first second is not counted
    const double period = 1e6 / hertz;
    uint32_t noise = 12345;
    auto wobble = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return (double(noise >> 8) / double(1u << 24) * 2.0 - 1.0) * JITTER_MICROS;
    };
    FixedStep stepper;
    uint64_t frames = 0;
    double now = 0, nextDraw = 0, lastDraw = 0, variableGame = 0;
    double shownSince = 0;
    uint64_t shownFrames = 0;
    Spread fixedError, variableError, hold;
    Cadence result;
    while (now < 11e6) {
        double drawStart = now;
        int steps = stepper.stepsAt(uint64_t(drawStart));
        frames += uint64_t(steps);
        variableGame += std::min(drawStart - lastDraw, 100'000.0);
        lastDraw = drawStart;
        // The present waits for the first refresh after the work is done.
        double ready = drawStart + DRAW_MICROS;
        double present = (std::floor(ready / period) + 1) * period + wobble();
        if (present < ready) present += period;
        if (drawStart > WARM_UP_MICROS) {
            fixedError.add(double(frames) * INTERVAL - present);
            variableError.add(variableGame - present);
            result.mostSteps = std::max(result.mostSteps, steps);
            if (frames != shownFrames) hold.add(present - shownSince);
        }
        if (frames != shownFrames) {
            shownFrames = frames;
            shownSince = present;
        }
        now = present;
        nextDraw += INTERVAL;
        if (nextDraw + INTERVAL < now) nextDraw = now;
        if (nextDraw > now + 1000) now = nextDraw;
    }
    result.fixedSpreadMs = fixedError.size() / 1000;
    result.variableSpreadMs = variableError.size() / 1000;
    result.longestHoldMs = hold.high / 1000;
    result.shortestHoldMs = hold.low / 1000;
    return result;
}

void BM_WindowCadence(benchmark::State& state) {
    const int hertz = int(state.range(0));
    Cadence cadence;
    for (auto _ : state) benchmark::DoNotOptimize(cadence = simulate(hertz));
    state.counters["fixed_judder_ms"] = cadence.fixedSpreadMs;
    state.counters["variable_judder_ms"] = cadence.variableSpreadMs;
    state.counters["most_steps_per_draw"] = cadence.mostSteps;
    state.counters["shortest_hold_ms"] = cadence.shortestHoldMs;
    state.counters["longest_hold_ms"] = cadence.longestHoldMs;
    FrameStats::writeCsv("window_cadence_" + std::to_string(hertz),
                         {{"fixed_judder_ms", cadence.fixedSpreadMs},
                          {"variable_judder_ms", cadence.variableSpreadMs},
                          {"most_steps_per_draw", cadence.mostSteps},
                          {"shortest_hold_ms", cadence.shortestHoldMs},
                          {"longest_hold_ms", cadence.longestHoldMs}});
}

} // namespace

BENCHMARK(BM_WindowCadence)->Arg(50)->Arg(60)->Arg(120)->Arg(144)->Unit(benchmark::kMicrosecond);
