// The ship: table, bonuses, lives and god time, death, banking, warp, ghost, end of run.
#include "CombatFixture.h"

#include "common/GameEvents.h"
#include "engine/physics/PhysicsBody.h"

using namespace engine;

namespace {

class PlayerTest : public CombatFixture {};

// One bonus is bought with coins and the other comes from a video, and both can apply in the same
// run.
struct BonusCase {
    _bonustype coin;
    _bonustype video;
    int lives;
    int buddy; ///< -1 for none
};

class PlayerBonusTest : public PlayerTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(PlayerBonusTest, BonusesSetLivesAndKeepTheHigherDrone) {
    const BonusCase& c = GetParam();
    Player::createPlayer(SHIP_ASG, c.coin, c.video);
    Player* player = Player::getInstance();
    ASSERT_NE(player, nullptr);
    // The lives add up from both sources: 3 to start with, 1 for the coin bonus and 2 for the
    // video bonus, which makes 6 when both are taken.
    EXPECT_EQ(player->lives, c.lives);
    if (c.buddy < 0)
        EXPECT_FALSE(player->buddy);
    else {
        ASSERT_TRUE(player->buddy);
        // When both bonuses bring a drone, only the higher one stays, whichever source it came
        // from: red with a green from the video gives green, and pink with a red from the video
        // gives pink.
        EXPECT_EQ(player->buddy->buddyType, c.buddy);
    }
}

INSTANTIATE_TEST_SUITE_P(Bonuses, PlayerBonusTest,
                         ::testing::Values(BonusCase{BONUS_NONE, BONUS_NONE, 3, -1},
                                           BonusCase{BONUS_LIFE, BONUS_AD_LIFE, 6, -1},
                                           BonusCase{BONUS_LIFE, BONUS_NONE, 4, -1},
                                           BonusCase{BONUS_BUDDY_RED, BONUS_AD_BUDDY_GREEN, 3, BUDDY_GREEN},
                                           BonusCase{BONUS_BUDDY_PINK, BONUS_AD_BUDDY_RED, 3, BUDDY_PINK},
                                           BonusCase{BONUS_NONE, BONUS_AD_BUDDY_YELLOW, 3, BUDDY_YELLOW},
                                           BonusCase{BONUS_BUDDY_BLUE, BONUS_AD_LIFE, 5, BUDDY_BLUE}));

TEST_F(PlayerTest, CreateReplacesTheShipAndSetsItUp) {
    Player::createPlayer(SHIP_K123, BONUS_NONE, BONUS_NONE);
    Player* first = Player::getInstance();
    // Keeping the first ship alive prevents the second from being allocated at the same address,
    // which would make the comparison of the two pointers below meaningless.
    Ptr<Player> hold(first);
    Player::createPlayer(SHIP_M270, BONUS_NONE, BONUS_NONE);
    Player* player = Player::getInstance();
    ASSERT_NE(player, first);
    EXPECT_EQ(player->shipType, SHIP_M270);
    EXPECT_FLOAT_EQ(player->getScale(), 1.4f);
    EXPECT_EQ(player->getLocalZOrder(), 200);
    PhysicsBody* body = player->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getCircleRadius(), 30.0f);
    EXPECT_EQ(body->getCategoryBitmask(), 1u);
    EXPECT_EQ(body->getContactTestBitmask(), 44u);
    // An empty collision mask goes with the pair table in ContactPairsTest, where enemies and
    // their shots report the ship but do not push it.
    EXPECT_EQ(body->getCollisionBitmask(), 0u);
    EXPECT_NE(player->getChildByTag(Player::kExhaustTag), nullptr);
    Player::createPlayer(SHIP_ASG, BONUS_NONE, BONUS_NONE);
    EXPECT_EQ(Player::getInstance()->getChildByTag(Player::kExhaustTag), nullptr); // style 0
    Player::exit();
    EXPECT_EQ(Player::getInstance(), nullptr);
}

TEST_F(PlayerTest, TableAccessors) {
    EXPECT_EQ(Player::getShipName(SHIP_BUMMY), "Bummy");
    EXPECT_EQ(Player::getShipFileNameMiddle(SHIP_LLE), "player_a_middle.png");
    EXPECT_EQ(Player::getShipSpButtonFileName(SHIP_ASG), "sp_emp.png");
    // Numbers outside the ship table, here 5 and -1, give an empty string instead of reading past
    // its end.
    EXPECT_EQ(Player::getShipName(5), "");
    EXPECT_EQ(Player::getShipSpButtonFileName(-1), "");
    Player* player = ship(SHIP_M270);
    EXPECT_FLOAT_EQ(player->getCoolDownMax(), 10.0f);
    EXPECT_TRUE(Player::isPowerUpItemBased(SHIP_ASG));
}

