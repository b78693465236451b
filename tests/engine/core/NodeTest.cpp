/*
 * Checks the node tree: geometry, child order, inherited opacity and colour, entering and leaving
 * a running scene, and timers that depend on being in one. Geometry and ordering tests build bare
 * trees and query them directly, and drawing tests visit such a tree with a default DrawContext.
 * Lifecycle and timer tests first run a Scene through the Director, then change the tree and, for
 * timers, advance it with runFrames. A recording node writes its calls to a string log that is
 * compared whole, so a missing, extra or misplaced call fails the test.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

/// A node that records its lifecycle calls and what it is drawn with.
class Probe : public Node {
  public:
    // With no log the probe records nothing and only keeps its last drawn values. It holds a bare
    // pointer to the vector, so the vector must outlive every call the probe can still receive.
    static Ptr<Probe> make(const std::string& name, std::vector<std::string>* log = nullptr) {
        Ptr<Probe> probe(new Probe());
        probe->setName(name);
        probe->log_ = log;
        return probe;
    }
    void onEnter() override {
        Node::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        record("finish");
    }
    // Recording after the base call puts descendants first on the way out as well: removing a
    // subtree logs the grandchild's exit before that of the node above it.
    void onExit() override {
        Node::onExit();
        record("exit");
    }
    // The context arrives with opacity and colour already resolved for this node, so tests can
    // compare what drawing receives with what getDisplayedOpacity and getDisplayedColor report.
    void draw(const DrawContext& context) override {
        lastOpacity = context.opacity;
        lastColor = context.color;
        record("draw");
    }
    // Zero here and black below match no expected result, so a visit that never reaches this node
    // cannot pass by accident.
    uint8_t lastOpacity = 0;
    Color3B lastColor{0, 0, 0};

  private:
    void record(const char* what) {
        if (log_) log_->push_back(getName() + ":" + what);
    }
    std::vector<std::string>* log_ = nullptr;
};

// Uses a tolerance because rotated and scaled corners can carry floating-point rounding that exact
// equality would reject.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// Keeps the order of getChildren, so comparing the result checks the sorting and not just which
// children are present.
std::vector<std::string> namesOf(Node& parent) {
    std::vector<std::string> names;
    for (const Ptr<Node>& child : parent.getChildren()) names.push_back(child->getName());
    return names;
}

class NodeTest : public EngineTest {
  protected:
    std::vector<std::string> log; ///< outlives the probes, which log until TearDown resets the Director
};

} // namespace

struct BoundingBoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndClockwiseRotation) {
    // A 100×50 node at (200, 100).
    constexpr float h = 70.710678f; // half-diagonal of a 100×100 square
    // Each expected box encloses the transformed corners. With anchor (1, 1) and scale (0.5, 2)
    // the node spans 50 by 100 to the left of and below (200, 100), so its origin is (150, 0).
    // With a centred anchor at 90 degrees the sides swap, giving (200 - 25, 100 - 50). A negative
    // scale mirrors the node but must still give a positive width.
    const BoundingBoxCase cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {"bottom-left anchor, scale 2", {0, 0}, 2, 2, 0, {200, 100, 200, 100}},
        {"top-right anchor, scale (0.5, 2)", {1, 1}, 0.5f, 2, 0, {150, 0, 50, 100}},
        {"centre anchor, 90 degrees", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        // Clockwise: the node's +x axis turns to -y, so the box hangs below the position.
        {"bottom-left anchor, 90 degrees clockwise", {0, 0}, 1, 1, 90, {200, 0, 50, 100}},
        {"bottom-left anchor, -90 degrees", {0, 0}, 1, 1, -90, {150, 100, 50, 100}},
        {"flipped by negative scale", {0.5f, 0.5f}, -1, 1, 0, {150, 75, 100, 50}},
        {"square at 45 degrees", {0.5f, 0.5f}, 1, 2, 45, {200 - h, 100 - h, 2 * h, 2 * h}},
    };
    for (const BoundingBoxCase& c : cases) {
        // Names the case in a failure message, since the cases all fail at the same line.
        SCOPED_TRACE(c.name);
        Ptr<Node> node = Node::create();
        node->setContentSize({100, 50});
        node->setPosition(200, 100);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, WorldTransformComposesAncestorsAndInverts) {
    Ptr<Node> root = Node::create();
    Ptr<Node> parent = Node::create();
    Ptr<Node> child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    child->setPosition(10, 0);

    // The child's origin takes the parent's scale and rotation first and its position last: (0,
    // -20) + (100, 100) = (100, 80). Adding the position before scaling or turning would land
    // elsewhere.
    Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 100, 1e-3f); // (10, 0) scaled to (20, 0), turned clockwise to (0, -20)
    EXPECT_NEAR(world.y, 80, 1e-3f);
    // Feeding the computed point back makes this a round trip, so the inverse has to undo scale,
    // rotation and both positions.
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
}

TEST_F(NodeTest, ChildrenSortByZOrderThenInsertion) {
    Ptr<Node> parent = Node::create();
    // Two pairs share a z-order, b and e at -1 and a and c at 3. Sorting by z alone would leave
    // each pair's order open, so insertion has to settle it.
    const std::pair<const char*, int> added[] = {{"a", 3}, {"b", -1}, {"c", 3}, {"d", 0}, {"e", -1}};
    for (auto [name, z] : added) {
        Ptr<Node> child = Node::create();
        child->setName(name);
        parent->addChild(child, z);
    }
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));

    // A changed z-order counts as a new arrival among its equals.
    parent->getChildren()[0]->setLocalZOrder(3);
    // b was added before c, yet it lands behind it after moving from -1 to 3.
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"e", "d", "a", "c", "b"}));
    // Index 2 is now a, already at 3. Treating this call as a change would move it behind b.
    parent->getChildren()[2]->setLocalZOrder(3); // unchanged: keeps its place
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"e", "d", "a", "c", "b"}));
}

TEST_F(NodeTest, VisitDrawsBehindChildrenFirstAndSkipsInvisibleSubtrees) {
    // A local log is enough here and hides the fixture's member: no probe joins a running scene,
    // and the vector is declared before the probes, so it is destroyed after them.
    std::vector<std::string> log;
    Ptr<Probe> parent = Probe::make("parent", &log);
    Ptr<Probe> front = Probe::make("front", &log);
    Ptr<Probe> back = Probe::make("back", &log);
    Ptr<Probe> hidden = Probe::make("hidden", &log);
    Ptr<Probe> hiddenChild = Probe::make("hiddenChild", &log);
    parent->addChild(front, 1);
    parent->addChild(back, -1);
    parent->addChild(hidden, 0);
    hidden->addChild(hiddenChild);
    hidden->setVisible(false);

    // Negative z-order draws before the node itself. hiddenChild is not hidden on its own account,
    // so its absence from the log shows that an invisible node cuts off its whole subtree.
    parent->visit(DrawContext{});
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "parent:draw", "front:draw"}));
}

struct CascadeCase {
    const char* name;
    bool parentCascades;
    bool middleCascades;
    uint8_t expectedLeaf;
};

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughCascadingParents) {
    // The flag governs what a node hands to its children. With 128 everywhere, a cascading middle
    // gives the leaf 128 * 128 / 255, about 64, and a cascading top as well brings it to about 32.
    // If only the top cascades, the chain breaks at middle and the leaf keeps 128.
    const CascadeCase cases[] = {
        {"no cascading", false, false, 128},
        {"only the top cascades", true, false, 128},
        {"only the middle cascades", false, true, 64},
        {"both cascade", true, true, 32},
    };
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> top = Node::create();
        Ptr<Node> middle = Node::create();
        Ptr<Probe> leaf = Probe::make("leaf");
        top->addChild(middle);
        middle->addChild(leaf);
        // The cast is needed because a braced list must deduce one element type, and leaf.get() is
        // a Probe pointer.
        for (Node* n : {top.get(), middle.get(), static_cast<Node*>(leaf.get())}) n->setOpacity(128);
        // The flags change after the opacities are set, so switching a cascade on must show in
        // values that were assigned earlier.
        top->setCascadeOpacityEnabled(c.parentCascades);
        middle->setCascadeOpacityEnabled(c.middleCascades);

        // The tolerance of 1 allows for either rounding of the product; the drawn value below must
        // match the displayed one exactly.
        EXPECT_NEAR(leaf->getDisplayedOpacity(), c.expectedLeaf, 1);
        top->visit(DrawContext{});
        EXPECT_EQ(leaf->lastOpacity, leaf->getDisplayedOpacity());
    }
}

TEST_F(NodeTest, ColourCascadesWhenEnabled) {
    Ptr<Node> parent = Node::create();
    Ptr<Probe> child = Probe::make("child");
    parent->addChild(child);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    parent->setCascadeColorEnabled(true);
    // Channels multiply over 255: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 / 255 =
    // 128. No product leaves a fraction, so exact comparison works.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
    parent->visit(DrawContext{});
    EXPECT_EQ(child->lastColor, (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, LifecycleFollowsTheRunningScene) {
    Ptr<Scene> scene = Scene::create();
    Ptr<Probe> early = Probe::make("early", &log);
    scene->addChild(early);
    // Having a parent is not enough to be running; the scene itself has not been run yet.
    EXPECT_FALSE(early->isRunning());

    director().runWithScene(scene);
    EXPECT_TRUE(early->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"early:enter", "early:finish"}));

    log.clear();
    Ptr<Probe> late = Probe::make("late", &log);
    Ptr<Probe> grandchild = Probe::make("grandchild", &log);
    // Attached while late is still outside the scene, so nothing is logged until the whole subtree
    // joins below.
    late->addChild(grandchild);
    scene->addChild(late);
    // Each probe records after the base call, so a child's entry is logged before its parent's.
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild:enter", "late:enter", "grandchild:finish",
                                             "late:finish"}));

    log.clear();
    // The local Ptrs keep both probes alive after removal, so their state can still be checked.
    late->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild:exit", "late:exit"}));
    EXPECT_EQ(late->getParent(), nullptr);
}

TEST_F(NodeTest, TagsFindAndRemoveChildren) {
    Ptr<Node> parent = Node::create();
    Ptr<Node> a = Node::create();
    Ptr<Node> b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, 8);
    EXPECT_EQ(parent->getChildByTag(8), b.get());
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
}

TEST_F(NodeTest, CleanupOnRemovalStopsTimersAndDropsListeners) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Ptr<Node> parent = Node::create();
    Ptr<Node> child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);

    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    child->scheduleUpdate();
    auto listener = EventListenerCustom::create("ping", [](EventCustom&) {});
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, child);
    // Shows that the timer was live before the removal; without this the final count would prove
    // nothing.
    runFrames(1);
    EXPECT_EQ(ticks, 1);

    // Only the parent is removed, so cleanup has to reach down to the child, which owns the timer
    // and the listener.
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(director().getEventDispatcher().getListenerCount(), 0u);
    scene->addChild(parent); // re-entering does not revive them
    runFrames(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesTimersUntilReentry) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Ptr<Node> node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    runFrames(2);
    EXPECT_EQ(ticks, 2);

    // Passing false keeps the timer registered but paused, so frames outside the scene add nothing
    // and re-entry continues it.
    node->removeFromParentAndCleanup(false);
    runFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    runFrames(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(NodeTest, TimersOfANodeOutsideTheSceneWaitUntilItEnters) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Ptr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    runFrames(2);
    EXPECT_EQ(ticks, 0);
    // The frames spent outside are not made up: two more frames give 2 ticks, not 4.
    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, PauseAndResumeStopAndRestartTimers) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Ptr<Node> node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // The node stays in the running scene, so the explicit pause alone holds the timer back.
    node->pause();
    runFrames(2);
    EXPECT_EQ(ticks, 0);
    node->resume();
    runFrames(2);
    EXPECT_EQ(ticks, 2);
}
