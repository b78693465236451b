// Touch input while running: finger count, the double-tap warp, the special ring, steering limits.

#include "BattleFixture.h"

#include "progress/BadgeManager.h"

using namespace engine;

namespace {

// Feeds touches through the host into a running battle and checks what the layer makes of them:
// finger count, tap time, steering delta, warps and the special. Time between taps is set with
// advanceMillis, while steering is collected from move events and applied to the ship by the next
// frame, so those tests run a frame before reading the position. The fixture waits for the ship to
// be ready, because drags during the fly-in have no effect. The last tests use the plain battle
// fixture, as they need the fly-in itself or a setting stored before the start.
class InputTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        startBattle(PLANET_2);
        waitUntilReady();
        // Far from the battle's start and from any earlier tap.
        advanceMillis(5000);
    }
    // Warps are counted through the badge progress, so a test sees one even where the ship's
    // position would not tell.
    int warps() { return BadgeManager::getInstance().getWarpCount(); }
    /// Two taps `millis` apart, the second `dx` to the right of the first.
    void doubleTap(const Vec2& first, uint64_t millis, float dx) {
        host->tap(first);
        advanceMillis(millis);
        host->tap(first + Vec2(dx, 0));
    }
};

} // namespace

TEST_F(InputTest, DoubleTapWarpsWithin219MsAndUnder100Units) {
    struct Case {
        uint64_t millis;
        float dx;
        bool warps;
    };
    // Each refused row exceeds one limit and keeps the other: 219 ms passes and 220 does not, 99
    // units pass and 100 do not. The last row shows that two taps at the same time and place count
    // as a double tap.
    constexpr Case kCases[] = {
        {219, 99.0f, true}, {220, 99.0f, false}, {219, 100.0f, false}, {0, 0.0f, true}};
    Vec2 first(500, 600);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.millis << " ms, " << c.dx << " units");
        int before = warps();
        doubleTap(first, c.millis, c.dx);
        EXPECT_EQ(warps(), before + (c.warps ? 1 : 0));
        if (c.warps) {
            // The ship is at the second tap's point as soon as the tap is handled, without a frame
            // in between.
            EXPECT_EQ(Player::getInstance()->getPosition(), first + Vec2(c.dx, 0));
        }
        // A full second and a step of 150 units put the next row's first tap outside both limits,
        // so it cannot pair with a tap of this row.
        advanceMillis(1000);
        frames(30);
        first = first + Vec2(0, 150);
    }
}

TEST_F(InputTest, AWarpKeepsTheLastTapTimeSoAThirdQuickTapWarpsAgain) {
    Vec2 p(500, 600);
    host->tap(p);
    uint32_t firstTap = layer->lastTapTime;
    advanceMillis(100);
    host->tap(p + Vec2(10, 0));
    EXPECT_EQ(layer->lastTapTime, firstTap);
    advanceMillis(100);
    host->tap(p + Vec2(20, 0));
    // The third tap comes 200 ms after the first, which is still the reference and within 219 ms,
    // so it warps too.
    EXPECT_EQ(warps(), 2);
    advanceMillis(30);
    // 230 ms after the last tap that did not warp: no warp, and this tap becomes the new reference.
    host->tap(p + Vec2(30, 0));
    EXPECT_EQ(warps(), 2);
    EXPECT_NE(layer->lastTapTime, firstTap);
}

TEST_F(InputTest, TwoFingersInOneEventAreTwoFingersButOneTapAtTheSecond) {
    uint32_t before = layer->lastTapTime;
    host->touches(EventDispatcher::TOUCH_BEGAN, {{1, Vec2(300, 500)}, {2, Vec2(800, 700)}});
    EXPECT_EQ(layer->fingersDown, 2);
    // The last touch in the event's list sets the tap point; the first finger just adds to the
    // count.
    EXPECT_EQ(GameScene::previousTapPoint.get(), Vec2(800, 700));
    EXPECT_NE(layer->lastTapTime, before);
    EXPECT_EQ(warps(), 0);
    // A quick tap next to the second finger warps: the event counted as one tap there.
    advanceMillis(50);
    // This is 50 ms and 20 units from the second finger, but over 500 units from the first, so a
    // warp proves which point was kept.
    host->touchBegan(3, Vec2(820, 700));
    EXPECT_EQ(warps(), 1);
    EXPECT_EQ(layer->fingersDown, 3);
}

TEST_F(InputTest, EndingMoreTouchesThanBeganNeverGoesNegative) {
    host->touchBegan(1, Vec2(300, 500));
    // Three touches end although one began, so an unclamped count would be -2 and the next finger
    // down would not register as firing.
    host->touches(EventDispatcher::TOUCH_ENDED, {{1, Vec2(300, 500)}, {2, Vec2(10, 10)}, {3, Vec2(20, 20)}});
    EXPECT_EQ(layer->fingersDown, 0);
    EXPECT_FALSE(Player::getInstance()->touching);
}

TEST_F(InputTest, FingerOnTheRingFiresTheSpecialAndTheGunButNeverWarps) {
    Vec2 ring = layer->getChildByTag(GameScene::TAG_SP_CIRCLE)->getPosition();
    // The special must be ready, otherwise the tap could not start a cooldown and the next check
    // would mean nothing.
    ASSERT_LE(Player::getInstance()->specialCooldownLeft, 0.0f);
    host->tap(ring);
    EXPECT_GT(Player::getInstance()->specialCooldownLeft, 0.0f);
    advanceMillis(50);
    // Same spot and 50 ms later would be a double tap anywhere else. On the ring it must not warp,
    // yet it still counts as a finger that fires.
    host->touchBegan(1, ring);
    EXPECT_EQ(warps(), 0);
    EXPECT_EQ(layer->fingersDown, 1);
    EXPECT_TRUE(Player::getInstance()->touching);
}

