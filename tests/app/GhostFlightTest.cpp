#include "app/GhostFlight.h"

#include "battle/BattleFixture.h"
#include "engine/core/Scene.h"

namespace {

class GhostFlightTest : public BattleFixture {};

// The ghost is the chosen ship's sprite, faint, above the battle, at the path's point for each
// battle frame (between samples too), and it leaves when the path ends.
TEST_F(GhostFlightTest, FliesThePathAboveTheBattleAndLeavesWhenItEnds) {
    DailyGhost path;
    path.every = 4;
    path.points = {{100.0f, 200.0f}, {140.0f, 240.0f}, {140.0f, 300.0f}};
    GhostFlight ghost(path, SHIP_BUMMY);
    startBattle(PLANET_1, SHIP_K123);
    auto* battleScene = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(battleScene, nullptr);
    host->runFrames(1);
    ghost.afterFrame(); // battle frame 0
    engine::Node* shown = battleScene->getChildByTag(GhostFlight::kTag);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getOpacity(), GhostFlight::kOpacity);
    EXPECT_GT(shown->getLocalZOrder(), layer->getLocalZOrder());
    EXPECT_EQ(shown->getPosition(), engine::Vec2(100.0f, 200.0f));
    for (int frame = 1; frame <= 2; ++frame) ghost.afterFrame();
    EXPECT_EQ(shown->getPosition(), engine::Vec2(120.0f, 220.0f)); // halfway to the next sample
    for (int frame = 3; frame < 12; ++frame) ghost.afterFrame();
    EXPECT_NE(battleScene->getChildByTag(GhostFlight::kTag), nullptr);
    ghost.afterFrame(); // battle frame 12: past the last sample
    EXPECT_EQ(battleScene->getChildByTag(GhostFlight::kTag), nullptr);
}

} // namespace
