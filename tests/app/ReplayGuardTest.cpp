// Recorded runs kept as test data: each must play back with no desync. They pin the game's rules,
// so a change that alters play by accident fails here; a deliberate rules change records them again
// (scripts/record-guard-replays.sh) together with a new rules revision.

#include "app/autopilot/PilotSession.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ReplayGuardTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
    void TearDown() override { engine::Entropy::useRandomDevice(); }
};

TEST_P(ReplayGuardTest, PlaysBackWithoutDesync) {
    PilotOptions o;
    o.host.headless = true;
    o.host.defaultAssetsDir = QF_ASSET_DIR;
    o.replayPath = std::string(QF_TEST_DATA_DIR) + "/replays/" + GetParam();
    o.out = nullptr;
    PilotResult played = PilotSession::runHeadless(o);
    EXPECT_EQ(played.status, 0) << GetParam() << ": " << played.message;
    EXPECT_GT(played.summary.frames, 3000u);
}

INSTANTIATE_TEST_SUITE_P(Guard, ReplayGuardTest,
                         ::testing::Values("planet_1.qfr", "planet_5.qfr", "planet_9.qfr", "planet_13.qfr",
                                           "planet_16.qfr", "infinity.qfr"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
