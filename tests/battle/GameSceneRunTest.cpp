// The battle's frame: creation, states, what runs only while running, listeners, keys, background.

#include "BattleFixture.h"

#include "common/GameEvents.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

// Takes the battle through its life: creation, entry flight, running frames, the end of a run and
// leaving for good. Game events switch the layer from running to an intermediate state, and about
// 2.9 seconds later to the final one, in which the share button exists. Clock, ship timers, stage
// and touch input are checked to stand still once the run has ended. The last tests make sure that
// no listener outlives its layer, whether the battle was played or dropped unplayed.
TEST_F(BattleFixture, CreateSceneMakesAPhysicsSceneWithTheRunningLayer) {
    startBattle(PLANET_2);
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_FLOAT_EQ(scene->getPhysicsWorld()->getGravity().y, -30.0f);
    EXPECT_FLOAT_EQ(scene->getPhysicsWorld()->getGravity().x, 0.0f);
    EXPECT_EQ(layer->physicsWorld, scene->getPhysicsWorld());
    EXPECT_EQ(layer->state, GAME_STATE_RUNNING);
    Player* ship = Player::getInstance();
    EXPECT_EQ(ship->getParent(), layer.get());
    // The ship waits below the lower edge of the screen, centred, and flies in from there.
    EXPECT_FLOAT_EQ(ship->getPositionY(), -100.0f);
    EXPECT_FLOAT_EQ(ship->getPositionX(), visible().width * 0.5f);
    ASSERT_FALSE(bridge->calls().empty());
    EXPECT_EQ(bridge->count("setScreenName"), 1);
    // The screen name has to be the last call made while starting, with exactly this argument.
    EXPECT_EQ(bridge->calls().back(),
              (RecordingPlatformBridge::Call{"setScreenName", {"Game Scene - Conquest Mode"}}));
}

TEST_F(BattleFixture, InfinityModeNamesItsScreen) {
    startBattle(PLANET_INFINITY);
    // The planet alone makes the difference here: PLANET_INFINITY is reported as infinity mode,
    // PLANET_2 as conquest.
    EXPECT_EQ(bridge->calls().back(),
              (RecordingPlatformBridge::Call{"setScreenName", {"Game Scene - Infinity Mode"}}));
}

TEST_F(BattleFixture, EntryFlightMakesTheShipReadyAndShowsItsLives) {
    startBattle(PLANET_2);
    waitUntilReady();
    // The HUD keeps its own copy of the life count, which must match the ship's once the flight is
    // over.
    EXPECT_EQ(layer->shownLifeCount, Player::getInstance()->lives);
    EXPECT_GT(layer->shownLifeCount, 0);
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_LIFE_ICON)->getOpacity(), 255);
}

TEST_F(BattleFixture, AddingTheShipTwiceKeepsOneCopy) {
    startBattle(PLANET_2);
    size_t children = layer->getChildrenCount();
    // Creating the scene has already added the ship, so this second call must leave the child
    // count unchanged.
    layer->addPlayerShip();
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_EQ(Player::getInstance()->getParent(), layer.get());
}

TEST_F(BattleFixture, RunningFramesAccumulateTimeAndStopWhenTheRunEnds) {
    startBattle(PLANET_2);
    frames(60);
    // Sixty frames of 1/60 s make one second; the tolerance covers the float error of the
    // additions.
    EXPECT_NEAR(layer->elapsedTime, 1.0f, 1e-3f);
    float cooldown = Player::getInstance()->specialCooldownLeft;
    int wave = StageManager::getInstance()->waveIndex;
    dispatch(game_events::kGameOver);
    EXPECT_EQ(layer->state, GAME_STATE_GAME_OVERING);
    float atDeath = layer->elapsedTime;
    // Two more seconds of frames, long enough for a clock that still runs to show.
    frames(120);
    // Neither the clock nor the ship's timers nor the stage move any more.
    EXPECT_FLOAT_EQ(layer->elapsedTime, atDeath);
    EXPECT_FLOAT_EQ(Player::getInstance()->specialCooldownLeft, cooldown);
    EXPECT_EQ(StageManager::getInstance()->waveIndex, wave);
}

TEST_F(BattleFixture, GameOverPanelArrivesAfterItsSlideIn) {
    startBattle(PLANET_2);
    frames(10);
    dispatch(game_events::kGameOver);
    // The checks at 2.8 s and 3.0 s enclose the moment the panel lands. A change to the slide-in
    // time has to be followed here and in the stage-clear test.
    runFor(2.8f);
    EXPECT_EQ(layer->state, GAME_STATE_GAME_OVERING);
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_SHARE_TW), nullptr);
    runFor(0.2f);
    EXPECT_EQ(layer->state, GAME_STATE_GAME_OVER);
    EXPECT_NE(layer->getChildByTag(GameScene::TAG_SHARE_TW), nullptr);
}

