// The virtual clock's frames: a run restarted from a reading sees the same frame ends after it,
// whatever frame the first run was at (the 1/60 s rounding does not carry over).

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Clock;

namespace {

std::vector<uint64_t> readingsAfter(uint64_t frames) {
    std::vector<uint64_t> readings;
    for (uint64_t i = 0; i < frames; ++i) {
        Clock::advanceFrame();
        readings.push_back(Clock::nowMicros());
    }
    return readings;
}

TEST(ClockFramesTest, FrameEndsAreRoundedFromTheStartNotStepByStep) {
    Clock::useVirtual(1'000'000);
    std::vector<uint64_t> readings = readingsAfter(180);
    EXPECT_EQ(readings[0], 1'016'666u);
    EXPECT_EQ(readings[2], 1'050'000u);
    EXPECT_EQ(readings[179], 4'000'000u) << "three seconds without drift";
    Clock::useWall();
}

TEST(ClockFramesTest, ARunRestartedFromAReadingSeesTheSameFramesAtAnyPhase) {
    for (uint64_t framesBefore : {0u, 1u, 2u, 3u, 7u, 1000u}) {
        Clock::useVirtual(1'000'000);
        readingsAfter(framesBefore);
        uint64_t reading = Clock::nowMicros();
        Clock::useVirtual(reading); // the recorder's restart at a battle's start
        std::vector<uint64_t> recorded = readingsAfter(90);
        Clock::useVirtual(reading); // the verifier's, in a fresh process
        EXPECT_EQ(readingsAfter(90), recorded) << framesBefore << " frames before the restart";
    }
    Clock::useWall();
}

} // namespace
