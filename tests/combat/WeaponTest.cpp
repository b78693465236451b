// Weapon items, gun schedules and special weapons.
#include "CombatFixture.h"

using namespace engine;

namespace {

class WeaponTest : public CombatFixture {
  protected:
    size_t countOf(_bullettype type) {
        size_t n = 0;
        for (const auto& bullet : BulletManager::getInstance().getPlayerBullets())
            n += bullet->bulletType == type;
        return n;
    }
    void pick(Player* player, std::initializer_list<_normalfiretype> types) {
        for (_normalfiretype type : types) player->normalFireItemPicked(type);
    }
    // This checks both directions: every key listed must be scheduled and every other gun must not
    // be. An empty list therefore means that no gun is running.
    static bool onlySchedules(Player* player, std::initializer_list<const char*> keys) {
        for (const char* key : {"fireGreen", "fireBlue", "fireRed", "fireWhite", "fireRainbow"}) {
            // The keys are compared as strings, because two equal literals need not share one
            // address.
            bool wanted = std::find_if(keys.begin(), keys.end(),
                                       [&](const char* k) { return std::string(k) == key; }) != keys.end();
            if (player->isScheduled(key) != wanted) return false;
        }
        return true;
    }
};

TEST_F(WeaponTest, FourGreensFireTheHeavyLaserEveryTenthVolley) {
    Player* player = ship();
    pick(player, {FIRE_GREEN, FIRE_GREEN, FIRE_GREEN, FIRE_GREEN});
    EXPECT_EQ(player->fireLevel[FIRE_GREEN], 4);
    EXPECT_TRUE(onlySchedules(player, {"fireGreen"}));
    player->touching = true;
    // The counters are static and outlive a single ship, so an earlier test could leave one
    // partway to the heavy shot.
    Player::gunCounters.get()[0] = 0;
    // Calling the gun directly gives exactly twenty volleys, whatever the timing of the schedule.
    for (int volley = 0; volley < 20; ++volley) player->fireGreen(0);
    EXPECT_EQ(countOf(BULLET_LASER_GREEN_HEAVY), 2u);
    EXPECT_EQ(countOf(BULLET_PLASMA), 20u + 4u * 6u);
    // Each heavy shot comes on the tenth volley and the count then starts over, so twenty volleys
    // end exactly where they began.
    EXPECT_EQ(Player::gunCounters.get()[0], 0);
}

TEST_F(WeaponTest, AllFourColoursFireOnlyTheRainbow) {
    Player* player = ship();
    pick(player, {FIRE_GREEN, FIRE_BLUE, FIRE_RED, FIRE_WHITE});
    EXPECT_TRUE(onlySchedules(player, {"fireRainbow"}));
    // The rainbow replaces the single guns, so the levels read zero although the queue still holds
    // one item of each colour.
    EXPECT_EQ(player->fireLevel, (std::array<int, 4>{0, 0, 0, 0}));
    pick(player, {FIRE_GREEN});
    // The queue holds four items, so a fifth pushes out the oldest. The first green leaves and the
    // new one joins at the end, which keeps all four colours and the rainbow.
    EXPECT_EQ(player->itemQueue, (std::deque<_normalfiretype>{FIRE_BLUE, FIRE_RED, FIRE_WHITE, FIRE_GREEN}));
    EXPECT_TRUE(onlySchedules(player, {"fireRainbow"}));
    pick(player, {FIRE_RED});
    EXPECT_TRUE(onlySchedules(player, {"fireRed", "fireWhite", "fireGreen"}));
    // Now the blue item has been pushed out, leaving red, white, green, red. In the order green,
    // blue, red, white that gives the levels 1, 0, 2, 1, and the single guns return.
    EXPECT_EQ(player->fireLevel, (std::array<int, 4>{1, 0, 2, 1}));
}

TEST_F(WeaponTest, MixedQueueRunsColoursSideBySide) {
    Player* player = ship();
    pick(player, {FIRE_RED, FIRE_RED, FIRE_WHITE, FIRE_RED});
    EXPECT_EQ(player->fireLevel, (std::array<int, 4>{0, 0, 3, 1}));
    EXPECT_TRUE(onlySchedules(player, {"fireRed", "fireWhite"}));
    ASSERT_EQ(battle->picked.size(), 4u);
    EXPECT_EQ(battle->picked.back(), (std::pair<_itemtype, int>{ITEM_RED, 4}));
    player->touching = true;
    // The white gun fires its bomb on every other volley, so its shared counter needs a known
    // start for the bomb count below.
    Player::gunCounters.get()[3] = 0;
    runFor(0.95f); // six red volleys of four shots; three white volleys, every other one a bomb
    EXPECT_GE(BulletManager::getInstance().getShotCount(), 6 * 4 + 1);
    EXPECT_GE(countOf(BULLET_BOMB_SMALL), 1u);
}

TEST_F(WeaponTest, NoFingerNoFireAndNoAgeing) {
    Player* player = ship();
    pick(player, {FIRE_RED});
    // The wait is longer than the twenty seconds an item lasts, so an item that aged without a
    // finger down would be gone by the end.
    runFor(25.0f);
    EXPECT_TRUE(BulletManager::getInstance().getPlayerBullets().empty());
    EXPECT_FLOAT_EQ(player->itemTime, 0.0f);
    EXPECT_EQ(player->itemQueue.size(), 1u);
    EXPECT_FLOAT_EQ(player->getHudItemTimeRatio(0), 1.0f);
}

TEST_F(WeaponTest, OldestItemExpiresAfterTwentySecondsOfTouching) {
    Player* player = ship();
    pick(player, {FIRE_GREEN, FIRE_RED});
    player->onScreenTap(1);
    runFor(10.0f);
    EXPECT_NEAR(player->getHudItemTimeRatio(0), 0.5f, 0.01f);
    player->onScreenTap(0);
    // These 15 s must not count because the finger is lifted. The first item gets 10 s before the
    // pause and 10.1 s after it, just over its 20.
    runFor(15.0f);
    player->onScreenTap(2);
    runFor(10.1f);
    EXPECT_EQ(player->itemQueue, std::deque<_normalfiretype>{FIRE_RED});
    EXPECT_EQ(battle->expired, 1);
    EXPECT_TRUE(onlySchedules(player, {"fireRed"}));
    // The red item was picked at the same time as the green one but gets a full twenty seconds of
    // its own, since the timer only runs for the oldest item.
    runFor(20.1f);
    EXPECT_TRUE(player->itemQueue.empty());
    EXPECT_TRUE(onlySchedules(player, {}));
    EXPECT_FLOAT_EQ(player->getHudItemTimeRatio(0), 0.0f);
}

TEST_F(WeaponTest, PickingAnItemRestartsTheTimer) {
    Player* player = ship();
    pick(player, {FIRE_WHITE});
    player->touching = true;
    runFor(15.0f);
    player->onItemPick(ITEM_BLUE);
    // The timer belongs to the whole queue, so a new pick after 15 s also gives the older white
    // item its full time back.
    EXPECT_FLOAT_EQ(player->itemTime, 0.0f);
    EXPECT_EQ(effects("item.wav"), 1u);
    player->onItemPick(ITEM_COIN);
    EXPECT_EQ(player->itemQueue.size(), 2u);
}

TEST_F(WeaponTest, FireTypeMappingIsIdentityOnFourColours) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Player::itemTypeToNormalFireType(i), i);
        EXPECT_EQ(Player::normalFireTypeToItemType(i), i);
    }
    // Anything outside the four colours maps to -1, so the result must be checked before it is
    // used as an index into the levels.
    EXPECT_EQ(Player::itemTypeToNormalFireType(4), -1);
    EXPECT_EQ(Player::normalFireTypeToItemType(-1), -1);
}

