/*
 * Checks that a physics body belongs to a world exactly while its node runs in a scene that has
 * one. Bodies are attached, swapped and dropped on nodes that enter and leave the scene, and the
 * world's body count and the body's back pointers are read after each step.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class NodePhysicsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::createWithPhysics();
        director().runWithScene(scene);
        // A plain pointer taken from the scene, which `scene` keeps alive for the whole test.
        world = scene->getPhysicsWorld();
    }
    Ptr<Scene> scene;
    PhysicsWorld* world = nullptr;
};

} // namespace

TEST_F(NodePhysicsTest, BodyJoinsTheWorldWhileItsNodeRunsInThePhysicsScene) {
    ASSERT_TRUE(world);
    Ptr<Node> parent = Node::create();
    Ptr<Node> node = Node::create();
    // The body sits on the child, so adding and removing the parent must carry through the tree.
    parent->addChild(node);
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(10);
    node->setPhysicsBody(body);
    EXPECT_EQ(body->getNode(), node.get());
    EXPECT_EQ(body->getWorld(), nullptr); // not in a scene yet

    scene->addChild(parent);
    EXPECT_EQ(body->getWorld(), world);
    EXPECT_EQ(world->getBodyCount(), 1);

    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(world->getBodyCount(), 0);
    scene->addChild(parent);
    EXPECT_EQ(world->getBodyCount(), 1);

    // Replacing the body on a running node swaps it in the world at once.
    Ptr<PhysicsBody> box = PhysicsBody::createBox({4, 4});
    // The old body must lose both its node and its world, so the count stays at 1 rather than
    // reaching 2.
    node->setPhysicsBody(box);
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(box->getWorld(), world);
    EXPECT_EQ(world->getBodyCount(), 1);

    node->setPhysicsBody(nullptr);
    EXPECT_EQ(world->getBodyCount(), 0);
}

TEST_F(NodePhysicsTest, ScenesWithoutPhysicsKeepBodiesOutOfAnyWorld) {
    Ptr<Scene> plain = Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    director().replaceScene(plain);
    // The replacement takes effect with a frame, so the node below joins a scene that is already
    // running.
    runFrames(1);
    Ptr<Node> node = Node::create();
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(5);
    node->setPhysicsBody(body);
    plain->addChild(node);
    EXPECT_EQ(body->getWorld(), nullptr);
    runFrames(2);
    EXPECT_EQ(world->getBodyCount(), 0);
}

// The body outlives its node here, so its back pointer must become null instead of dangling.
TEST_F(NodePhysicsTest, ANodeDyingWithItsBodyLeavesTheWorld) {
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(10);
    {
        Ptr<Node> node = Node::create();
        node->setPhysicsBody(body);
        scene->addChild(node);
        EXPECT_EQ(world->getBodyCount(), 1);
        node->removeFromParent();
    }
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(world->getBodyCount(), 0);
    runFrames(2);
}
