// The debug view: F3's three steps, figures that match the game they describe, shapes for every
// body, and guard replays that play back the same with the view reading (and drawing) every frame.

#include "app/debug/DebugOverlay.h"
#include "app/autopilot/PilotSession.h"
#include "battle/BattleFixture.h"
#include "combat/BulletManager.h"
#include "combat/EnemyField.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/TempDirectory.h"
#include "stage/StageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Level = engine::DebugView::Level;

// Checks the debug view from two sides: inside a live battle and around whole replays. The battle
// tests run the game through the fixture, hand the view one frame's timings, and compare its
// figures with the scene, the enemy field, the bullet manager and the stage manager, all of which
// are shared singletons. The replay tests go through playGuard, which plays a recorded session
// headless at a chosen level. Results that stay equal with the view on and off show that it only
// reads the game.
class DebugOverlayTest : public BattleFixture {};

TEST_F(DebugOverlayTest, F3StepsThroughFiguresShapesAndOff) {
    startBattle(PLANET_2);
    engine::Node& overlay = engine::Director::getInstance().getOverlay();
    // Counted before the view exists, so the check in the loop depends only on what the view adds:
    // one child while shown, none once it is off.
    size_t before = overlay.getChildrenCount();
    DebugOverlay view;
    struct Step {
        Level level;
        bool shown;
        bool shapes;
    };
    const Step steps[] = {{.level = Level::Figures, .shown = true, .shapes = false},
                          {.level = Level::Shapes, .shown = true, .shapes = true},
                          {.level = Level::Off, .shown = false, .shapes = false},
                          {.level = Level::Figures, .shown = true, .shapes = false}};
    EXPECT_FALSE(view.isShown());
    for (const Step& step : steps) {
        view.cycle();
        EXPECT_EQ(view.getLevel(), step.level);
        EXPECT_EQ(view.isShown(), step.shown);
        EXPECT_EQ(view.isShowingShapes(), step.shapes);
        EXPECT_EQ(overlay.getChildrenCount(), before + (step.shown ? 1 : 0));
    }
}

TEST_F(DebugOverlayTest, FiguresDescribeTheRunningBattle) {
    startBattle(PLANET_2);
    waitUntilReady();
    // 60 * 25 is 1500 frames, or 25 seconds at 60 frames a second. The enemy check below needs
    // rocks on the field by then.
    host->runFrames(60 * 25); // into planet 2's first wave of rocks
    DebugOverlay view;
    view.setLevel(Level::Shapes);
    // The three parts add up to 1.25 + 2.5 + 0.5 = 4.25 ms, the frame total expected in the text
    // further down.
    view.afterFrame({.simulationMs = 1.25, .drawMs = 2.5, .presentMs = 0.5});
    const DebugFigures& f = view.getFigures();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(f.inRun);
    EXPECT_EQ(f.planet, PLANET_2);
    EXPECT_EQ(f.bodies, scene->getPhysicsWorld()->getBodyCount());
    EXPECT_GT(f.enemies, 0);
    EXPECT_EQ(f.enemies, static_cast<int>(EnemyField::getInstance().enemies.size()));
    const BulletManager& bullets = BulletManager::getInstance();
    EXPECT_EQ(f.bullets,
              static_cast<int>(bullets.getPlayerBullets().size() + bullets.getEnemyBullets().size()));
    // Each enemy is itself a node and the scene holds more than enemies, so the node count has to
    // be strictly larger.
    EXPECT_GT(f.nodes, f.enemies);
    // The current wave's stretch of the list: after the previous wave's marker, up to its own.
    const std::vector<ObjectSpawn>& list = StageManager::getInstance()->spawnLists[PLANET_2];
    EXPECT_EQ(f.waveCount, 5);
    ASSERT_GE(f.wave, 1);
    ASSERT_LE(f.wave, f.waveCount);
    // Asserted rather than expected, because lastEntry indexes the spawn list on the next line.
    ASSERT_LT(f.lastEntry, static_cast<int>(list.size()));
    EXPECT_TRUE(list[f.lastEntry].isWaveMarker());
    // The markers before the current wave's own one number its predecessors. In wave 3 there must
    // be two, and both have to lie before firstEntry.
    int markersBefore = 0;
    for (int i = 0; i < f.lastEntry; ++i) {
        if (!list[i].isWaveMarker()) continue;
        ++markersBefore;
        EXPECT_LT(i, f.firstEntry) << "a marker inside the current wave's stretch";
    }
    EXPECT_EQ(markersBefore, f.wave - 1);
    // waveIndex moves on before the shown wave does. While wave 1 spawns it is 0, so 1 is added;
    // while the stage waits for that wave to end it is already 1 and is used as it stands.
    EXPECT_EQ(f.wave, StageManager::getInstance()->waitingForWaveEnd
                          ? StageManager::getInstance()->waveIndex
                          : StageManager::getInstance()->waveIndex + 1);
    std::string text = view.getText();
    EXPECT_NE(text.find("frame 4.25 ms  sim 1.25  draw 2.50  present 0.50"), std::string::npos) << text;
    EXPECT_NE(text.find("planet 2  wave " + std::to_string(f.wave) + "/5"), std::string::npos) << text;
    EXPECT_NE(text.find("enemies " + std::to_string(f.enemies)), std::string::npos) << text;
}

