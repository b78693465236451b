// Enemy: damage and death by kind, boss immunity and arming, the probe's burst, forces, leaving.
#include "CombatFixture.h"

#include "combat/EnemyField.h"
#include "common/GameEvents.h"
#include "engine/physics/PhysicsBody.h"

using namespace engine;

namespace {

class EnemyTest : public CombatFixture {};

// The shot count brackets the hit points of a kind: it must live through one shot fewer and die on
// the last. Six shots for the rock mean more than 50 and at most 60 hit points.
struct KillCase {
    _enemyid kind;
    int plasmaShots; ///< plasma hits (10 each) that kill it
    const char* sound;
    // Expected as the value carried by the death event, which is where the test reads it.
    int shake;
};

class EnemyKillTest : public EnemyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(EnemyKillTest, DiesOnTheLastShotWithItsSoundAndShake) {
    const KillCase& c = GetParam();
    auto& deaths = listen(game_events::kEnemyDead);
    // A death without a ship makes no explosion, as NoShipNoDeathExplosion shows, so the explosion
    // checks below need one in play.
    ship();
    Enemy* enemy = spawn(c.kind, {550, 900});
    // Starting at 1 leaves out the killing shot. For kinds that die at once the loop does nothing,
    // and the next two checks only confirm that the enemy starts alive.
    for (int i = 1; i < c.plasmaShots; ++i) enemy->hitByBullet(10, BULLET_PLASMA);
    EXPECT_GT(enemy->hp, 0.0f);
    EXPECT_TRUE(deaths.empty());
    enemy->hitByBullet(10, BULLET_PLASMA);
    EXPECT_LE(enemy->hp, 0.0f);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], c.shake);
    EXPECT_EQ(effects(c.sound), 1u);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no explosion
    // was made.
    ASSERT_FALSE(battle->explosions.empty());
    EXPECT_EQ(battle->explosions.back().scale, 4);
    EXPECT_FALSE(battle->explosions.back().red);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKillTest,
                         ::testing::Values(KillCase{ENEMY_POPCORN, 1, "explode2.wav", 5},
                                           KillCase{ENEMY_KAMI, 1, "explode2.wav", 5},
                                           KillCase{ENEMY_ROCK, 6, "explode3.wav", 10},
                                           KillCase{ENEMY_TRI, 10, "explode2.wav", 10},
                                           KillCase{ENEMY_DISK, 25, "explode.wav", 15},
                                           KillCase{ENEMY_HOVER, 8, "explode.wav", 10},
                                           KillCase{ENEMY_VERTICAL, 8, "explode.wav", 15},
                                           KillCase{ENEMY_BACK, 12, "explode.wav", 15},
                                           KillCase{ENEMY_YELLOW, 90, "explode.wav", 25}));

TEST_F(EnemyTest, ProbeDiesSilently) {
    auto& deaths = listen(game_events::kEnemyDead);
    Enemy* probe = spawn(ENEMY_SPHEREPROBE, {550, 900});
    // One huge blow of 3e8 is used so that the probe dies from a single hit. Small hits would set
    // off its burst of mines, whose shots make sounds of their own.
    probe->hitByBullet(3e8f, BULLET_PLASMA);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], 10);
    // This counts every effect played, not one file name, so a plain hit sound would fail it as
    // well. The death event still goes out, with the value 10.
    EXPECT_EQ(audio->count("playEffect"), 0u);
}

TEST_F(EnemyTest, BombKillsExplodeRed) {
    ship();
    Enemy* popcorn = spawn(ENEMY_POPCORN, {550, 900});
    // The popcorn already dies from 10 damage, so the 30 only makes the kill certain. What turns
    // the explosion red is the bullet type, since a plasma kill leaves it false.
    popcorn->hitByBullet(30, BULLET_BOMB_SMALL);
    ASSERT_EQ(battle->explosions.size(), 1u);
    EXPECT_TRUE(battle->explosions[0].red);
}

TEST_F(EnemyTest, NoShipNoDeathExplosion) {
    // No ship is made here on purpose; that is the only difference in setup from the kills that do
    // explode.
    Enemy* popcorn = spawn(ENEMY_POPCORN, {550, 900});
    popcorn->hitByBullet(10, BULLET_PLASMA);
    EXPECT_TRUE(battle->explosions.empty());
}

