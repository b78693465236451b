// Bullets: contacts by mask pairs, pass-through, bombs, beams, off-screen removal.
#include "CombatFixture.h"

#include "engine/core/ActionInterval.h"
#include "engine/physics/PhysicsBody.h"

using namespace engine;

namespace {

// Puts single bullets at chosen points with place(), lets the physics scene find contacts or calls
// onContact() directly, and checks damage, the finished flag and removal from the layer.
// TestBattle routes contacts only while its state is running, and its explosion record shows what
// a strike displayed.
class BulletTest : public CombatFixture {};

// One bullet kind against one enemy kind. The two flags are independent: a red shot damages
// without being used up, and an enemy shot is used up by an orb without damaging it.
struct PairCase {
    _bullettype bullet;
    _enemyid enemy;
    bool damages;     ///< the enemy loses hit points
    bool bulletSpent; ///< the bullet is used up
};

class BulletPairTest : public BulletTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(BulletPairTest, ContactsFollowTheMasks) {
    const PairCase& c = GetParam();
    Enemy* enemy = spawn(c.enemy, {550, 900});
    float hp = enemy->hp;
    // Both sit at the same point, so they overlap from the first physics step and the outcome
    // depends on their kinds, not on aim.
    Bullet* bullet = place(c.bullet, {550, 900});
    // A spent bullet can be removed within the two frames; the extra reference keeps its finished
    // flag readable.
    Ptr<Bullet> hold(bullet);
    host->runFrames(2);
    EXPECT_EQ(enemy->hp < hp, c.damages);
    EXPECT_EQ(bullet->finished, c.bulletSpent);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BulletPairTest,
                         ::testing::Values(PairCase{BULLET_PLASMA, ENEMY_TRI, true, true},
                                           PairCase{BULLET_PROTON, ENEMY_TRI, true, true},
                                           PairCase{BULLET_RED, ENEMY_TRI, true, false},
                                           PairCase{BULLET_PLASMA, ENEMY_ORB, true, true},
                                           PairCase{BULLET_LASER_GREEN, ENEMY_YELLOW, true, false},
                                           PairCase{BULLET_LASER_GREEN, ENEMY_ORB, false, false},
                                           PairCase{BULLET_ENEMY, ENEMY_TRI, false, false},
                                           PairCase{BULLET_ENEMY, ENEMY_ORB, false, true},
                                           PairCase{BULLET_EMP_WAVE, ENEMY_TRI, false, false}));

TEST_F(BulletTest, EnemyShotOnTheShipCostsALife) {
    Player* player = ship(SHIP_K123, {550, 300});
    // A negative value ends the ship's protected time, so the hit counts and takes lives from 3 to
    // 2. The next test sets it too, or unchanged lives there would prove nothing.
    player->godTimeLeft = -1.0f;
    Bullet* shot = place(BULLET_ENEMY, {550, 300});
    host->runFrames(2);
    EXPECT_EQ(player->lives, 2);
    EXPECT_TRUE(shot->finished);
}

TEST_F(BulletTest, ShipBulletsNeverTouchTheShip) {
    Player* player = ship(SHIP_K123, {550, 300});
    player->godTimeLeft = -1.0f;
    place(BULLET_PLASMA, {550, 300});
    place(BULLET_RED, {550, 300});
    host->runFrames(2);
    EXPECT_EQ(player->lives, 3);
}

TEST_F(BulletTest, EmpWaveUsesUpEnemyShotsButNotTheEnemyLaser) {
    Bullet* shot = place(BULLET_ENEMY, {550, 600});
    Bullet* laser = place(BULLET_ENEMY_LASER, {550, 600});
    Ptr<Bullet> holdShot(shot), holdLaser(laser);
    Enemy* enemy = spawn(ENEMY_TRI, {600, 600});
    BulletManager::getInstance().playerFireEMP({550, 600});
    host->runFrames(3);
    EXPECT_TRUE(shot->finished);
    EXPECT_FALSE(laser->finished);
    // The enemy stands within the wave's reach and keeps its full 100: the wave clears shots but
    // does no damage.
    EXPECT_FLOAT_EQ(enemy->hp, 100.0f);
}

TEST_F(BulletTest, RedShotPassesThroughARowHittingEachOnce) {
    std::vector<Enemy*> row;
    for (float y : {500.0f, 650.0f, 800.0f}) row.push_back(spawn(ENEMY_YELLOW, {550, y}));
    BulletManager::getInstance().playerFireRed(1, {550, 300}, 0);
    runFor(0.5f);
    // Each loses 3 exactly once, 900 - 3 = 897. The shot overlaps a body for several frames, so a
    // contact must count when it begins and not on each frame.
    for (Enemy* enemy : row) EXPECT_FLOAT_EQ(enemy->hp, 897.0f);
}

TEST_F(BulletTest, PlasmaTouchingTwoEnemiesAtOnceDamagesBoth) {
    Enemy* a = spawn(ENEMY_YELLOW, {540, 900});
    Enemy* b = spawn(ENEMY_YELLOW, {560, 900});
    place(BULLET_PLASMA, {550, 900});
    host->runFrames(2);
    EXPECT_FLOAT_EQ(a->hp, 890.0f);
    // Both contacts begin in the same step. The first already uses the plasma up, yet the second
    // enemy must still lose its 10.
    EXPECT_FLOAT_EQ(b->hp, 890.0f);
}

struct BombCase {
    _bullettype bomb;
    int bursts;
    float damage;
};

class BombTest : public BulletTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTest, BurstsDamageEverythingInRangeEachTime) {
    const BombCase& c = GetParam();
    // The strike's small explosion is shown only when a ship exists, and the count at the end
    // relies on it.
    ship();
    Enemy* near = spawn(ENEMY_YELLOW, {600, 900});
    // This one is 135 above the bomb and the next 136, which pins the burst range to its edge: 135
    // is still hit, 136 is not.
    Enemy* edge = spawn(ENEMY_YELLOW, {550, 1035});
    Enemy* far = spawn(ENEMY_YELLOW, {550, 1036});
    Enemy* orb = spawn(ENEMY_ORB, {550, 900});
    Bullet* bomb = place(c.bomb, {550, 900});
    Ptr<Bullet> hold(bomb);
    bomb->onContact(orb); // the first contact may be an orb's
    // The picture disappears at the strike while the bomb itself stays in play to run its bursts;
    // it finishes only after the last one.
    EXPECT_EQ(bomb->getOpacity(), 0);
    runFor(0.3f);
    EXPECT_TRUE(bomb->finished);
    // Each burst damages again: the small bomb leaves 900 - 2 * 30 = 840, the large one 900 - 7 *
    // 40 = 620. The orb overlaps the bomb during these frames, so a later contact must not start a
    // second series.
    EXPECT_FLOAT_EQ(near->hp, 900.0f - c.bursts * c.damage);
    EXPECT_FLOAT_EQ(edge->hp, 900.0f - c.bursts * c.damage);
    EXPECT_FLOAT_EQ(far->hp, 900.0f);
    size_t red = 0;
    size_t small = 0;
    for (const auto& explosion : battle->explosions) {
        // Bursts are told from the strike by tint and scale: red at 2 to 4 for a burst, untinted
        // at 1 on the bomb's own point for the strike.
        if (explosion.red && explosion.scale >= 2 && explosion.scale <= 4) ++red;
        if (!explosion.red && explosion.scale == 1 && explosion.point == Vec2(550, 900)) ++small;
    }
    EXPECT_EQ(red, size_t(c.bursts));
    EXPECT_EQ(small, 1u) << "the strike shows one small untinted explosion, like any bullet";
}

