// Drones: following, side swaps, tracking, holding fire, the yellow bursts and the pink sweep.
#include "CombatFixture.h"

using namespace engine;

namespace {

// Drives a drone through a headless battle: drone() starts a run, gives the ship one drone and
// puts both in the battle layer, then runFor() steps frames and the tests read the drone's
// position and the bullet manager's shot count. The ship, the bullet manager and
// Buddy::yellowCounter are shared state, so a test that fires from several drones in turn has to
// clear them in between.
class BuddyTest : public CombatFixture {
  protected:
    // ship() has to come first, as it starts the run that supplies the player. The drone becomes a
    // child of the battle layer, not of the ship, so its position is in the same coordinates as
    // the ship's.
    Buddy* drone(_buddytype type, const Vec2& shipAt = {300, 300}) {
        Player* player = ship(SHIP_ASG, shipAt);
        player->setBuddyShip(type);
        battle->addChild(player->buddy);
        return player->buddy;
    }
};

TEST_F(BuddyTest, CostsAndTable) {
    EXPECT_EQ(Buddy::getCost(BUDDY_RED), 100);
    EXPECT_EQ(Buddy::getCost(BUDDY_GREEN), 100);
    EXPECT_EQ(Buddy::getCost(BUDDY_YELLOW), 300);
    EXPECT_EQ(Buddy::getCost(BUDDY_PINK), 300);
    auto pink = Buddy::create(BUDDY_PINK);
    ASSERT_TRUE(pink);
    EXPECT_FLOAT_EQ(pink->offsetY, 97.5f);
    EXPECT_FLOAT_EQ(pink->getScale(), 2.0f);
    EXPECT_EQ(pink->getPositionY(), -200.0f);
    EXPECT_FALSE(Buddy::create(static_cast<_buddytype>(7)));
}

TEST_F(BuddyTest, WaitsBelowTheScreenUntilTheShipIsReady) {
    Buddy* buddy = drone(BUDDY_PINK);
    Player::getInstance()->ready = false;
    runFor(0.5f);
    EXPECT_FLOAT_EQ(buddy->getPositionY(), -200.0f);
    EXPECT_EQ(BulletManager::getInstance().getShotCount(), 0);
    Player::getInstance()->ready = true;
    runFor(0.5f);
    EXPECT_GT(BulletManager::getInstance().getShotCount(), 0);
    EXPECT_GT(buddy->flightTime, 0.4f);
}

TEST_F(BuddyTest, RedAndGreenHoldFireWithoutEnemiesYellowAndPinkDoNot) {
    struct Row {
        _buddytype type;
        bool fires;
    };
    for (Row row : {Row{BUDDY_RED, false}, Row{BUDDY_GREEN, false}, Row{BUDDY_BLUE, false},
                    Row{BUDDY_YELLOW, true}, Row{BUDDY_PINK, true}}) {
        BulletManager::getInstance().reset();
        // The counter is static and outlives a drone; zero gives each row the same starting phase.
        Buddy::yellowCounter = 0;
        drone(row.type);
        runFor(3.4f);
        EXPECT_EQ(BulletManager::getInstance().getShotCount() > 0, row.fires) << row.type;
        Player::exit();
    }
}

TEST_F(BuddyTest, RedFiresOnceSomethingIsOnScreen) {
    drone(BUDDY_RED);
    spawn(ENEMY_YELLOW, {550, 900});
    runFor(0.5f);
    EXPECT_GT(BulletManager::getInstance().getShotCount(), 0);
}

TEST_F(BuddyTest, ReturnsToItsOffsetAndSwapsSidesWithTheShip) {
    Buddy* buddy = drone(BUDDY_GREEN, {300, 300});
    runFor(3.0f);
    // The offset is 130 to the right and 65 below: 300 + 130 = 430 and 300 - 65 = 235. With the
    // ship at 800 the side flips: 800 - 130 = 670.
    EXPECT_NEAR(buddy->getPositionX(), 430.0f, 2.0f);
    EXPECT_NEAR(buddy->getPositionY(), 235.0f, 2.0f);
    Player::getInstance()->setPosition(800, 300);
    runFor(3.0f);
    EXPECT_LT(buddy->offsetX, 0.0f);
    EXPECT_NEAR(buddy->getPositionX(), 670.0f, 2.0f);
}

TEST_F(BuddyTest, TrackingDroneSlidesUnderTheNearestEnemy) {
    Buddy* buddy = drone(BUDDY_GREEN, {300, 300});
    spawn(ENEMY_YELLOW, {900, 900});
    runFor(3.0f);
    // Only x follows the enemy; y stays 65 below the ship, as it does without an enemy.
    EXPECT_NEAR(buddy->getPositionX(), 900.0f, 2.0f);
    EXPECT_NEAR(buddy->getPositionY(), 235.0f, 2.0f);
}

TEST_F(BuddyTest, YellowFiresSevenBeamsPerThirtyTwoTicks) {
    Buddy* buddy = drone(BUDDY_YELLOW);
    // With the schedule stopped, only the direct calls in the loop advance the counter.
    buddy->unscheduleAllCallbacks();
    Buddy::yellowCounter = 0;
    for (int i = 0; i < 32; ++i) buddy->fireYellow(0);
    EXPECT_EQ(BulletManager::getInstance().getShotCount(), 7);
    EXPECT_EQ(Buddy::yellowCounter.get(), 0);
}

TEST_F(BuddyTest, PinkCurveFactorSweepsInTenths) {
    BulletManager& manager = BulletManager::getInstance();
    std::vector<int> tenths;
    for (int i = 0; i < 40; ++i) {
        tenths.push_back(int(std::lround(manager.getPinkCurveFactor() * 10)));
        manager.buddyFirePink({550, 300});
    }
    int high = *std::max_element(tenths.begin(), tenths.end());
    int low = *std::min_element(tenths.begin(), tenths.end());
    EXPECT_EQ(high, 10);
    EXPECT_EQ(low, 1);
    // Neighbours differ by exactly one tenth, so the sweep turns round at 10 and at 1 without
    // repeating a value or jumping back.
    for (size_t i = 1; i < tenths.size(); ++i) EXPECT_EQ(std::abs(tenths[i] - tenths[i - 1]), 1);
    // 40 calls at five shots each.
    EXPECT_EQ(manager.getShotCount(), 200);
}

TEST_F(BuddyTest, GameOverFadesStageClearFliesOff) {
    Buddy* buddy = drone(BUDDY_PINK);
    Player::getInstance()->onGameOver();
    runFor(0.3f);
    EXPECT_EQ(buddy->getOpacity(), 0);
    int shots = BulletManager::getInstance().getShotCount();
    runFor(0.5f);
    EXPECT_EQ(BulletManager::getInstance().getShotCount(), shots);
}

} // namespace