TEST_F(DebugOverlayTest, EveryBodyHasItsShapeWhereItsNodeIs) {
    startBattle(PLANET_2);
    waitUntilReady();
    host->runFrames(60 * 25);
    engine::PhysicsWorld* world = engine::Director::getInstance().getRunningScene()->getPhysicsWorld();
    std::vector<engine::PhysicsShapeOutline> shapes = world->getShapeOutlines();
    EXPECT_EQ(static_cast<int>(shapes.size()), world->getBodyCount());
    engine::Vec2 ship = Player::getInstance()->getPosition();
    int shipShapes = 0;
    for (const engine::PhysicsShapeOutline& shape : shapes) {
        // The category is a set of bits, so it is tested with a mask instead of for equality.
        if (!(shape.category & CATEGORY_PLAYER)) continue;
        ++shipShapes;
        ASSERT_TRUE(shape.circle);
        EXPECT_NEAR(shape.centre.x, ship.x, 1.0f);
        EXPECT_NEAR(shape.centre.y, ship.y, 1.0f);
        EXPECT_GT(shape.radius, 0.0f);
    }
    EXPECT_EQ(shipShapes, 1);
}

/// A guard replay, played with the debug view at `level`; drawn when `picture` is set.
PilotResult playGuard(const char* replay, Level level, uint64_t frames = 0, const std::string& picture = "") {
    PilotOptions o;
    o.host.headless = true;
    o.host.defaultAssetsDir = QF_ASSET_DIR;
    // A limit of zero leaves the host's own setting untouched, so a caller that passes none does
    // not cut the replay to nothing.
    if (frames) o.host.frames = frames;
    o.host.screenshotPath = picture;
    o.replayPath = std::string(QF_TEST_DATA_DIR) + "/replays/" + replay;
    o.out = nullptr;
    o.debugLevel = level;
    PilotResult result = PilotSession::runHeadless(o);
    // Entropy is shared by the whole process, so it goes back to the random device here and a
    // replay's setting does not reach the next test.
    engine::Entropy::useRandomDevice();
    return result;
}

class DebugOverlayReplayTest : public ::testing::Test {
  protected:
    // Setting the variable to anything, even an empty value, keeps the log talking, since only its
    // presence is tested.
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
};

TEST_F(DebugOverlayReplayTest, AGuardReplayPlaysTheSameWithTheShapesShowing) {
    PilotResult played = playGuard("planet_16.qfr", Level::Shapes);
    EXPECT_EQ(played.status, 0) << played.message;
    // A good status alone would also fit a session that stopped early; the frame count shows that
    // the replay really ran.
    EXPECT_GT(played.summary.frames, 3000u);
}

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DebugOverlayReplayTest, ADrawnReplayPlaysTheSameAndShowsTheView) {
    TempDirectory dir;
    std::string plain = dir.file("plain.png");
    std::string shown = dir.file("shown.png");
    PilotResult without = playGuard("planet_5.qfr", Level::Off, 900, plain);
    if (without.status == 2) GTEST_SKIP() << without.message; // no offscreen renderer on this machine
    ASSERT_EQ(without.status, 0) << without.message;
    // Same replay and same limit of 900 frames as the plain run, so only the level and the
    // picture's path differ.
    PilotResult with = playGuard("planet_5.qfr", Level::Shapes, 900, shown);
    ASSERT_EQ(with.status, 0) << with.message;
    EXPECT_EQ(with.summary.kills, without.summary.kills);
    EXPECT_EQ(with.summary.coins, without.summary.coins);
    EXPECT_EQ(with.summary.frames, without.summary.frames);
    ASSERT_TRUE(std::filesystem::exists(plain));
    ASSERT_TRUE(std::filesystem::exists(shown));
    // The runs matched in kills, coins and frames, so a difference between the pictures is put
    // down to the view.
    EXPECT_NE(fileBytes(plain), fileBytes(shown)) << "the view drew nothing over the frame";
}

} // namespace