INSTANTIATE_TEST_SUITE_P(Bombs, BombTest,
                         ::testing::Values(BombCase{BULLET_BOMB_SMALL, 2, 30},
                                           BombCase{BULLET_BOMB_LARGE, 7, 40}));

TEST_F(BulletTest, BombTouchingTwoBodiesInOneStepBurstsOnce) {
    Enemy* near = spawn(ENEMY_YELLOW, {560, 900});
    Bullet* bomb = place(BULLET_BOMB_SMALL, {550, 900});
    bomb->onContact(near);
    bomb->onContact(near);
    runFor(0.3f);
    // One series takes 2 * 30 = 60. If the second contact started another, 780 would be left.
    EXPECT_FLOAT_EQ(near->hp, 840.0f);
}

TEST_F(BulletTest, SmallExplosionOnlyWhileRunningWithAShip) {
    Bullet* shot = place(BULLET_PLASMA, {550, 900});
    // A null node is accepted as the other party, so the strike can be tried without an enemy.
    shot->onContact(nullptr);
    EXPECT_TRUE(battle->explosions.empty());
    ship();
    shot->onContact(nullptr);
    ASSERT_EQ(battle->explosions.size(), 1u);
    EXPECT_EQ(battle->explosions[0].scale, 1);
    EXPECT_FALSE(battle->explosions[0].red);
    Bullet* beam = place(BULLET_LASER_RED, {550, 900});
    beam->onContact(nullptr);
    // The count is still 1: a beam shows no explosion on contact and is not used up by it.
    EXPECT_EQ(battle->explosions.size(), 1u);
    EXPECT_FALSE(beam->finished);
}

