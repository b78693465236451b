// Bodies move their nodes and nodes move their bodies: forces, gravity, velocity, actions, parents.
#include "PhysicsFixture.h"

#include "engine/core/ActionInterval.h"

using namespace engine;

namespace {

// Steps bodies through short runs and compares their nodes with positions worked out by hand.
// Motion flows both ways: a step moves the body and then its node, while an action or a position
// set on the node moves the body. Tests that call world->step() drive physics alone, whereas those
// with actions use frames() so that actions advance too. Sixty steps of FRAME make one second.
// This constant has empty collision and contact-test masks, so such a body moves undisturbed by
// others.
constexpr BodyMasks LONE{1, 0, 0};

struct ForceCase {
    const char* name;
    // Picks the shape, so that the same expectations are checked for circles and boxes.
    bool circle;
    float mass;
};

constexpr ForceCase FORCE_CASES[] = {
    {"light_circle", true, 1},
    {"enemy_circle", true, 100},
    {"heavy_box", false, 1000},
};

class PersistentForce : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

} // namespace

TEST_P(PersistentForce, KeepsAcceleratingUntilReset) {
    const ForceCase& c = GetParam();
    Node* node = c.circle ? addCircle({0, 0}, 20, LONE) : addBox({0, 0}, {40, 30}, LONE);
    PhysicsBody* body = node->getPhysicsBody();
    body->setMass(c.mass);
    const float acceleration = 120; // scene units per second squared
    // The force is scaled by the mass, so every case expects the same speeds: 120 / 60 = 2 units
    // per second after one step and 4 after two.
    body->applyForce({acceleration * c.mass, 0});

    world->step(FRAME);
    EXPECT_NEAR(body->getVelocity().x, acceleration * FRAME, 0.01f);
    world->step(FRAME);
    EXPECT_NEAR(body->getVelocity().x, 2 * acceleration * FRAME, 0.01f) << "the force persists";

    // Clearing the force ends the acceleration, not the motion: the speed stays at 4 through the
    // next two steps.
    body->resetForces();
    world->step(FRAME);
    world->step(FRAME);
    EXPECT_NEAR(body->getVelocity().x, 2 * acceleration * FRAME, 0.01f) << "no force after reset";
    EXPECT_GT(node->getPositionX(), 0.0f) << "the node follows its body";
}

INSTANTIATE_TEST_SUITE_P(Physics, PersistentForce, ::testing::ValuesIn(FORCE_CASES),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(PhysicsFixture, ForcesAddUp) {
    PhysicsBody* body = addCircle({0, 0}, 20, LONE)->getPhysicsBody();
    body->applyForce({3, 0});
    body->applyForce({1, -2});
    // Forces accumulate until they are reset, so a second call adds to the first: (3, 0) + (1, -2)
    // = (4, -2).
    EXPECT_EQ(body->getTotalForce(), Vec2(4, -2));
}

TEST_F(PhysicsFixture, GravityPullsOnlyBodiesWithGravityOn) {
    world->setGravity({0, -30});
    Node* falling = addCircle({0, 0}, 10, LONE);
    Node* floating = addCircle({100, 0}, 10, LONE);
    floating->getPhysicsBody()->setGravityEnable(false);
    for (int i = 0; i < 60; ++i) world->step(FRAME);

    EXPECT_NEAR(falling->getPhysicsBody()->getVelocity().y, -30.0f, 0.01f);
    // Half of 30 times one second squared is 15. Adding the motion up in 60 steps can miss that by
    // about 0.25, hence the wider tolerance than for the velocity.
    EXPECT_NEAR(falling->getPositionY(), -15.0f, 0.5f);
    EXPECT_EQ(floating->getPhysicsBody()->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(floating->getPosition(), Vec2(100, 0));
}

TEST_F(PhysicsFixture, VelocityIsInSceneUnitsAndLongFramesAreClamped) {
    Node* node = addCircle({0, 0}, 10, LONE);
    node->getPhysicsBody()->setVelocity({120, -60});
    for (int i = 0; i < 60; ++i) world->step(FRAME);
    EXPECT_NEAR(node->getPositionX(), 120.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), -60.0f, 0.01f);

    world->step(1.0f); // a stalled frame advances at most 1/30 s
    // 120 units per second for 1/30 s is 4 units, from 120 to 124. Without the limit the full
    // second would bring the node to 240.
    EXPECT_NEAR(node->getPositionX(), 124.0f, 0.01f);
}

TEST_F(PhysicsFixture, VelocitySetBeforeJoiningTheWorldIsKept) {
    Ptr<Node> node = Node::create();
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(5);
    // The body has no world yet, so the velocity must be stored and carried over when the node is
    // added to the layer. One step at 300 units per second then gives 300 / 60 = 5 units.
    body->setVelocity({0, 300});
    node->setPhysicsBody(body);
    layer->addChild(node);
    world->step(FRAME);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 0.01f);
}