TEST_F(WeaponTest, GhostDoublesEveryVolley) {
    Player* player = ship(SHIP_BUMMY, {300, 300});
    player->setGhostShip();
    battle->addChild(player->ghostShip);
    pick(player, {FIRE_RED});
    player->touching = true;
    // Having a ghost is not enough; it only fires along while the special is active.
    ASSERT_TRUE(player->fireSpecial());
    player->fireRed(0);
    // One red item gives a single shot per volley, so the second bullet has to be the ghost's. The
    // assertion also protects the index used below.
    ASSERT_EQ(countOf(BULLET_RED), 2u);
    EXPECT_NEAR(BulletManager::getInstance().getPlayerBullets()[1]->getPositionX(), kWidth - 300, 1e-3);
}

struct SpecialCase {
    _playershiptype ship;
    float duration; ///< 0 for instant specials
    float cooldown;
};

class SpecialTest : public WeaponTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialTest, DurationAndCooldown) {
    const SpecialCase& c = GetParam();
    Player* player = ship(c.ship);
    if (c.ship == SHIP_BUMMY && player->setGhostShip()) battle->addChild(player->ghostShip);
    ASSERT_TRUE(player->fireSpecial());
    // The cooldown starts at the moment of firing, so for specials that last, it runs alongside
    // the effect instead of after it.
    EXPECT_FLOAT_EQ(player->specialCooldownLeft, c.cooldown);
    EXPECT_FALSE(player->fireSpecial());
    if (c.duration > 0) {
        runFor(c.duration - 0.1f);
        EXPECT_TRUE(player->lightningActive || player->steelRainActive || player->ghostActive);
        runFor(0.2f);
    }
    EXPECT_FALSE(player->lightningActive || player->steelRainActive || player->ghostActive);
    EXPECT_FALSE(player->isScheduled("fireLightning") || player->isScheduled("fireSteelRain"));
    // The two waits above add up to the duration plus 0.1 s. For a special of 8 s with a cooldown
    // of 10 s that is 8.1 s, so the next wait is 10 - 8.1 - 0.15 = 1.75 s. It ends at 9.85 s,
    // where firing is still refused, and 0.3 s later, at 10.15 s, it works.
    float elapsed = c.duration > 0 ? c.duration + 0.1f : 0.0f;
    runFor(c.cooldown - elapsed - 0.15f);
    EXPECT_FALSE(player->fireSpecial());
    runFor(0.3f);
    EXPECT_TRUE(player->fireSpecial());
}