TEST_F(PlayerTest, TwoHitsWithinTheGodTimeCostOneLife) {
    auto& lifeEvents = listen(game_events::kLifeChange);
    Player* player = ship();
    host->runFrames(1); // god time starts at 0 and goes negative
    // The enemy is placed far from the ship so that physics does not add contacts of its own; each
    // hit comes from a direct call.
    Enemy* popcorn = spawn(ENEMY_POPCORN, {100, 1500});
    player->onContact(popcorn);
    EXPECT_EQ(player->lives, 2);
    EXPECT_NEAR(player->godTimeLeft, 1.3f, 1e-5);
    // The second hit comes at 1.2 s, inside the 1.3 s of god time, and must cost nothing. The 0.15
    // s that follow bring the total to 1.35 s, so the third hit counts.
    runFor(1.2f);
    player->onContact(popcorn);
    EXPECT_EQ(player->lives, 2);
    EXPECT_GT(player->getNumberOfRunningActions(), 0u); // still blinking
    runFor(0.15f);
    EXPECT_EQ(player->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->getOpacity(), 255);
    player->onContact(popcorn);
    EXPECT_EQ(player->lives, 1);
    // The event carries the lives left and goes out only for hits that count, so the ignored one
    // leaves no entry.
    EXPECT_EQ(lifeEvents, (std::vector<intptr_t>{2, 1}));
    EXPECT_EQ(effects("enemyHit.wav"), 2u);
}

TEST_F(PlayerTest, ThirdHitEndsTheRunWithTwentyExplosions) {
    auto& gameOver = listen(game_events::kGameOver);
    Player* player = ship();
    Enemy* popcorn = spawn(ENEMY_POPCORN, {100, 1500});
    for (int i = 0; i < 3; ++i) {
        // Each hit starts a new god time, so it is cleared by hand to let all three land without
        // waiting.
        player->godTimeLeft = -1.0f;
        player->onContact(popcorn);
    }
    EXPECT_EQ(player->lives, 0);
    EXPECT_EQ(gameOver.size(), 1u);
    EXPECT_EQ(effects("explode.wav"), 1u);
    runFor(0.1f);
    // The explosions are spread over time: some but not all have appeared after 0.1 s, and the
    // full twenty are there by 0.8 s. The sound plays only once for all of them.
    size_t early = battle->explosions.size();
    EXPECT_GT(early, 0u);
    EXPECT_LT(early, 20u);
    runFor(0.7f);
    ASSERT_EQ(battle->explosions.size(), 20u);
    for (const auto& explosion : battle->explosions) {
        EXPECT_GE(explosion.scale, 3);
        EXPECT_LE(explosion.scale, 8);
        EXPECT_FALSE(explosion.red);
        // The explosions are scattered over a square reaching 60 to each side of the ship, so they
        // follow its position rather than a fixed point.
        EXPECT_LE(std::fabs(explosion.point.x - player->getPositionX()), 60.0f);
        EXPECT_LE(std::fabs(explosion.point.y - player->getPositionY()), 60.0f);
    }
}

TEST_F(PlayerTest, OnlyEnemiesAndEnemyShotsHurt) {
    Player* player = ship();
    player->godTimeLeft = -1.0f;
    auto plasma = Bullet::create(BULLET_PLASMA);
    player->onContact(plasma);
    // An empty pointer and a node that is neither enemy nor bullet must both be ignored, so the
    // contact handler has to check what it was given before using it.
    player->onContact(nullptr);
    player->onContact(battle);
    EXPECT_EQ(player->lives, 3);
    auto shot = Bullet::create(BULLET_ENEMY_LASER);
    player->onContact(shot);
    EXPECT_EQ(player->lives, 2);
    // The laser hit has just started a god time, and without clearing it the orb would be ignored
    // for the wrong reason.
    player->godTimeLeft = -1.0f;
    player->onContact(spawn(ENEMY_ORB, {100, 1500}));
    EXPECT_EQ(player->lives, 1);
}