TEST_F(BulletTest, BeamTurnsHarmlessThenFinishes) {
    Bullet* beam = place(BULLET_LASER_GREEN, {550, 900});
    Ptr<Bullet> hold(beam);
    EXPECT_FLOAT_EQ(beam->getScaleY(), visible().height / beam->baseHeight);
    EXPECT_FLOAT_EQ(beam->damage, 100.0f);
    host->runFrames(1);
    // The beam has to stay harmful for at least its first frame, so that a physics step can report
    // its contacts before it is disarmed.
    EXPECT_FALSE(beam->harmless);
    runFor(0.1f);
    EXPECT_TRUE(beam->harmless);
    runFor(0.7f);
    EXPECT_EQ(beam->getParent(), nullptr); // finished and removed by the manager
}

TEST_F(BulletTest, SpentEnemyLaserLosesItsShape) {
    // Whatever the battle's state: after the run ends a spent beam must not touch the ship either.
    for (int state : {GAME_STATE_RUNNING, GAME_STATE_GAME_OVERING}) {
        battle->state = state;
        Bullet* laser = place(BULLET_ENEMY_LASER, {550, 900});
        Ptr<Bullet> hold(laser);
        // The shape has to be there first, or its absence later would prove nothing.
        ASSERT_TRUE(laser->getPhysicsBody()->hasShape());
        // In the second state TestBattle::update() returns early and does not update the bullet
        // manager, so the beam must lose its shape without that call.
        runFor(0.1f);
        EXPECT_TRUE(laser->harmless) << state;
        EXPECT_FALSE(laser->getPhysicsBody()->hasShape()) << state;
    }
}

TEST_F(BulletTest, AfterGameOverShipBulletsVanishEnemyBulletsFlyOn) {
    Bullet* mine = place(BULLET_PLASMA, {550, 900});
    Bullet* theirs = place(BULLET_ENEMY, {550, 900});
    Ptr<Bullet> holdMine(mine), holdTheirs(theirs);
    battle->state = GAME_STATE_GAME_OVERING;
    host->runFrames(1);
    // Ship bullets go within one frame even though the layer no longer updates the manager in this
    // state.
    EXPECT_EQ(mine->getParent(), nullptr);
    EXPECT_EQ(theirs->getParent(), battle.get());
}

TEST_F(BulletTest, OffScreenBoundsByKind) {
    Bullet* shipShot = place(BULLET_PLASMA, {550, visible().height + 201});
    Bullet* enemyShot = place(BULLET_ENEMY, {550, visible().height + 201});
    Bullet* lowEnemyShot = place(BULLET_ENEMY, {550, -37});
    Ptr<Bullet> a(shipShot), b(enemyShot), c(lowEnemyShot);
    // None of the three moves, so position and kind alone decide which are removed.
    host->runFrames(1);
    EXPECT_EQ(shipShot->getParent(), nullptr);
    EXPECT_EQ(enemyShot->getParent(), battle.get()); // enemy shots may go 15 widths above the top
    EXPECT_EQ(lowEnemyShot->getParent(), nullptr);   // but only 2 widths below the bottom
}

TEST_F(BulletTest, KindTableValues) {
    struct Row {
        _bullettype type;
        float damage;
        int z;
        bool body;
    };
    // The hover laser and lightning have no body and so cannot cause a physics contact; their
    // damage has to reach the target another way. The wave lies far behind the rest at z -200, and
    // enemy shots at 25 are drawn over ship shots at 20.
    for (Row row : {Row{BULLET_PLASMA, 10, 20, true}, Row{BULLET_RED, 3, 20, true},
                    Row{BULLET_BOMB_LARGE, 40, 20, true}, Row{BULLET_HOVER_LASER, 100, 20, false},
                    Row{BULLET_LASER_WHITE, 1000, 20, true}, Row{BULLET_LIGHTNING, 150, 20, false},
                    Row{BULLET_ENEMY, 1, 25, true}, Row{BULLET_EMP_WAVE, 0, -200, true}}) {
        auto bullet = Bullet::create(row.type);
        ASSERT_TRUE(bullet);
        EXPECT_FLOAT_EQ(bullet->damage, row.damage) << row.type;
        EXPECT_EQ(bullet->getLocalZOrder(), row.z) << row.type;
        EXPECT_EQ(bullet->getPhysicsBody() != nullptr, row.body) << row.type;
        if (row.body) {
            // With a zero collision mask, bodies report contacts but do not push each other, so a
            // passing shot moves neither enemies nor the ship.
            EXPECT_EQ(bullet->getPhysicsBody()->getCollisionBitmask(), 0u);
        }
    }
}

} // namespace
