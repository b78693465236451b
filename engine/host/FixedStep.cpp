/*
 * Turns elapsed real time into a count of whole game frames, then runs them. stepsAt adds each
 * draw's snapped interval to the time owed, hands out the whole frames in it and keeps the
 * remainder for the next draw. play steps the clock and the director once per frame, with the
 * renderer attached just for frames that are to be drawn.
 */
#include "engine/host/FixedStep.h"

#include "engine/base/Clock.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

uint64_t FixedStep::frameMicros(uint64_t framesRun) {
    // Lengths come from rounded end times, so they run 16,666, 16,667, 16,667 µs and three frames
    // make exactly 50,000.
    auto frameEnd = [](uint64_t frame) { return frame * 1'000'000 / FRAMES_PER_SECOND; };
    return frameEnd(framesRun + 1) - frameEnd(framesRun);
}

uint64_t FixedStep::snapped(uint64_t units) {
    constexpr uint64_t HALF = FRAME_UNITS / 2;
    // 16,700 µs is 1,002,000 units, within 60,000 of a whole frame, so it counts as 1,000,000. A
    // nearest of 0 is refused below, so very short intervals still add up.
    uint64_t nearest = (units + HALF / 2) / HALF * HALF;
    uint64_t distance = units > nearest ? units - nearest : nearest - units;
    return nearest > 0 && distance <= SNAP_MICROS * FRAMES_PER_SECOND ? nearest : units;
}

int FixedStep::stepsAt(uint64_t realMicros) {
    if (!started_) {
        started_ = true;
        lastMicros_ = realMicros;
        owedUnits_ = FRAME_UNITS / 2;
        return 1;
    }
    // A longer gap than the catch-up allows is cut short before it is multiplied out.
    constexpr uint64_t LONGEST_MICROS = (MAX_STEPS_PER_DRAW + 1) * 1'000'000 / FRAMES_PER_SECOND;
    uint64_t elapsed = std::min(realMicros > lastMicros_ ? realMicros - lastMicros_ : 0, LONGEST_MICROS);
    lastMicros_ = realMicros;
    owedUnits_ += snapped(elapsed * FRAMES_PER_SECOND);
    uint64_t due = owedUnits_ / FRAME_UNITS;
    if (due > uint64_t(MAX_STEPS_PER_DRAW)) {
        // The rest of a stall is dropped: the game goes on from here as after a first draw.
        owedUnits_ = FRAME_UNITS / 2;
        return MAX_STEPS_PER_DRAW;
    }
    owedUnits_ -= due * FRAME_UNITS;
    return int(due);
}

bool FixedStep::play(int steps, uint64_t& framesRun, uint64_t stopAt, Renderer* renderer) {
    Director& director = Director::getInstance();
    bool drawn = false;
    for (int run = 1; run <= steps && framesRun < stopAt; ++run) {
        if (!director.isAnimating() || director.isEnding()) break;
        Clock::advanceFrame();
        ++framesRun;
        drawn = run == steps || framesRun == stopAt || director.hasPendingCaptures();
        director.setRenderer(drawn ? renderer : nullptr);
        director.mainLoop(FRAME_SECONDS);
    }
    // Undrawn frames ran with no renderer, so it is put back even after an early stop.
    director.setRenderer(renderer);
    return drawn;
}

} // namespace engine