TEST_F(BattleFixture, StageClearPanelArrivesAfterItsSlideIn) {
    startBattle(PLANET_2);
    frames(10);
    dispatch(game_events::kStageClear);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEARING);
    // Same timing as the game-over panel, but with its own event and pair of states.
    runFor(2.8f);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEARING);
    runFor(0.2f);
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEAR);
    EXPECT_NE(layer->getChildByTag(GameScene::TAG_SHARE_TW), nullptr);
}

TEST_F(BattleFixture, MovesAndEndsOutsideTheRunChangeNothing) {
    startBattle(PLANET_2);
    waitUntilReady();
    host->touchBegan(1, Vec2(500, 500));
    dispatch(game_events::kGameOver);
    // Read after the event, so the check below covers the touch end alone, whatever the event did
    // to the count.
    int fingers = layer->fingersDown;
    Vec2 position = Player::getInstance()->getPosition();
    host->touchMoved(1, Vec2(700, 300));
    // A move outside the run must not even be stored, or it could steer the ship later.
    EXPECT_EQ(layer->steeringDelta, Vec2());
    host->touchEnded(1, Vec2(700, 300));
    EXPECT_EQ(layer->fingersDown, fingers);
    frames(2);
    EXPECT_EQ(Player::getInstance()->getPosition(), position);
}

TEST_F(BattleFixture, BackKeyEndsTheApplicationWithoutPausing) {
    startBattle(PLANET_2);
    // Another key first, to show that it is the back key that ends the application and not just
    // any release.
    host->keyReleased(static_cast<int>(KeyCode::Space));
    EXPECT_FALSE(Director::getInstance().isEnding());
    host->keyReleased(static_cast<int>(KeyCode::Back));
    EXPECT_TRUE(Director::getInstance().isEnding());
    EXPECT_EQ(layer->state, GAME_STATE_RUNNING);
}

namespace {

// The parameter says whether auto-fire is stored as on.
class BackgroundTest : public BattleFixture, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(BackgroundTest, ReleasesFireUnlessAutoFireKeepsOneFinger) {
    bool autoFire = GetParam();
    setStored(keys::DataAutoFireOn, autoFire);
    startBattle(PLANET_2);
    // Auto-fire counts as one finger from the start, so the ship shoots before anyone touches the
    // screen.
    EXPECT_EQ(layer->fingersDown, autoFire ? 1 : 0);
    EXPECT_EQ(Player::getInstance()->touching, autoFire);
    host->touches(EventDispatcher::TOUCH_BEGAN, {{1, Vec2(400, 400)}, {2, Vec2(800, 400)}});
    EXPECT_TRUE(Player::getInstance()->touching);
    dispatch(game_events::kEnterBackground);
    // Two real fingers are down at this point, on top of the one auto-fire may hold. Their touch
    // ends may not arrive in the background, so the count falls straight back to its starting
    // value, 1 or 0.
    EXPECT_EQ(layer->fingersDown, autoFire ? 1 : 0);
    EXPECT_EQ(Player::getInstance()->touching, autoFire);
}

INSTANTIATE_TEST_SUITE_P(AutoFire, BackgroundTest, ::testing::Bool());

TEST_F(BattleFixture, LeavingRemovesEveryListenerSoOldEventsReachNoLayer) {
    startBattle(PLANET_2);
    frames(5);
    dispatch(game_events::kGameOver);
    // The tap below leaves the battle from the game-over state, so the panel has to land first.
    runFor(3.0f);
    ASSERT_EQ(layer->state, GAME_STATE_GAME_OVER);
    host->tap(Vec2(100, 100));
    EXPECT_EQ(Director::getInstance().getEventDispatcher().getListenerCount(), 0u);
    // The fixture still holds the layer, which is why its fields can be read after it has left the
    // scene.
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(Player::getInstance(), nullptr);
    // A late event no longer reaches the old layer.
    dispatch(game_events::kLifeChange, 1);
    EXPECT_NE(layer->shownLifeCount, 1);
}

TEST_F(BattleFixture, ABattleDroppedWithoutRunningTakesItsListenersWithIt) {
    // The scene is created directly here, so ship, planet and stage have to be set up by hand
    // beforehand.
    Player::createPlayer(SHIP_K123, BONUS_NONE, BONUS_NONE);
    StageManager::getInstance()->currentPlanet = PLANET_2;
    StageManager::getInstance()->reset();
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    {
        Ptr<Scene> dropped = GameScene::createScene();
        ASSERT_TRUE(dropped);
        // Listeners are registered during creation, before the scene ever runs, so cleaning up
        // cannot depend on the scene being left in the normal way.
        EXPECT_GE(dispatcher.getListenerCount(), 6u);
    }
    // The scene's last reference went with the block above, and its listeners must be gone at that
    // moment.
    EXPECT_EQ(dispatcher.getListenerCount(), 0u);
    // Nobody hears these any more.
    dispatch(game_events::kLifeChange, 2);
    dispatch(game_events::kEnemyDead, 10);
}