TEST_F(PlayerTest, NoHitOutsideTheRunningState) {
    Player* player = ship();
    // With the god time cleared, the state of the game is the only thing left that can hold off
    // the hit.
    player->godTimeLeft = -1.0f;
    battle->state = GAME_STATE_STAGE_CLEARING;
    player->onContact(spawn(ENEMY_POPCORN, {100, 1500}));
    EXPECT_EQ(player->lives, 3);
}

TEST_F(PlayerTest, DragStepsBelowThreeDoNotBank) {
    Player* player = ship();
    // A value other than zero shows whether a drag resets the idle time: 2.9 leaves it at 0.1,
    // while -3.0 sets it to zero. The threshold itself therefore counts as a turn.
    player->turnIdleTime = 0.1f;
    player->bodyTurn(2.9f);
    EXPECT_FALSE(player->turnedRight);
    EXPECT_FLOAT_EQ(player->turnIdleTime, 0.1f);
    player->bodyTurn(-3.0f);
    EXPECT_TRUE(player->turnedLeft);
    EXPECT_FLOAT_EQ(player->turnIdleTime, 0.0f);
    runFor(0.3f);
    EXPECT_FALSE(player->turnedLeft); // levels out after 0.2 s without drags
    player->bodyTurn(5.0f);
    EXPECT_TRUE(player->turnedRight);
    EXPECT_FALSE(player->turnedLeft);
}

TEST_F(PlayerTest, WarpHidesTheShipFor028Seconds) {
    Player* player = ship();
    player->warpTo({200, 700});
    EXPECT_EQ(player->getPosition(), Vec2(200, 700));
    EXPECT_EQ(player->getOpacity(), 0);
    EXPECT_FALSE(player->getChildByTag(Player::kExhaustTag)->isVisible());
    EXPECT_EQ(effects("warp.wav"), 1u);
    // The two waits surround the 0.28 s of the warp: the ship is still warping after 0.25 s and is
    // back after 0.30 s.
    runFor(0.25f);
    EXPECT_TRUE(player->warping);
    runFor(0.05f);
    EXPECT_FALSE(player->warping);
    EXPECT_EQ(player->getOpacity(), 255);
    EXPECT_TRUE(player->getChildByTag(Player::kExhaustTag)->isVisible());
}

TEST_F(PlayerTest, EntryFlightEndsReady) {
    auto& lifeEvents = listen(game_events::kLifeChange);
    Player* player = ship();
    // Cleared first, so that the check at the end can only pass if the entry flight sets it.
    player->ready = false;
    player->onPlayerAddedToGameScene();
    EXPECT_EQ(lifeEvents, std::vector<intptr_t>{3});
    // The ship starts 100 below the bottom edge and climbs to two fifths of the screen height. The
    // lives are announced once at the start of the flight.
    EXPECT_FLOAT_EQ(player->getPositionY(), -100.0f);
    runFor(1.1f);
    EXPECT_TRUE(player->ready);
    EXPECT_NEAR(player->getPositionY(), visible().height * 0.4f, 0.5f);
}

TEST_F(PlayerTest, GhostShipMirrorsOnlyForBummy) {
    Player* player = ship(SHIP_K123);
    // False means that this ship has no ghost, so callers must look at the result before using the
    // ghost pointer.
    EXPECT_FALSE(player->setGhostShip());
    player = ship(SHIP_BUMMY, {300, 400});
    ASSERT_TRUE(player->setGhostShip());
    // Making the ghost does not put it into the scene; that is left to the caller. It stays hidden
    // at first and starts to double shots only with the special weapon.
    battle->addChild(player->ghostShip);
    EXPECT_FALSE(player->ghostShip->isVisible());
    // Only the horizontal position is mirrored: a ship at 300 has its ghost at the screen width
    // minus 300, at the same height.
    EXPECT_EQ(player->getGhostShipPosition(), Vec2(kWidth - 300, 400));
}

TEST_F(PlayerTest, GameOverAndStageClearStopEverything) {
    Player* player = ship();
    player->normalFireItemPicked(FIRE_RED);
    player->onGameOver();
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(player->isScheduled("fireRed"));
    player->onStageClear();
    // The end of a stage shows the ship again after the game over hid it, so the later call
    // decides.
    EXPECT_TRUE(player->isVisible());
}

} // namespace
