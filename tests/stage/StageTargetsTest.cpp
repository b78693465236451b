// Target queries, coin making and the coin-drop rule, item groups.

#include "StageFixture.h"

#include "combat/Bullet.h"

namespace {

using engine::Vec2;

// Settles which enemies can be aimed at and what a dead one leaves behind. The targeting tests
// place enemies in the shared field and ask it for a valid, nearest or random target, or whether
// drones should fire. The drop tests set the manager's currentPlanet and coinCount first, since
// both affect the coins. New items collect in manager->items and new enemies in field.enemies, so
// tests that repeat a case clear them in between. Random results are checked by range, by measured
// rate or by the number of draws used.
class StageTargetsTest : public StageFixture {};

// One spot and whether a hover there may be targeted. Places are relative to the screen edges, so
// the limits do not depend on its size.
struct PlaceCase {
    float dx; // from the right edge (x = w + dx) or, with fromLeft, x = dx
    bool fromLeft;
    float y; // as a fraction of h, plus yOffset
    float yOffset;
    bool valid;
};

// The rows come in pairs on either side of a limit: 100 beyond a side is accepted and 101 is not,
// y = h is accepted and h + 1 is not, y = 0 is accepted and -1 is not.
const PlaceCase kPlaces[] = {
    {100, false, 0.5f, 0, true},  {101, false, 0.5f, 0, false}, {-100, true, 0.5f, 0, true},
    {-101, true, 0.5f, 0, false}, {0, true, 1.0f, 0, true},     {0, true, 1.0f, 1, false},
    {0, true, 0.0f, 0, true},     {0, true, 0.0f, -1, false},
};

TEST_F(StageTargetsTest, AValidTargetIsOnScreenOrAtMost100BeyondASide) {
    for (const PlaceCase& c : kPlaces) {
        float x = c.fromLeft ? c.dx : width() + c.dx;
        float y = height() * c.y + c.yOffset;
        Enemy* hover = placeEnemy(ENEMY_HOVER, Vec2(x, y));
        EXPECT_EQ(field.isValidTargetEnemy(hover), c.valid) << "at " << x << ", " << y;
    }
    EXPECT_FALSE(field.isValidTargetEnemy(nullptr));
    // An orb in the middle of the screen is refused, so the kind of enemy matters as well as the
    // place.
    EXPECT_FALSE(field.isValidTargetEnemy(placeEnemy(ENEMY_ORB, Vec2(width() / 2, height() / 2))));
}

TEST_F(StageTargetsTest, AShieldedBossIsNeverChosenButItsPartsAre) {
    Enemy* boss = placeEnemy(ENEMY_BOSS1, Vec2(width() / 2, height() / 2));
    engine::Ptr<Enemy> left = Enemy::createBossParts(boss, ENEMY_BOSS1_LEFT);
    // Linking the part is what shields the boss. The part itself is not put in the field, so the
    // queries below see only the boss and find nothing.
    boss->leftPart = left;
    EXPECT_FALSE(field.isValidTargetEnemy(boss));
    EXPECT_EQ(field.getNearEnemy(Vec2(width() / 2, 0), false), nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(field.getRandomEnemy(false), nullptr);
    // This part does join the field, so it becomes the one possible target while the boss stays
    // shielded.
    Enemy* part = placeEnemy(ENEMY_BOSS1_RIGHT, Vec2(width() / 2 + 185, height() / 2 - 60));
    EXPECT_EQ(field.getNearEnemy(Vec2(width() / 2, 0), false), part);
    boss->leftPart = nullptr;
}

TEST_F(StageTargetsTest, LockedEnemiesAreTakenOnlyFromThe51stDraw) {
    Enemy* hover = placeEnemy(ENEMY_HOVER, Vec2(width() / 2, height() / 2));
    // drawCount is a running total, so the cost of one query is the difference between two
    // readings.
    uint64_t before = engine::Entropy::drawCount();
    EXPECT_EQ(field.getRandomEnemy(false), hover);
    EXPECT_EQ(engine::Entropy::drawCount() - before, 1u) << "an unlocked enemy is taken at the first draw";

    engine::Ptr<Bullet> homing = Bullet::create(BULLET_PROTON);
    ASSERT_TRUE(homing);
    // Attaching a homing bullet is what makes the enemy count as locked.
    hover->addHoverBullet(homing);
    ASSERT_TRUE(hover->targetLocked());
    before = engine::Entropy::drawCount();
    EXPECT_EQ(field.getRandomEnemy(false), hover);
    // The only candidate is locked, so it is drawn and refused 50 times and then accepted on the
    // 51st draw. A field of locked enemies therefore still yields a target.
    EXPECT_EQ(engine::Entropy::drawCount() - before, 51u);
    hover->hoverBullets.clear();
}

TEST_F(StageTargetsTest, RandomTargetNeedsAnEnemyBelowTheTopAndHonoursTheProbeFilter) {
    EXPECT_EQ(field.getRandomEnemy(false), nullptr);
    placeEnemy(ENEMY_HOVER, Vec2(width() / 2, height() + 10));
    EXPECT_EQ(field.getRandomEnemy(false), nullptr);
    // Removes the hover above the screen, so the probe is the only candidate and the flag alone
    // decides the result.
    field.enemies.clear();
    Enemy* probe = placeEnemy(ENEMY_SPHEREPROBE, Vec2(width() / 2, height() / 2));
    EXPECT_EQ(field.getRandomEnemy(false), probe);
    EXPECT_EQ(field.getRandomEnemy(true), nullptr);
}

TEST_F(StageTargetsTest, NearestTargetIgnoresEnemiesBelowAndPrefersTheEarlierOnTies) {
    Vec2 ship(width() / 2, height() / 2);
    // At a distance of 5 this would be the nearest, but it lies below the ship and is skipped.
    placeEnemy(ENEMY_HOVER, ship + Vec2(0, -5));
    // Level with the ship still counts. This hover and the next are both 100 away, so only the
    // order in which they were placed separates them.
    Enemy* first = placeEnemy(ENEMY_HOVER, ship + Vec2(-100, 0));
    placeEnemy(ENEMY_HOVER, ship + Vec2(100, 0));
    // At 50 the probe is nearer than both hovers, so it wins unless the flag filters probes out.
    placeEnemy(ENEMY_SPHEREPROBE, ship + Vec2(0, 50));
    EXPECT_EQ(field.getNearEnemy(ship, true), first);
    EXPECT_EQ(field.getNearEnemy(ship, false)->enemyId, ENEMY_SPHEREPROBE);
}

TEST_F(StageTargetsTest, DronesHoldFireWhenOnlyOrbsAndProbesAreOnScreen) {
    placeEnemy(ENEMY_ORB, Vec2(width() / 2, height() / 2));
    placeEnemy(ENEMY_SPHEREPROBE, Vec2(width() / 3, height() / 3));
    placeEnemy(ENEMY_HOVER, Vec2(width() / 2, height() + 1));
    // x = 0 is still outside for this check, while the hover at x = 1 below is enough to start the
    // fire.
    placeEnemy(ENEMY_HOVER, Vec2(0, height() / 2));
    EXPECT_FALSE(field.shouldBuddyFire());
    placeEnemy(ENEMY_HOVER, Vec2(1, -500));
    EXPECT_TRUE(field.shouldBuddyFire()) << "no lower bound on y";
}

struct DropCase {
    _enemyid kind;
    int coins;
    bool infinity;
    double percent;
};

// The chance falls as the run's coins grow. For yellow it is 55 % at 150 coins and 44 % at 170,
// which is 0.8 of that; at 350 in infinity it is 16.5 %, or 0.3 of it.
const DropCase kDrops[] = {
    {ENEMY_YELLOW, 170, false, 44.0},  {ENEMY_YELLOW, 350, true, 16.5}, {ENEMY_YELLOW, 150, false, 55.0},
    {ENEMY_POPCORN, 0, false, 5.0},    {ENEMY_ROCK, 181, false, 3.5},   {ENEMY_KAMI, 240, false, 2.8},
    {ENEMY_TRI, 260, false, 5.1},      {ENEMY_DISK, 261, false, 4.4},   {ENEMY_HOVER, 200, true, 27.0},
    {ENEMY_VERTICAL, 201, true, 14.7}, {ENEMY_ORB, 401, true, 2.7},     {ENEMY_SPHEREPROBE, 0, false, 15.0},
};

TEST_F(StageTargetsTest, SingleCoinChanceByKindScaledByTheRunsCoins) {
    for (const DropCase& c : kDrops)
        EXPECT_NEAR(StageManager::getCoinDropPercent(c.kind, c.coins, c.infinity), c.percent, 1e-9)
            << c.kind << " with " << c.coins << (c.infinity ? " in infinity" : "");
}

TEST_F(StageTargetsTest, SeededYellowKillsDropCoinsAtTheirChance) {
    struct Run {
        int coins;
        _planetid planet;
        double percent;
    };
    for (Run run : {Run{170, PLANET_3, 44.0}, Run{350, PLANET_INFINITY, 16.5}}) {
        // Seeding again gives each run its own repeatable sequence, so the measured rate does not
        // vary between test runs.
        engine::Entropy::seed(99);
        manager->currentPlanet = run.planet;
        manager->coinCount = run.coins;
        Enemy* yellow = placeEnemy(ENEMY_YELLOW, Vec2(width() / 2, height() / 2));
        constexpr int kTrials = 3000;
        size_t before = manager->items.size();
        // One enemy serves for every trial, because this call only rolls for coins and does not
        // remove the enemy.
        for (int i = 0; i < kTrials; ++i) manager->spawnCoinsForDeadEnemy(yellow);
        double rate = 100.0 * static_cast<double>(manager->items.size() - before) / kTrials;
        // Over 3000 trials a 44 % chance has a standard deviation of about 0.9 points, so 3 points
        // are more than three deviations.
        EXPECT_NEAR(rate, run.percent, 3.0) << run.coins << " coins";
        manager->items.clear();
    }
}

TEST_F(StageTargetsTest, AFirstBossAfter120CoinsDropsTenToTwentyScatteredCoins) {
    manager->currentPlanet = PLANET_8;
    manager->coinCount = 120;
    Vec2 at(width() / 2, height() / 2);
    for (int kill = 0; kill < 20; ++kill) {
        Enemy* boss = placeEnemy(ENEMY_BOSS1, at);
        manager->spawnCoinsForDeadEnemy(boss);
        EXPECT_GE(manager->items.size(), 10u);
        EXPECT_LE(manager->items.size(), 20u);
        // Half a second lets the coins spread out before their distance from the boss is measured.
        frames(30);
        for (const engine::Ptr<Item>& coin : manager->items) {
            EXPECT_EQ(coin->itemType, ITEM_COIN);
            EXPECT_LE(std::abs(coin->getPositionX() - at.x), 350.0f + 0.01f);
        }
        // The bounds of 10 and 20 apply to one kill, so its coins must not carry over to the next.
        manager->items.clear();
        field.enemies.clear();
    }
    for (int i = 0; i < 20; ++i) {
        // The same boss and coin total with infinity set gives 20 to 40, twice the range allowed
        // above.
        int count = manager->getCoinDropCount(ENEMY_BOSS1, 120, true);
        EXPECT_GE(count, 20) << "infinity keeps the full count";
        EXPECT_LE(count, 40);
    }
}

TEST_F(StageTargetsTest, ItemGroupsYieldTheirMembersAndUnknownGroupsNothing) {
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(manager->getRandomItemTypeFromGroup(ITEMGROUP_COIN), ITEM_COIN);
        EXPECT_EQ(manager->getRandomItemTypeFromGroup(ITEMGROUP_BLUE), ITEM_BLUE);
        // Relies on ITEM_WHITE being the highest weapon value in the enum.
        EXPECT_LE(manager->getRandomItemTypeFromGroup(ITEMGROUP_ANY_WEAPON), ITEM_WHITE);
    }
    // An unknown group gives -1, which is not an item type, so callers must check for it before
    // creating an item.
    EXPECT_EQ(manager->getRandomItemTypeFromGroup(static_cast<_itemgroup>(7)), -1);
    EXPECT_EQ(manager->getRandomItemTypeFromGroup(static_cast<_itemgroup>(-1)), -1);
}

TEST_F(StageTargetsTest, SecondBossPopcornsAppearAcrossItsWidthAndJoinTheField) {
    Enemy* boss = placeEnemy(ENEMY_BOSS2, Vec2(width() / 2, height() - 300));
    float half = boss->getBoundingBox().size.width / 2;
    for (int i = 0; i < 10; ++i) manager->spawnBoss2Popcorns(boss);
    ASSERT_EQ(field.enemies.size(), 11u);
    // Entry 0 is the boss itself, which is also why ten popcorns make a field of 11.
    for (size_t i = 1; i < field.enemies.size(); ++i) {
        EXPECT_EQ(field.enemies[i]->enemyId, ENEMY_POPCORN);
        EXPECT_LE(std::abs(field.enemies[i]->getPositionX() - width() / 2), half);
    }
}

// The boss lives in combat and calls for its small fry through the spawner the stage installs.
TEST_F(StageTargetsTest, TheSecondBossGetsItsPopcornsFromTheStage) {
    Enemy* boss = placeEnemy(ENEMY_BOSS2, Vec2(width() / 2, height() - 300));
    Enemy* tri = placeEnemy(ENEMY_TRI, Vec2(width() / 2, height() - 500));
    // The call does nothing for other kinds, so the field still holds just the two enemies placed
    // here.
    tri->fireBoss2Popcorn();
    ASSERT_EQ(field.enemies.size(), 2u) << "only the second boss calls for popcorns";
    boss->fireBoss2Popcorn();
    ASSERT_EQ(field.enemies.size(), 3u);
    EXPECT_EQ(field.enemies.back()->enemyId, ENEMY_POPCORN);
    // The popcorn must be a child of the layer as well as an entry in the field, or it would be
    // neither drawn nor moved by its path.
    EXPECT_EQ(field.enemies.back()->getParent(), layer.get());
    EXPECT_GT(field.enemies.back()->getNumberOfRunningActions(), 0u) << "it flies the stage's rush path";
}

} // namespace