TEST_F(PhysicsFixture, ActionDrivenDynamicBodyFollowsAndDrifts) {
    world->setGravity({0, -100});
    Node* node = addCircle({0, 0}, 10, LONE);
    node->runAction(MoveBy::create(1.0f, {300, 0}));
    frames(66); // the action ends within these frames, gravity pulls for 1.1 s

    EXPECT_NEAR(node->getPositionX(), 300.0f, 0.01f) << "the action moves the node and its body";
    // Half of 100 times 1.1 squared is 60.5 units of fall. The action changes x alone, so it must
    // add its movement to the node's position and not put y back to where it started.
    EXPECT_NEAR(node->getPositionY(), -0.5f * 100 * 1.1f * 1.1f, 2.0f)
        << "gravity drifts it at the same time";
}

TEST_F(PhysicsFixture, ActionDrivenNonDynamicBodyFollowsAndReports) {
    Node* target = addCircle({300, 0}, 10, {2, 0, 4});
    target->getPhysicsBody()->setGravityEnable(false);
    // The body is not dynamic, so the action is its sole source of motion. It must still be seen
    // by the contact test when it reaches the target.
    Node* mover = addBox({0, 0}, {20, 20}, {4, 0, 2}, false);
    mover->runAction(MoveBy::create(0.5f, {300, 0}));
    // The action takes 30 frames; the rest leave time for the contact to be found.
    frames(40);

    EXPECT_NEAR(mover->getPositionX(), 300.0f, 0.01f);
    EXPECT_EQ(contactsBetween(mover, target), 1);
    EXPECT_EQ(target->getPosition(), Vec2(300, 0)) << "a report-only pair does not push";
}

TEST_F(PhysicsFixture, ParentTransformConvertsBothWays) {
    // A parent moved and turned a quarter clockwise: its +x axis points down the screen.
    Ptr<Node> parent = Node::create();
    parent->setPosition({200, 100});
    parent->setRotation(90);
    layer->addChild(parent);
    Ptr<Node> node = Node::create();
    node->setPosition({10, 0});
    node->setPhysicsBody(PhysicsBody::createCircle(5));
    parent->addChild(node);
    // A quarter turn clockwise takes the local offset (10, 0) to (0, -10), so the node starts at
    // (200, 90) in the world.
    Vec2 start = parent->convertToWorldSpace(node->getPosition());
    EXPECT_NEAR(start.x, 200.0f, 0.01f);
    EXPECT_NEAR(start.y, 90.0f, 0.01f);

    node->getPhysicsBody()->setVelocity({60, 0}); // world units per second
    node->getPhysicsBody()->setAngularVelocity(45);
    for (int i = 0; i < 60; ++i) world->step(FRAME);

    Vec2 end = parent->convertToWorldSpace(node->getPosition());
    // The velocity counts in world axes: one second at 60 moves x from 200 to 260 and leaves y
    // alone. Read in the parent's axes, it would have moved the node down instead.
    EXPECT_NEAR(end.x, 260.0f, 0.05f);
    EXPECT_NEAR(end.y, 90.0f, 0.05f);
    EXPECT_NEAR(node->getRotation(), 45.0f, 0.05f) << "rotation is local to the parent";
}

TEST_F(PhysicsFixture, RotationDisabledKeepsTheNodeAngle) {
    Node* node = addCircle({0, 0}, 5, LONE);
    node->setRotation(30);
    node->getPhysicsBody()->setRotationEnable(false);
    // Half a second at 90 degrees per second would turn the node from 30 to 75 degrees if rotation
    // were not disabled.
    node->getPhysicsBody()->setAngularVelocity(90);
    for (int i = 0; i < 30; ++i) world->step(FRAME);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
}

TEST_F(PhysicsFixture, ShapeGrowsWithItsNodeScale) {
    // A growing shock wave: radius 10 at scale 1, then scaled up 25 times.
    Node* wave = addCircle({0, 0}, 10, {16, 0, 8}, false);
    // The centres are 150 apart, so a wave of radius 10 is far too small to touch a shot of radius
    // 5. At scale 25 its radius is 250, so it must sweep over the shot as it grows.
    Node* shot = addCircle({150, 0}, 5, {8, 0, 16});
    frames(2);
    EXPECT_EQ(contactsBetween(wave, shot), 0);

    wave->runAction(ScaleTo::create(0.5f, 25.0f));
    // The growth takes 30 frames, so the wave is at full size before the run ends.
    frames(40);
    EXPECT_EQ(contactsBetween(wave, shot), 1);
}

TEST_F(PhysicsFixture, ScaleSetBeforeTheBodyIsAlreadyInItsSize) {
    // Radii are measured on the scaled sprite, so the scale at attachment is not applied again.
    Ptr<Node> enemy = Node::create();
    enemy->setScale(2.5f);
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(10);
    body->setCategoryBitmask(4);
    body->setContactTestBitmask(2);
    body->setCollisionBitmask(0);
    // The order matters: the scale in force when the body is attached becomes the reference, and
    // the shape changes size with later scaling relative to it.
    enemy->setPhysicsBody(body);
    layer->addChild(enemy);
    // The radii add up to 15, less than the distance of 20. Applying the scale of 2.5 again would
    // make the enemy's radius 25 and cause a contact.
    Node* shot = addCircle({20, 0}, 5, {2, 0, 4});
    frames(2);
    EXPECT_EQ(contactsBetween(enemy, shot), 0);
}
