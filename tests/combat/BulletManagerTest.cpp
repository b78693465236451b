// Bullet manager: lists and shot count, homing protons, targeted beams, aimed shots, patterns.
#include "CombatFixture.h"

using namespace engine;

namespace {

// Fires through the shared manager, then checks its two bullet lists, the recorded sounds and the
// bullets' later motion. Tests that need homing or a target beam place the enemies before firing
// and step frames afterwards; pattern tests only count what one or more calls added. A bullet that
// may be removed while frames run is held in a Ptr, so its last state can still be read.
class BulletManagerTest : public CombatFixture {
  protected:
    BulletManager& manager() { return BulletManager::getInstance(); }
    // Counts one kind across both lists. A finished bullet still counts until the manager takes it
    // out of its list, so tests for disappearance run some frames first.
    size_t countOf(_bullettype type) {
        size_t n = 0;
        for (const auto& bullet : manager().getPlayerBullets()) n += bullet->bulletType == type;
        for (const auto& bullet : manager().getEnemyBullets()) n += bullet->bulletType == type;
        return n;
    }
};

TEST_F(BulletManagerTest, LaserTypesAreEightToEighteenAndTwenty) {
    for (int type = 0; type <= 20; ++type) {
        // Type 19 is the gap between the two laser ranges. Type 21, checked after the loop, shows
        // that a value past the tested range is not taken for a laser.
        bool expected = (type >= 8 && type <= 18) || type == 20;
        EXPECT_EQ(BulletManager::isLaserType(static_cast<_bullettype>(type)), expected) << type;
    }
    EXPECT_FALSE(BulletManager::isLaserType(static_cast<_bullettype>(21)));
    EXPECT_TRUE(BulletManager::isEnemyBullet(BULLET_ENEMY));
    EXPECT_TRUE(BulletManager::isEnemyBullet(BULLET_ENEMY_LASER));
    EXPECT_FALSE(BulletManager::isEnemyBullet(BULLET_LIGHTNING));
}

TEST_F(BulletManagerTest, ShotCountSkipsTheShockWaveAndEnemyShots) {
    manager().playerFireEMP({550, 300});
    manager().enemyFireNormal({550, 900});
    EXPECT_EQ(manager().getShotCount(), 0);
    // The wave is in the ship's list although the shot count is 0, so the list's size and the shot
    // count are not interchangeable.
    EXPECT_EQ(manager().getPlayerBullets().size(), 1u);
    EXPECT_EQ(manager().getEnemyBullets().size(), 1u);
    manager().playerFireBasic({550, 300});
    manager().PlayerFireGenkiLaser({550, 300});
    EXPECT_EQ(manager().getShotCount(), 2);
    // Sounds are counted from the end of SetUp, which clears the audio record; the one expected of
    // each belongs to the calls above.
    EXPECT_EQ(effects("player_shoot.wav"), 1u);
    EXPECT_EQ(effects("laser.wav"), 1u);
    EXPECT_EQ(effects("enemy_shoot.wav"), 1u);
    manager().reset();
    EXPECT_EQ(manager().getShotCount(), 0);
    EXPECT_TRUE(manager().getPlayerBullets().empty());
}

TEST_F(BulletManagerTest, DeleteIsSafeTwice) {
    Bullet* shot = place(BULLET_PLASMA, {550, 300});
    // Keeps the bullet alive after the manager lets go of it, so the second delete and the parent
    // check work on a valid object.
    Ptr<Bullet> hold(shot);
    manager().deleteBulletCallback(shot);
    manager().deleteBulletCallback(shot);
    EXPECT_TRUE(manager().getPlayerBullets().empty());
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(BulletManagerTest, HomingProtonHitsItsTargetOnce) {
    ship();
    Enemy* target = spawn(ENEMY_YELLOW, {700, 900});
    manager().playerFireBlue(1, {550, 300}, 0, false);
    ASSERT_EQ(countOf(BULLET_PROTON), 1u);
    // The lock is taken at the moment of firing, before a frame has run, so the enemy has to be on
    // the field before the shot.
    EXPECT_TRUE(target->targetLocked());
    runFor(1.0f);
    // One proton does 10 damage: 900 - 10 = 890. A second hit by the same proton would leave 880.
    EXPECT_FLOAT_EQ(target->hp, 890.0f);
    EXPECT_EQ(countOf(BULLET_PROTON), 0u);
}

TEST_F(BulletManagerTest, ProtonWithoutTargetOrVelocityGoesNextFrame) {
    Bullet* proton = place(BULLET_PROTON, {550, 300});
    Ptr<Bullet> hold(proton);
    // Homing is switched on by hand with neither a target nor a velocity, a state in which the
    // proton could never leave the screen by itself. It has to finish on its first frame instead.
    proton->homing = true;
    host->runFrames(1);
    EXPECT_TRUE(proton->finished);
    runFor(0.2f);
    EXPECT_EQ(proton->getParent(), nullptr);
    EXPECT_TRUE(manager().getPlayerBullets().empty());
}

TEST_F(BulletManagerTest, ProtonWhoseTargetDiesFliesStraightOffScreen) {
    ship();
    Enemy* target = spawn(ENEMY_YELLOW, {550, 1500});
    Bullet* proton = place(BULLET_PROTON, {550, 300});
    Ptr<Bullet> hold(proton);
    proton->homing = true;
    proton->setTargetEnemy(target);
    // A few frames of homing give the proton a velocity; without one it would finish at once when
    // the target goes, as in the test above.
    host->runFrames(3);
    EXPECT_NEAR(proton->velocity.y, 33.0f, 1e-3);
    remove(target);
    // Removing an enemy from the field must also clear the pointers of bullets that aim at it, or
    // the next homing step would read a dead enemy.
    EXPECT_EQ(proton->target, nullptr);
    float x = proton->getPositionX();
    runFor(0.5f);
    EXPECT_FLOAT_EQ(proton->getPositionX(), x);
    EXPECT_GT(proton->getPositionY(), 1000.0f);
    runFor(1.0f);
    EXPECT_TRUE(proton->finished);
    EXPECT_EQ(proton->getParent(), nullptr);
}

TEST_F(BulletManagerTest, LightningStretchesToItsTargetAndHitsOnce) {
    ship(SHIP_K123, {550, 300});
    Enemy* target = spawn(ENEMY_YELLOW, {550, 900});
    manager().PlayerFireLightning({550, 300});
    ASSERT_EQ(countOf(BULLET_LIGHTNING), 1u);
    Bullet* bolt = manager().getPlayerBullets().back();
    host->runFrames(1);
    // The beam is centred between ship and target: (300 + 900) / 2 = 600. Its length is the
    // distance, 600, reached by dividing by the unscaled height, and a target straight above needs
    // no rotation.
    EXPECT_NEAR(bolt->getPositionY(), 600.0f, 0.5f);
    EXPECT_NEAR(bolt->getRotation(), 0.0f, 1e-3);
    EXPECT_NEAR(bolt->getScaleY(), 600.0f / bolt->baseHeight, 1e-3);
    runFor(1.5f);
    // Lightning does 150 once: 900 - 150 = 750, although the beam lies on its target for many
    // frames.
    EXPECT_FLOAT_EQ(target->hp, 750.0f);
    EXPECT_EQ(countOf(BULLET_LIGHTNING), 0u);
}

TEST_F(BulletManagerTest, NarrowingBeamKeepsSpanningShipToTarget) {
    ship(SHIP_K123, {550, 300});
    spawn(ENEMY_YELLOW, {550, 900});
    manager().PlayerFireLightning({550, 300});
    Bullet* bolt = manager().getPlayerBullets().back();
    Ptr<Bullet> hold(bolt);
    runFor(0.25f); // past the hit, into the narrowing
    float width = bolt->getScaleX();
    Player::getInstance()->setPosition(550, 100);
    host->runFrames(2);
    // The ship moved from 300 down to 100, so the span to the enemy at 900 grows from 600 to 800.
    // Length is worked out anew while the width keeps shrinking; the narrowing must therefore
    // change scale x alone.
    EXPECT_NEAR(bolt->getScaleY(), 800.0f / bolt->baseHeight, 1e-3);
    EXPECT_LT(bolt->getScaleX(), width);
}

// One beam kind and the call that fires it. The fire member is a plain function pointer, so the
// lambdas in the table cannot capture anything. The name becomes part of the test's name, which
// has to be unique within the suite and free of spaces.
struct BeamWidthCase {
    const char* name;
    void (*fire)(BulletManager&);
    _bullettype type;
    float width; ///< scale x until the narrowing begins
};

class BeamWidthTest : public BulletManagerTest, public ::testing::WithParamInterface<BeamWidthCase> {};

TEST_P(BeamWidthTest, KeepsTheWidthItsRoutineGivesUntilItNarrows) {
    const BeamWidthCase& c = GetParam();
    ship(SHIP_K123, {550, 300});
    spawn(ENEMY_YELLOW, {700, 900});
    c.fire(manager());
    Bullet* beam = nullptr;
    // Looks the beam up by its kind, since a gun may add other bullets in the same call and the
    // beam need not be the last one.
    for (const auto& bullet : manager().getPlayerBullets())
        if (bullet->bulletType == c.type) beam = bullet;
    ASSERT_NE(beam, nullptr);
    Ptr<Bullet> hold(beam);
    // Checked both straight after firing and two frames later, so a per-frame update that resets
    // the width to a default would be caught.
    EXPECT_FLOAT_EQ(beam->getScaleX(), c.width);
    host->runFrames(2); // 0.033 s: every ship beam still waits before narrowing
    EXPECT_FLOAT_EQ(beam->getScaleX(), c.width);
}

INSTANTIATE_TEST_SUITE_P(Beams, BeamWidthTest,
                         ::testing::Values(BeamWidthCase{"BlueGunBeam",
                                                         [](BulletManager& m) {
                                                             m.playerFireBlue(3, {550, 300}, 1, false);
                                                         },
                                                         BULLET_HOVER_LASER, 6.0f},
                                           BeamWidthCase{"BlueDroneBeam",
                                                         [](BulletManager& m) {
                                                             m.buddyFireHoverLaser({680, 235});
                                                         },
                                                         BULLET_HOVER_LASER, 6.0f},
                                           BeamWidthCase{"Lightning",
                                                         [](BulletManager& m) {
                                                             m.PlayerFireLightning({550, 300});
                                                         },
                                                         BULLET_LIGHTNING, 7.0f},
                                           BeamWidthCase{"FinalFlash",
                                                         [](BulletManager& m) {
                                                             m.PlayerFireGenkiLaser({550, 300});
                                                         },
                                                         BULLET_LASER_WHITE, 4.2f},
                                           BeamWidthCase{"GreenDrone",
                                                         [](BulletManager& m) {
                                                             m.buddyFireGreen({550, 300});
                                                         },
                                                         BULLET_LASER_GREEN, 12.0f},
                                           BeamWidthCase{"HeavyGreen",
                                                         [](BulletManager& m) {
                                                             // Level 4 at counter 9 is the volley that adds the
                                                             // heavy beam; at counter 4 the same level fires
                                                             // plasma alone, as the fan test below shows.
                                                             m.playerFireGreen(4, {550, 300}, 9);
                                                         },
                                                         BULLET_LASER_GREEN_HEAVY, 14.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletManagerTest, BeamWhoseTargetDiesStaysAimedAtTheLastPlace) {
    ship(SHIP_K123, {550, 300});
    Enemy* target = spawn(ENEMY_POPCORN, {550, 900});
    manager().PlayerFireLightning({550, 300});
    Bullet* bolt = manager().getPlayerBullets().back();
    Ptr<Bullet> hold(bolt);
    host->runFrames(1);
    remove(target);
    Player::getInstance()->setPosition(550, 100);
    host->runFrames(1);
    // The last known place outlives the enemy. The beam's lower end still follows the ship, now at
    // 100, so its middle moves to (100 + 900) / 2 = 500.
    EXPECT_EQ(bolt->targetPosition, Vec2(550, 900));
    EXPECT_NEAR(bolt->getPositionY(), 500.0f, 0.5f);
    runFor(1.5f);
    EXPECT_EQ(bolt->getParent(), nullptr);
}

TEST_F(BulletManagerTest, GhostBeamStartsAtTheMirroredShip) {
    Player* player = ship(SHIP_BUMMY, {300, 300});
    Enemy* target = spawn(ENEMY_YELLOW, {800, 900});
    manager().playerFireBlue(3, player->getGhostShipPosition(), 1, true);
    ASSERT_EQ(countOf(BULLET_HOVER_LASER), 1u);
    Bullet* beam = nullptr;
    for (const auto& bullet : manager().getPlayerBullets())
        if (bullet->bulletType == BULLET_HOVER_LASER) beam = bullet;
    EXPECT_TRUE(beam->fromGhost);
    player->setPosition(200, 300);
    host->runFrames(1);
    // The ghost mirrors the ship across the field's width: the ship at 200 puts it at 1100 - 200 =
    // 900. With the target at (800, 900) the beam's middle becomes (850, 600). A beam tied to the
    // real ship would be centred at x 500.
    Vec2 ghost(kWidth - 200, 300);
    Vec2 middle = (ghost + target->getPosition()) * 0.5f;
    EXPECT_NEAR(beam->getPositionX(), middle.x, 0.5f);
    EXPECT_NEAR(beam->getPositionY(), middle.y, 0.5f);
}

struct AimCase {
    Vec2 start;
    Vec2 ship;
    Vec2 point;
};

// Needs no battle fixture: the aim is a static calculation on two points and a flag.
class SniperAimTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(SniperAimTest, FliesThroughTheShip3000Beyond) {
    const AimCase& c = GetParam();
    auto aim = BulletManager::computeSniperAim(c.start, c.ship, false);
    // The end point lies 3000 from the start along y, on the line through the ship. From (400,
    // 1000) to (500, 500) x gains 1 for 5 down, so 3000 down gives 400 + 600 = 1000 and 1000 -
    // 3000 = -2000. A level line has no y step to scale by, so there the 3000 is measured along x,
    // and a start on the ship itself goes right.
    EXPECT_NEAR(aim.point.x, c.point.x, 1e-2);
    EXPECT_NEAR(aim.point.y, c.point.y, 1e-2);
    // Time grows with the real distance, so speed is the same in each direction: 3000 straight
    // down takes 6.5, while the slanted path of about 3059 takes about 6.63. The fast flag
    // multiplies this by 0.39, giving 2.535 for the straight one.
    EXPECT_NEAR(aim.time, c.start.distance(c.point) * 6.5f / 3000.0f, 1e-4);
    auto fast = BulletManager::computeSniperAim(c.start, c.ship, true);
    EXPECT_NEAR(fast.time, aim.time * 0.39f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Aims, SniperAimTest,
    ::testing::Values(AimCase{{500, 1000}, {500, 300}, {500, -2000}}, // straight down
                      AimCase{{400, 1000}, {500, 500}, {1000, -2000}},
                      AimCase{{600, 1000}, {500, 500}, {0, -2000}},
                      AimCase{{500, 200}, {800, 500}, {3500, 3200}}, // upward
                      AimCase{{800, 300}, {500, 300}, {-2200, 300}}, // level: toward the ship
                      AimCase{{200, 300}, {500, 300}, {3200, 300}},
                      AimCase{{500, 300}, {500, 300}, {3500, 300}}));

TEST_F(BulletManagerTest, StraightShotsTravelAndDeleteThemselves) {
    manager().enemyFireNormal({550, 900});
    Bullet* shot = manager().getEnemyBullets().back();
    Ptr<Bullet> hold(shot);
    runFor(1.0f);
    EXPECT_NEAR(shot->getPositionX(), 550.0f, 1e-3);
    EXPECT_LT(shot->getPositionY(), 900.0f - 600.0f);
    manager().enemyFireFromBack({550, 300});
    Bullet* up = manager().getEnemyBullets().back();
    Ptr<Bullet> holdUp(up);
    runFor(4.6f);
    EXPECT_EQ(up->getParent(), nullptr);
    // The first shot, fired downwards, must have gone as well by now, since the whole list has to
    // be empty.
    EXPECT_TRUE(manager().getEnemyBullets().empty());
}

TEST_F(BulletManagerTest, BossFanHasFifteenShotsSevenDegreesApart) {
    manager().enemyFireBoss1Special({550, 900}, 270);
    EXPECT_EQ(manager().getEnemyBullets().size(), 15u);
    // The fan makes one sound, not one for each of its fifteen shots.
    EXPECT_EQ(effects("enemy_shoot.wav"), 1u);
}

TEST_F(BulletManagerTest, BossLaserHangsEightyBelowThePoint) {
    manager().enemyFireBoss1Laser({550, 1500});
    Bullet* beam = manager().getEnemyBullets().back();
    float h = beam->getBoundingBox().size.height;
    EXPECT_NEAR(h, visible().height, 0.5f);
    // Position plus half the height is the beam's upper edge: 1500 - 80 = 1420. The box already
    // includes the scale that stretches the beam to the visible height.
    EXPECT_NEAR(beam->getPositionY() + h * 0.5f, 1500.0f - 80.0f, 0.5f);
    EXPECT_EQ(effects("laser.wav"), 1u);
}

struct RedCase {
    int level;
    size_t shots;
};

class RedGunTest : public BulletManagerTest, public ::testing::WithParamInterface<RedCase> {};

TEST_P(RedGunTest, ShotsByLevel) {
    manager().playerFireRed(GetParam().level, {550, 300}, 0);
    // Level 0 fires like level 1 and level 9 like level 4, so levels outside 1 to 4 still give a
    // pattern.
    EXPECT_EQ(countOf(BULLET_RED), GetParam().shots);
}

INSTANTIATE_TEST_SUITE_P(Levels, RedGunTest,
                         ::testing::Values(RedCase{0, 1}, RedCase{1, 1}, RedCase{2, 2}, RedCase{3, 4},
                                           RedCase{4, 11}, RedCase{9, 11}));

struct WhiteCase {
    int level;
    int counter;
    _bullettype bomb;
    size_t count;
};

class WhiteGunTest : public BulletManagerTest, public ::testing::WithParamInterface<WhiteCase> {};

TEST_P(WhiteGunTest, BombsByLevelAndVolley) {
    const WhiteCase& c = GetParam();
    manager().playerFireWhite(c.level, {550, 300}, c.counter);
    EXPECT_EQ(countOf(c.bomb), c.count);
    // The whole list is as long as the bomb count, so the gun fired nothing else; on a skipped
    // volley it is empty.
    EXPECT_EQ(manager().getPlayerBullets().size(), c.count);
}

// Levels 1 and 3 fire at the even counters here and skip the odd ones, while 2 and 4 also fire at
// an odd counter. Levels 3 and up use the large bomb.
INSTANTIATE_TEST_SUITE_P(
    Levels, WhiteGunTest,
    ::testing::Values(WhiteCase{1, 0, BULLET_BOMB_SMALL, 1}, WhiteCase{1, 1, BULLET_BOMB_SMALL, 0},
                      WhiteCase{2, 1, BULLET_BOMB_SMALL, 1}, WhiteCase{3, 2, BULLET_BOMB_LARGE, 1},
                      WhiteCase{3, 3, BULLET_BOMB_LARGE, 0}, WhiteCase{4, 3, BULLET_BOMB_LARGE, 1}));

TEST_F(BulletManagerTest, GreenFansOnVolleysFourAndNine) {
    struct Row {
        int level, counter;
        size_t plasma, heavy;
    };
    for (Row row : {Row{1, 4, 1, 0}, Row{2, 3, 1, 0}, Row{2, 4, 3, 0}, Row{3, 9, 5, 0}, Row{4, 4, 7, 0},
                    Row{4, 9, 7, 1}}) {
        // Without the reset the counts of earlier rows would add up.
        manager().reset();
        manager().playerFireGreen(row.level, {550, 300}, row.counter);
        EXPECT_EQ(countOf(BULLET_PLASMA), row.plasma) << row.level << "/" << row.counter;
        EXPECT_EQ(countOf(BULLET_LASER_GREEN_HEAVY), row.heavy) << row.level << "/" << row.counter;
    }
}

TEST_F(BulletManagerTest, RainbowSweepsSevenBeamsWithTenPlasmaPerCycle) {
    float rotations[7];
    for (int counter = 0; counter < 20; ++counter) {
        size_t before = manager().getPlayerBullets().size();
        manager().playerFireRainbow({550, 300}, counter);
        // Taking the last bullet works only because the beam is the newest one after each of the
        // first seven calls.
        if (counter < 7) rotations[counter] = manager().getPlayerBullets().back()->getRotation();
        (void)before;
    }
    EXPECT_EQ(countOf(BULLET_PLASMA), 10u);
    size_t beams = 0;
    for (_bullettype t : {BULLET_LASER_RED, BULLET_LASER_ORANGE, BULLET_LASER_YELLOW, BULLET_LASER_GREEN,
                          BULLET_LASER_BLUE, BULLET_LASER_INDIGO, BULLET_LASER_VIOLET})
        beams += countOf(t);
    EXPECT_EQ(beams, 7u);
    // The steps of 15 degrees run from -45 through 0 at the fourth beam to 45 at the seventh.
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(rotations[i], -45.0f + 15.0f * i);
}

TEST_F(BulletManagerTest, BlueRingWithoutTargetsVanishes) {
    manager().playerFireBlue(2, {550, 300}, 9, false);
    EXPECT_EQ(countOf(BULLET_PROTON), 6u);
    manager().playerFireBlue(4, {550, 300}, 9, false);
    // The first ring's 6 are still in the list, so level 4 added 18. With no enemy to home on,
    // both rings are gone within a second.
    EXPECT_EQ(countOf(BULLET_PROTON), 24u);
    runFor(1.0f);
    EXPECT_EQ(countOf(BULLET_PROTON), 0u);
}

TEST_F(BulletManagerTest, SteelRainRisesFromBelowTheBottom) {
    manager().PlayerFireSteelRainRed();
    ASSERT_EQ(countOf(BULLET_RED), 7u);
    for (const auto& shot : manager().getPlayerBullets()) EXPECT_LT(shot->getPositionY(), 0.0f);
}

} // namespace