INSTANTIATE_TEST_SUITE_P(Ships, SpecialTest,
                         ::testing::Values(SpecialCase{SHIP_K123, 0.64f, 5.0f},
                                           SpecialCase{SHIP_LLE, 0.0f, 2.0f},
                                           SpecialCase{SHIP_M270, 8.0f, 10.0f},
                                           SpecialCase{SHIP_BUMMY, 7.0f, 8.0f},
                                           SpecialCase{SHIP_ASG, 0.0f, 3.0f}));

TEST_F(WeaponTest, LightningWithoutEnemiesStillFiresSixteenBolts) {
    Player* player = ship(SHIP_K123);
    player->fireSpecial();
    runFor(1.0f);
    // Sixteen bolts within the 0.64 s of the special are one every 0.04 s, and the margin of one
    // allows for a bolt falling just on either side of a frame.
    EXPECT_NEAR(double(effects("laser.wav")), 16.0, 1.0);
}

TEST_F(WeaponTest, SteelRainKeepsFallingWithTheFingerLifted) {
    Player* player = ship(SHIP_M270);
    player->touching = false;
    player->fireSpecial();
    EXPECT_EQ(effects("menu_tap.wav"), 1u);
    runFor(8.5f);
    // Eighty shots in 8 s are ten a second. The extra half second of waiting would show up as
    // about five more shots if the rain did not stop on time.
    EXPECT_NEAR(double(effects("player_shoot.wav")), 80.0, 2.0);
}

TEST_F(WeaponTest, FinalFlashStandsFiftyAboveTheShip) {
    Player* player = ship(SHIP_LLE, {550, 300});
    player->fireSpecial();
    ASSERT_EQ(countOf(BULLET_LASER_WHITE), 1u);
    Bullet* beam = BulletManager::getInstance().getPlayerBullets().back();
    // The position is the middle of the beam, so half its height is taken off to get the lower
    // edge: the ship's 300 plus 50 gives 350.
    EXPECT_NEAR(beam->getPositionY() - beam->getBoundingBox().size.height * 0.5f, 350.0f, 0.5f);
}

TEST_F(WeaponTest, EmpFiresTheShockWaveWithItsSound) {
    Player* player = ship(SHIP_ASG);
    player->fireSpecial();
    EXPECT_EQ(countOf(BULLET_EMP_WAVE), 1u);
    EXPECT_EQ(effects("emp.wav"), 1u);
    // The wave is in the list of player bullets but is not counted as a shot, so the two numbers
    // must not be taken for the same thing.
    EXPECT_EQ(BulletManager::getInstance().getShotCount(), 0);
    runFor(0.8f);
    EXPECT_EQ(countOf(BULLET_EMP_WAVE), 0u);
}

} // namespace
