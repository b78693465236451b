// Test entry point: every suite runs headless, with SDL's dummy drivers and a quiet log.
#include "engine/base/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