TEST_F(EnemyTest, ADeadEnemyHitAgainDiesAgain) {
    auto& deaths = listen(game_events::kEnemyDead);
    Enemy* popcorn = spawn(ENEMY_POPCORN, {550, 900});
    popcorn->hitByBullet(10, BULLET_PLASMA);
    // The first hit has already brought the hit points to zero or below, and the second still
    // sends another death event. No frame runs between the two, so the enemy is still there to be
    // hit.
    popcorn->hitByBullet(10, BULLET_PLASMA);
    EXPECT_EQ(deaths.size(), 2u);
}

// The colours are compared by channel and treated as full or dark, so a new row should use colours
// whose channels are 0 or 255.
struct FlashCase {
    _bullettype type;
    Color3B colour;
};

class EnemyFlashTest : public EnemyTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(EnemyFlashTest, SurvivorFlashesTheShotsColourThenWhite) {
    Enemy* rock = spawn(ENEMY_ROCK, {550, 900});
    rock->hitByBullet(1, GetParam().type);
    EXPECT_EQ(effects("enemyHit.wav"), 1u);
    // The tint may need a frame to show, so this waits for the first colour other than white, with
    // 3 as the limit on the wait.
    host->runUntil([&] { return rock->getColor() != Color3B::WHITE; }, 3);
    Color3B seen = rock->getColor();
    Color3B want = GetParam().colour;
    // The flash may be caught partway, so exact equality would be too strict. For green (0, 255,
    // 0) the green channel must be exactly 255 and the other two below 100; for black all three
    // must be below 100.
    for (auto [got, goal] : {std::pair{seen.r, want.r}, {seen.g, want.g}, {seen.b, want.b}}) {
        if (goal == 255)
            EXPECT_EQ(got, 255);
        else
            EXPECT_LT(got, 100);
    }
    runFor(0.2f);
    EXPECT_EQ(rock->getColor(), Color3B::WHITE);
}

INSTANTIATE_TEST_SUITE_P(Colours, EnemyFlashTest,
                         ::testing::Values(FlashCase{BULLET_PLASMA, Color3B::GREEN},
                                           FlashCase{BULLET_PROTON, Color3B::BLUE},
                                           FlashCase{BULLET_RED, Color3B::RED},
                                           FlashCase{BULLET_LASER_GREEN, Color3B::BLACK},
                                           FlashCase{BULLET_BOMB_LARGE, Color3B::BLACK}));

TEST_F(EnemyTest, BossWithPartsTakesNothingNotEvenAFlash) {
    for (_enemyid kind : {ENEMY_BOSS1, ENEMY_BOSS2}) {
        Enemy* boss = spawnBoss(kind, {550, 1500});
        float hp = boss->hp;
        // The number of running actions is compared before and after the hit, because a flash that
        // has only been started would not yet show in the colour.
        size_t actions = boss->getNumberOfRunningActions();
        boss->hitByBullet(100000, BULLET_PLASMA);
        EXPECT_EQ(boss->hp, hp);
        EXPECT_EQ(boss->getNumberOfRunningActions(), actions);
        EXPECT_EQ(boss->getColor(), Color3B::WHITE);
        // While parts remain the boss has no body at all, so physics contacts cannot reach it and
        // only its parts can be struck.
        EXPECT_EQ(boss->getPhysicsBody(), nullptr);
    }
    EXPECT_EQ(audio->count("playEffect"), 0u);
}

TEST_F(EnemyTest, LastPartsDeathArmsTheFirstBoss) {
    Enemy* boss = spawnBoss(ENEMY_BOSS1, {550, 1500});
    Enemy* left = boss->leftPart;
    Enemy* right = boss->rightPart;
    left->hitByBullet(600, BULLET_PLASMA);
    // The link to a part is cleared when the part is removed. The right part below is removed
    // without ever being hit and the boss is armed all the same, so removal is what counts, not
    // the way the part died.
    remove(left);
    EXPECT_EQ(boss->leftPart, nullptr);
    EXPECT_EQ(boss->getPhysicsBody(), nullptr);
    EXPECT_FALSE(boss->isBossAlone());
    remove(right);
    ASSERT_TRUE(boss->isBossAlone());
    PhysicsBody* body = boss->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isCircle());
    EXPECT_FLOAT_EQ(body->getCircleRadius(), 96.0f); // the 240 x 192 hull's inscribed circle
    EXPECT_EQ(body->getCategoryBitmask(), 4u);
    // Contact mask 3 contains bit 1, the category of the ship, and the ship's own mask 44 = 32 + 8
    // + 4 contains this body's category 4. PlayerTest checks the ship's side, so the two sets of
    // numbers must change together.
    EXPECT_EQ(body->getContactTestBitmask(), 3u);
    EXPECT_EQ(body->getCollisionBitmask(), 1u);
    EXPECT_FALSE(body->isDynamic());
    boss->hitByBullet(10, BULLET_PLASMA);
    // The boss starts from 5000 and now loses the 10 points, whereas a boss with parts ignores
    // even 100000.
    EXPECT_FLOAT_EQ(boss->hp, 4990.0f);
}

