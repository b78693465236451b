// Which pairs of bodies report contacts and which push each other apart, by their masks.
#include "PhysicsFixture.h"

using namespace engine;

namespace {

/// A ball dropped onto a non-dynamic slab: pushing holds it up, otherwise it falls through.
struct MaskCase {
    // Becomes part of the generated test's name, so it must be unique in the table and use just
    // letters, digits and underscores.
    const char* name;
    // Each set of masks is category, collision, contact test. A pair reports when each body's
    // contact-test mask contains the other's category, and pushes when the same holds for the
    // collision masks. Ship 1/0/44 on enemy 4/37/3: 44 & 4 and 3 & 1 are both non-zero, so it
    // reports; the ship's collision mask is 0, so it does not push.
    BodyMasks ball, slab;
    bool reported, pushed;
};

// The game's bodies: ship 1/0/44, ship bullet 2/0/36, ship laser 2/0/4, enemy 4/37/3, orb 32/5/11.
constexpr MaskCase MASK_CASES[] = {
    {"ship_on_enemy_reports_only", {1, 0, 44}, {4, 37, 3}, true, false},
    {"enemy_on_enemy_pushes_only", {4, 37, 3}, {4, 37, 3}, false, true},
    {"enemy_on_orb_pushes_only", {4, 37, 3}, {32, 5, 11}, false, true},
    {"ship_bullet_on_orb_reports_only", {2, 0, 36}, {32, 5, 11}, true, false},
    {"ship_laser_on_orb_neither", {2, 0, 4}, {32, 5, 11}, false, false},
    {"contact_test_one_sided_is_silent", {1, 0, 2}, {2, 0, 0}, false, false},
    {"collision_one_sided_does_not_push", {1, 2, 0}, {2, 0, 0}, false, false},
    {"both_report_and_push", {1, 1, 1}, {1, 1, 1}, true, true},
    {"category_zero_touches_nothing",
     {0, 0xffffffffu, 0xffffffffu},
     {1, 0xffffffffu, 0xffffffffu},
     false,
     false},
};

// WithParamInterface adds the parameter alone, since PhysicsFixture already brings the test base
// class.
class MaskTable : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> {};

constexpr Vec2 SLAB_POSITION{0, 0};
constexpr Size SLAB_SIZE{400, 40};
constexpr float BALL_RADIUS = 10;
// The slab's top is at y = 20, so the ball's lower edge starts 5 units above it. The pair must
// begin apart for the contact to start during the run.
constexpr Vec2 BALL_START{0, 20 + BALL_RADIUS + 5};

} // namespace

TEST_P(MaskTable, ReportsAndPushesAsTheMasksSay) {
    const MaskCase& c = GetParam();
    world->setGravity({0, -980});
    Node* slab = addBox(SLAB_POSITION, SLAB_SIZE, c.slab, false);
    Node* ball = addCircle(BALL_START, BALL_RADIUS, c.ball);
    // One second is ample: at 980 units per second squared the 5-unit gap closes in about 0.1 s,
    // and a ball that is not held falls some 490 units, far below the -100 checked below.
    frames(60);

    // The count is 1 even for a ball that rests on the slab for most of the run, because a lasting
    // contact is reported once, when it begins.
    EXPECT_EQ(contactsBetween(ball, slab), c.reported ? 1 : 0);
    if (c.pushed) {
        EXPECT_NEAR(ball->getPositionY(), 20 + BALL_RADIUS, 2.0f) << "the ball rests on the slab";
    } else {
        EXPECT_LT(ball->getPositionY(), -100.0f) << "the ball fell through the slab";
    }
    EXPECT_EQ(slab->getPosition(), SLAB_POSITION) << "nothing pushes a non-dynamic body";
}

INSTANTIATE_TEST_SUITE_P(Physics, MaskTable, ::testing::ValuesIn(MASK_CASES),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST_F(PhysicsFixture, RejectedContactStopsPushingThatPair) {
    world->setGravity({0, -980});
    BodyMasks solid{1, 1, 1};
    Node* slab = addBox(SLAB_POSITION, SLAB_SIZE, solid, false);
    Node* ball = addCircle(BALL_START, BALL_RADIUS, solid);
    // The masks alone would report and push. Returning false from the callback cancels the push,
    // but the contact has been recorded by then.
    onContact = [](PhysicsContact&) { return false; };
    frames(60);

    EXPECT_EQ(contactsBetween(ball, slab), 1);
    EXPECT_LT(ball->getPositionY(), -100.0f) << "a rejected contact lets the ball through";
}

TEST_F(PhysicsFixture, MaskChangeWhileApartTakesEffect) {
    // A shot crosses the target twice; only the second crossing, after the mask change, reports.
    Node* target = addCircle({0, 0}, 10, {4, 0, 0}, false);
    // At 1200 units per second the shot moves 20 units a frame. The two touch while their centres
    // are within 15 units, a stretch 30 units long, so some frame must end inside it. Twenty
    // frames carry the shot 400 units, well past the target.
    Node* shot = addCircle({-100, 0}, 5, {2, 0, 4});
    shot->getPhysicsBody()->setGravityEnable(false);
    shot->getPhysicsBody()->setVelocity({1200, 0});
    frames(20);
    EXPECT_EQ(contactsBetween(shot, target), 0) << "target's contact-test mask lacks the shot";

    // 2 is the shot's category, so from here on both contact-test masks match.
    target->getPhysicsBody()->setContactTestBitmask(2);
    // Moving the node takes its body back to the start, while the velocity set earlier carries it
    // across again.
    shot->setPosition({-100, 0});
    frames(20);
    EXPECT_EQ(contactsBetween(shot, target), 1);
}