TEST_F(InputTest, RingHitRadiusIsOnePointOneWidths) {
    Node* ring = layer->getChildByTag(GameScene::TAG_SP_CIRCLE);
    float radius = 1.1f * ring->getBoundingBox().size.width;
    Vec2 centre = ring->getPosition();
    // The hit area is a circle around the ring's centre, probed just inside to the right and just
    // outside above. The small margins keep float rounding from deciding the result.
    EXPECT_TRUE(layer->isSpButtonPressed(ring, centre + Vec2(radius - 0.01f, 0)));
    EXPECT_FALSE(layer->isSpButtonPressed(ring, centre + Vec2(0, radius + 0.5f)));
    EXPECT_FALSE(layer->isSpButtonPressed(nullptr, centre));
}

TEST_F(InputTest, LongestMovementOfAnEventSteersAndTheShipStopsAtTheSides) {
    Player* ship = Player::getInstance();
    host->touches(EventDispatcher::TOUCH_BEGAN, {{1, Vec2(500, 500)}, {2, Vec2(600, 500)}});
    host->touches(EventDispatcher::TOUCH_MOVED, {{1, Vec2(505, 500)}, {2, Vec2(-4000, 520)}});
    // Finger 1 moved 5 units and finger 2 moved from 600 to -4000. The longer movement is taken
    // whole; adding both would give -4595.
    EXPECT_EQ(layer->steeringDelta, Vec2(-4600, 20));
    frames(1);
    EXPECT_FLOAT_EQ(ship->getPositionX(), ship->getContentSize().width / 2);
    // The frame uses the delta up, so the ship does not keep drifting while the fingers rest.
    EXPECT_EQ(layer->steeringDelta, Vec2());
    // Finger 2 was last at -4000, so this move is 13000 units to the right, far past the other
    // side.
    host->touchMoved(2, Vec2(9000, 520));
    frames(1);
    EXPECT_FLOAT_EQ(ship->getPositionX(), layer->getContentSize().width - ship->getContentSize().width / 2);
}

TEST_F(InputTest, SteeringScalesTheFingerMovement) {
    Player* ship = Player::getInstance();
    ship->setPosition(500, 500);
    host->touchBegan(1, Vec2(100, 100));
    host->touchMoved(1, Vec2(110, 80));
    frames(1);
    // Finger movement is multiplied by 1.1: 10 to the right gives 500 + 11, and 20 down gives 500
    // - 22.
    EXPECT_NEAR(ship->getPositionX(), 511.0f, 1e-3f);
    EXPECT_NEAR(ship->getPositionY(), 478.0f, 1e-3f);
}

TEST_F(InputTest, ShipStopsHalfItsHeightBelowTheTopBar) {
    Player* ship = Player::getInstance();
    host->touchBegan(1, Vec2(500, 100));
    host->touchMoved(1, Vec2(500, 9000));
    frames(1);
    float top = visible().height - layer->getTopBgHeight() - ship->getBoundingBox().size.height / 2;
    // With a bar height of zero the limit would be the same as the screen's edge and the next
    // check would prove less.
    EXPECT_GT(layer->getTopBgHeight(), 0.0f);
    EXPECT_FLOAT_EQ(ship->getPositionY(), top);
}

TEST_F(InputTest, MovesBetweenFramesReplaceEachOther) {
    Player* ship = Player::getInstance();
    ship->setPosition(500, 500);
    host->touchBegan(1, Vec2(100, 100));
    host->touchMoved(1, Vec2(200, 100));
    host->touchMoved(1, Vec2(210, 100));
    frames(1);
    // The second move alone counts: 10 * 1.1 = 11. Adding both moves would put the ship at 621.
    EXPECT_NEAR(ship->getPositionX(), 511.0f, 1e-3f);
}

TEST_F(BattleFixture, DraggingDuringTheFlyInIsLost) {
    startBattle(PLANET_2);
    frames(2);
    ASSERT_FALSE(Player::getInstance()->ready);
    host->touchBegan(1, Vec2(100, 100));
    host->touchMoved(1, Vec2(400, 100));
    // The frame runs while the ship is still flying in, so the drag of 300 units is dropped here
    // and not saved up until the ship is ready.
    frames(1);
    waitUntilReady();
    EXPECT_FLOAT_EQ(Player::getInstance()->getPositionX(), visible().width * 0.5f);
}

TEST_F(BattleFixture, HighSensitivityMultipliesByOnePointFiveFour) {
    // Stored before the battle starts, so the layer finds the setting however early it reads it.
    setStored(keys::DataHighSensitivity, true);
    startBattle(PLANET_2);
    waitUntilReady();
    Player* ship = Player::getInstance();
    ship->setPosition(500, 500);
    host->touchBegan(1, Vec2(100, 100));
    host->touchMoved(1, Vec2(110, 100));
    frames(1);
    // 10 * 1.54 = 15.4, in place of the 11 that normal sensitivity gives.
    EXPECT_NEAR(ship->getPositionX(), 515.4f, 1e-3f);
}

TEST_F(BattleFixture, AutoFireKeepsOneFingerAfterTheLastTouchEnds) {
    setStored(keys::DataAutoFireOn, true);
    startBattle(PLANET_2);
    host->tap(Vec2(500, 500));
    EXPECT_TRUE(Player::getInstance()->touching);
    frames(30);
    // Half a second after the release the weapon HUD is still at full opacity, since the finger
    // that auto-fire holds counts like a real one.
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_ITEM_TIMER_BAR)->getOpacity(), 255);
}