TEST_F(EnemyTest, SecondBossGetsABoxOnceAllThreePartsAreGone) {
    Enemy* boss = spawnBoss(ENEMY_BOSS2, {550, 1500});
    remove(boss->laserPart);
    remove(boss->leftPart);
    // Two of the three parts are gone here, which would be enough to arm the first boss but not
    // this one.
    EXPECT_EQ(boss->getPhysicsBody(), nullptr);
    remove(boss->rightPart);
    ASSERT_NE(boss->getPhysicsBody(), nullptr);
    EXPECT_FALSE(boss->getPhysicsBody()->isCircle());
    EXPECT_FLOAT_EQ(boss->getPhysicsBody()->getBoxSize().width, boss->getBoundingBox().size.width);
}

TEST_F(EnemyTest, PartsRideAtTheirOffsets) {
    Enemy* boss = spawnBoss(ENEMY_BOSS2, {500, 1500});
    // The parts are compared with the boss only after frames have run, and its position is read
    // afterwards, so any movement of the boss in those frames is included.
    host->runFrames(2);
    Vec2 at = boss->getPosition();
    EXPECT_NEAR(boss->leftPart->getPositionX(), at.x - 255, 1.0f);
    EXPECT_NEAR(boss->rightPart->getPositionX(), at.x + 255, 1.0f);
    // The margin is wider than for the side parts: with the boss at a height of 1500, anything
    // from 1495 to 1525 passes.
    EXPECT_NEAR(boss->laserPart->getPositionY(), at.y + 10, 15.0f);
}

TEST_F(EnemyTest, ProbeBurstsEighteenMinesStartingTwentyDegreesOn) {
    Enemy* probe = spawn(ENEMY_SPHEREPROBE, {550, 900});
    probe->mineAngle = 100.0f;
    probe->hitByBullet(10, BULLET_PLASMA);
    EXPECT_TRUE(probe->awake);
    // The turn of 20 degrees is applied by the hit itself, before any frame runs: 100 + 20 = 120.
    EXPECT_FLOAT_EQ(probe->mineAngle, 120.0f);
    runFor(3.0f);
    EXPECT_EQ(effects("enemy_shoot.wav"), 18u);
    EXPECT_FALSE(probe->awake);
    // The counter has to return to zero when the burst ends, so that a later hit starts again with
    // a full count.
    EXPECT_EQ(probe->mineShots, 0);
}

TEST_F(EnemyTest, HitsDuringTheBurstProlongIt) {
    Enemy* probe = spawn(ENEMY_SPHEREPROBE, {550, 900});
    probe->hitByBullet(10, BULLET_PLASMA);
    runFor(1.0f);
    EXPECT_TRUE(probe->awake);
    probe->hitByBullet(10, BULLET_PLASMA);
    // A hit on an awake probe sets the mine counter back to zero, so the burst starts its count
    // over instead of ending on time.
    EXPECT_EQ(probe->mineShots, 0);
    runFor(3.0f);
    // The restarted count gives a full 18 mines, so 26 requires at least 8 to have been fired in
    // the first second.
    EXPECT_GE(effects("enemy_shoot.wav"), 26u);
    EXPECT_FALSE(probe->awake);
}

