// Bodies and nodes leaving the world, also from inside a contact callback.
#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Takes nodes, bodies, shapes and a whole world away at awkward moments and checks that nothing is
// reported for what is gone. Several tests do this from onContact, which runs while the world is
// still working through a step. They then compare the recorded contacts with the world's body
// count. SHOT and ENEMY have matching contact-test masks and empty collision masks, so a pair
// reports without being pushed apart. Bodies can therefore start overlapping and stay where they
// were placed.
constexpr BodyMasks SHOT{2, 0, 4};
constexpr BodyMasks ENEMY{4, 0, 2};

} // namespace

TEST_F(PhysicsFixture, NodeRemovedInsideTheCallbackGetsNoLaterContacts) {
    // One shot begins touching two enemies in the same step; the first contact removes the shot.
    Node* shot = addCircle({0, 0}, 10, SHOT);
    // Each enemy is 12 units from the shot, within the joint radius of 20, so both contacts begin
    // in the first step. The enemies are 24 apart and do not touch each other.
    Node* left = addCircle({-12, 0}, 10, ENEMY);
    Node* right = addCircle({12, 0}, 10, ENEMY);
    onContact = [&](PhysicsContact& contact) {
        // The order of the two shapes in a contact is not assumed, so both are compared with the
        // shot.
        for (PhysicsShape* shape : {contact.getShapeA(), contact.getShapeB()}) {
            Node* node = shape->getBody()->getNode();
            if (node == shot) node->removeFromParent();
        }
        return true;
    };
    frames(1);

    ASSERT_EQ(contacts.size(), 1u);
    // Either enemy may be handled first. What matters is that just one of the two contacts is
    // reported.
    EXPECT_EQ(contactsBetween(left, shot) + contactsBetween(right, shot), 1);
    EXPECT_EQ(world->getBodyCount(), 2);
    frames(5);
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsFixture, BothNodesRemovedInsideTheCallback) {
    addCircle({0, 0}, 10, SHOT);
    // Both enemies overlap the shot and also each other, but the contact-test mask of ENEMY holds
    // just the shot's category, so the two enemies do not report.
    addCircle({5, 0}, 10, ENEMY);
    addCircle({-5, 0}, 10, ENEMY);
    onContact = [](PhysicsContact& contact) {
        // Nodes stay valid for the whole call even after the first removal.
        Node* a = contact.getShapeA()->getBody()->getNode();
        Node* b = contact.getShapeB()->getBody()->getNode();
        a->removeFromParent();
        b->removeFromParent();
        EXPECT_EQ(a->getParent(), nullptr);
        EXPECT_EQ(b->getParent(), nullptr);
        return true;
    };
    frames(3);
    EXPECT_EQ(contacts.size(), 1u);
    // The first contact takes away the shot and one enemy. The remaining enemy has lost its
    // partner, so the second contact that was due in that step must not arrive.
    EXPECT_EQ(world->getBodyCount(), 1);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(PhysicsFixture, BodyRemovedFromWorldInsideTheCallbackKeepsItsNode) {
    Node* shot = addCircle({0, 0}, 10, SHOT);
    addCircle({15, 0}, 10, ENEMY);
    onContact = [&](PhysicsContact&) {
        // Takes out the body alone: the node stays in the layer and keeps its body, which the
        // check on getWorld() below still reaches through the node.
        shot->getPhysicsBody()->removeFromWorld();
        return true;
    };
    frames(1);
    EXPECT_EQ(contacts.size(), 1u);
    EXPECT_EQ(shot->getPhysicsBody()->getWorld(), nullptr);
    EXPECT_EQ(world->getBodyCount(), 1);

    shot->setPosition({300, 0}); // a body outside the world ignores its node
    frames(2);
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsFixture, RemoveAllShapesStopsContactsButNotMotion) {
    Node* shot = addCircle({-100, 0}, 5, SHOT);
    Node* enemy = addCircle({0, 0}, 10, ENEMY, false);
    shot->getPhysicsBody()->setVelocity({1200, 0});
    // Called after the velocity is set, to show that a body without a shape keeps its motion.
    shot->getPhysicsBody()->removeAllShapes();
    EXPECT_FALSE(shot->getPhysicsBody()->hasShape());
    EXPECT_EQ(shot->getPhysicsBody()->getShape(), nullptr);
    frames(20);

    EXPECT_EQ(contactsBetween(shot, enemy), 0);
    // From -100, a third of a second at 1200 units per second covers 400 units, straight through
    // the enemy at 0.
    EXPECT_NEAR(shot->getPositionX(), 300.0f, 0.1f) << "the body keeps moving";
}

TEST_F(PhysicsFixture, RemoveAllShapesWhileTouchingEndsTheContact) {
    // A second enemy arriving later still reports against a shaped shot, never against a shapeless one.
    Node* shot = addCircle({0, 0}, 10, SHOT, false);
    Node* first = addCircle({5, 0}, 10, ENEMY);
    frames(1);
    EXPECT_EQ(contactsBetween(shot, first), 1);

    shot->getPhysicsBody()->removeAllShapes();
    // Placed so that it would overlap the shot at once if the shot still had its shape.
    Node* second = addCircle({-5, 0}, 10, ENEMY);
    frames(3);
    EXPECT_EQ(contactsBetween(shot, second), 0);
    // Still 1: losing the shape ends the first contact without reporting it again.
    EXPECT_EQ(contactsBetween(shot, first), 1);
}

TEST_F(PhysicsFixture, ReplacedBodyLeavesTheWorld) {
    Node* node = addCircle({0, 0}, 10, SHOT);
    // Holds a reference, because replacing the body could otherwise destroy the old one before its
    // world pointer is checked.
    Ptr<PhysicsBody> old(node->getPhysicsBody());
    Ptr<PhysicsBody> fresh = PhysicsBody::createCircle(10);
    fresh->setCategoryBitmask(ENEMY.category);
    fresh->setContactTestBitmask(ENEMY.contactTest);
    fresh->setCollisionBitmask(0);
    // The node is already in the world, so the exchange takes effect at once: the old body leaves
    // and the new one joins, and the count stays at 1.
    node->setPhysicsBody(fresh);

    EXPECT_EQ(old->getWorld(), nullptr);
    EXPECT_EQ(fresh->getWorld(), world);
    EXPECT_EQ(world->getBodyCount(), 1);

    Node* other = addCircle({5, 0}, 10, SHOT);
    frames(1);
    // Two bodies with SHOT masks would not report, since 4 does not contain category 2. The
    // contact shows that the node now counts as an enemy.
    EXPECT_EQ(contactsBetween(node, other), 1) << "the new body's masks apply";
}

TEST_F(PhysicsFixture, WorldDiesBeforeItsBodies) {
    Ptr<PhysicsBody> kept;
    {
        // The inner scope destroys the scene together with its world, while `kept` keeps the body
        // alive beyond both.
        Ptr<Scene> other = Scene::createWithPhysics();
        Ptr<Node> node = Node::create();
        node->setPhysicsBody(PhysicsBody::createCircle(5));
        other->addChild(node);
        other->getPhysicsWorld()->addBody(node->getPhysicsBody());
        kept = Ptr<PhysicsBody>(node->getPhysicsBody());
        EXPECT_EQ(kept->getWorld(), other->getPhysicsWorld());
    }
    EXPECT_EQ(kept->getWorld(), nullptr);
    // Both calls must work on a body without a world. They would reach into freed memory if the
    // dying world had not cleared the body's pointer to it.
    kept->setVelocity({1, 0});
    kept->removeFromWorld();
}
