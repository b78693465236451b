// The window hosts' stepping rule: how many fixed 1/60 s frames run before each draw on displays of
// common rates, after a stall, after a pause, and that the game's clock keeps to the frame count.

#include "engine/host/FixedStep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

using engine::FixedStep;

namespace {

struct StepCase {
    std::string display;
    /// Real microseconds between draws; the first draw (one step) comes before them.
    std::vector<uint64_t> intervals;
    /// Steps before each of those draws.
    std::vector<int> steps;
    /// The game is held (restart) before the interval at this index, if any.
    std::size_t heldBefore = SIZE_MAX;
};

std::vector<uint64_t> repeated(uint64_t micros, std::size_t count) {
    return std::vector<uint64_t>(count, micros);
}

std::vector<int> run(const StepCase& c) {
    FixedStep step;
    uint64_t now = 5'000'000;
    EXPECT_EQ(step.stepsAt(now), 1) << "the first draw runs one step";
    std::vector<int> steps;
    for (std::size_t i = 0; i < c.intervals.size(); ++i) {
        if (i == c.heldBefore) step.restart();
        now += c.intervals[i];
        steps.push_back(step.stepsAt(now));
    }
    return steps;
}

TEST(FixedStepTest, EachDrawRunsTheFramesRealTimeMadeDueAndAStallOnlyAFew) {
    const std::vector<StepCase> cases{
        // 60 Hz, its refresh jittering by under a millisecond: one step every draw.
        {"60 Hz", {16667, 16666, 17400, 15900, 16667, 16666}, {1, 1, 1, 1, 1, 1}},
        // Jitter beyond the snap but under half a frame still gives one step a draw.
        {"60 Hz, rough", {20000, 13333, 22000, 11333}, {1, 1, 1, 1}},
        // 120 Hz: a step every other draw (the second draw catches up the first's half frame).
        {"120 Hz", repeated(8333, 7), {1, 0, 1, 0, 1, 0, 1}},
        // 50 Hz: six steps in five draws.
        {"50 Hz", repeated(20000, 10), {1, 1, 2, 1, 1, 1, 1, 2, 1, 1}},
        // 30 Hz (a slow machine at half rate): two steps a draw.
        {"30 Hz", repeated(33333, 4), {2, 2, 2, 2}},
        // A 2 s stall runs at most four steps, drops the rest, and goes on at one a draw.
        {"2 s stall at 60 Hz", {16667, 2'000'000, 16667, 16667}, {1, FixedStep::MAX_STEPS_PER_DRAW, 1, 1}},
        // Held for ten minutes (the pause screen) and back: one step, as after the first draw.
        {"10 min pause at 60 Hz", {16667, 600'000'000, 16667}, {1, 1, 1}, 1},
        // A clock read that goes back runs nothing, and time counts on from it.
        {"clock back", {16667, uint64_t(-10'000), 16667}, {1, 0, 1}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(run(c), c.steps);
    }
}

TEST(FixedStepTest, DisplaysOfOtherRatesGetSixtyStepsASecondInStepsOfAtMostOne) {
    for (int hertz : {75, 100, 144, 165, 240}) {
        SCOPED_TRACE(hertz);
        FixedStep step;
        uint64_t now = 0;
        int total = step.stepsAt(now) - 1; // the first draw's step is the starting frame
        for (int draw = 1; draw <= hertz * 10; ++draw) {
            now = uint64_t(draw) * 1'000'000 / uint64_t(hertz);
            int steps = step.stepsAt(now);
            EXPECT_TRUE(steps == 0 || steps == 1) << "draw " << draw;
            total += steps;
        }
        EXPECT_NEAR(total, 600, 1) << "ten seconds";
    }
}

TEST(FixedStepTest, TheGameClockEndsFrameNAtNTimesAMillionOverSixtyMicroseconds) {
    uint64_t clock = 0;
    for (uint64_t frame = 0; frame < 3600 * 60; ++frame) {
        uint64_t length = FixedStep::frameMicros(frame);
        ASSERT_TRUE(length == 16666 || length == 16667) << frame;
        clock += length;
        ASSERT_EQ(clock, (frame + 1) * 1'000'000 / 60);
    }
    EXPECT_EQ(clock, 3600'000'000u) << "no drift over an hour";
    EXPECT_EQ(FixedStep::FRAME_SECONDS, float(1.0 / 60.0)) << "the very step the headless host gives";
}

} // namespace