TEST_F(EnemyTest, KamikazeForcesAccumulateTowardTheShip) {
    ship(SHIP_K123, {1000, 300});
    Enemy* kami = spawn(ENEMY_KAMI, {300, 900});
    host->runFrames(1);
    float first = kami->getPhysicsBody()->getTotalForce().x;
    host->runFrames(9);
    float later = kami->getPhysicsBody()->getTotalForce().x;
    EXPECT_GE(first, 100.0f);
    // The total force is not cleared between frames, so it keeps growing: at least 100 after one
    // frame and 1000 after ten. It is positive because the ship at 1000 lies to the right of the
    // enemy at 300.
    EXPECT_GE(later, 1000.0f);
}

TEST_F(EnemyTest, LeavingByTheBottomRemovesWithoutDeath) {
    auto& deaths = listen(game_events::kEnemyDead);
    Enemy* popcorn = spawn(ENEMY_POPCORN, {550, -100});
    // Leaving the screen takes the enemy out of the field and the scene, so this reference keeps
    // it alive for the parent check below.
    Ptr<Enemy> hold(popcorn);
    host->runFrames(1);
    EXPECT_EQ(popcorn->getParent(), nullptr);
    EXPECT_TRUE(EnemyField::getInstance().enemies.empty());
    EXPECT_TRUE(deaths.empty());
}

// Which pairs of bodies meet is in ContactPairsTest.cpp; here the body's shape and motion.
TEST_F(EnemyTest, KindTableShapesTheBody) {
    struct Row {
        _enemyid kind;
        bool dynamic;
    };
    for (Row row : {Row{ENEMY_ROCK, true}, Row{ENEMY_HOVER, false}, Row{ENEMY_ORB, false},
                    Row{ENEMY_BOSS1_LEFT, false}}) {
        Enemy* enemy = spawn(row.kind, {550, 900});
        PhysicsBody* body = enemy->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->isDynamic(), row.dynamic);
        // Half the width of the bounding box is expected as the radius, so a change to the size of
        // a kind changes its hit area too.
        EXPECT_FLOAT_EQ(body->getCircleRadius(), enemy->getBoundingBox().size.width * 0.5f);
    }
}

TEST_F(EnemyTest, VerticalTurretWithoutSpeedNeverFires) {
    Enemy* turret = spawn(ENEMY_VERTICAL, {1000, 900});
    EXPECT_FLOAT_EQ(turret->getRotation(), 180.0f);
    runFor(3.0f);
    // The running actions checked next show that the turret was not simply idle, so the silence
    // comes from having no speed rather than from a missing schedule.
    EXPECT_EQ(effects("enemy_shoot.wav"), 0u);
    EXPECT_GT(turret->getNumberOfRunningActions(), 0u);
}

TEST_F(EnemyTest, FirstBossNeverMovesThreeTimesInARow) {
    ship();
    Enemy* boss = spawnBoss(ENEMY_BOSS1, {550, 1900});
    int longest = 0;
    // These are 2400 single frames, enough for many moves. The counter is sampled after each one,
    // since it can rise and fall back between longer steps.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        host->runFrames(1);
        // The move counter is static and belongs to no single boss, so only its highest value over
        // the run tells whether the limit was ever passed.
        longest = std::max(longest, Enemy::boss1MoveCount.get());
    }
    EXPECT_LE(longest, 2);
    // The boss has to have fired as well; otherwise one that did nothing at all would satisfy the
    // limit.
    EXPECT_GT(effects("laser.wav"), 0u);
    (void)boss;
}

} // namespace

TEST_F(EnemyTest, LinksToAnEnemyThatIsGoneReadNull) {
    Handle<Enemy> link;
    {
        // The enemy is created directly and never put into the field, so this local pointer owns
        // it and the end of the block destroys it.
        engine::Ptr<Enemy> rock = Enemy::create(ENEMY_ROCK, {550, 900}, MOVE_NONE);
        ASSERT_TRUE(rock);
        // A handle does not keep its target alive; it only finds it for as long as the target
        // exists.
        link = rock;
        EXPECT_EQ(link.get(), rock.get());
    }
    EXPECT_EQ(link.get(), nullptr);
    // The next enemy may take the freed entry, but not the old link.
    engine::Ptr<Enemy> next = Enemy::create(ENEMY_ROCK, {550, 900}, MOVE_NONE);
    // Reusing an entry must not revive old links, so a handle has to tell apart two enemies that
    // held the same entry one after the other.
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(Handle<Enemy>(next).get(), next.get());
}
