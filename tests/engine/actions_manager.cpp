// The action manager: tags and counts, removal with clean-up, and call-backs that stop actions,
// start new ones or remove nodes while the manager is stepping.

#include "ActionFixture.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/ActionManager.h"

#include <vector>

using namespace engine;
using qftest::kFrame;

namespace {

using ActionManagerTest = qftest::ActionFixture;

// Returns the action it was given, so that a tagged action can be created within the runAction
// call.
Ptr<Action> tagged(Ptr<Action> action, int tag) {
    action->setTag(tag);
    return action;
}

TEST_F(ActionManagerTest, TagsFindStopAndCount) {
    Action* first = node->runAction(tagged(MoveBy::create(1, {1, 0}), 110));
    Action* second = node->runAction(tagged(MoveBy::create(1, {0, 1}), 110));
    Action* other = node->runAction(tagged(RotateBy::create(1, 10), 7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(110), first);
    EXPECT_EQ(node->getActionByTag(7), other);
    EXPECT_EQ(node->getActionByTag(5), nullptr);

    // Stops one match, the first one added, so the lookup then finds the second.
    node->stopActionByTag(110);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(110), second);

    node->runAction(tagged(MoveBy::create(1, {0, 1}), 110));
    // Two of the three running actions carry the tag by now, and both must go; the one with tag 7
    // stays.
    node->stopAllActionsByTag(110);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(110), nullptr);
    EXPECT_EQ(node->getActionByTag(7), other);

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Asks the manager for its count over all targets, which would also show an entry that the
    // node's own count no longer sees.
    EXPECT_EQ(Director::getInstance().getActionManager().getRunningActionCount(), 0u);
}

TEST_F(ActionManagerTest, FinishedActionsLeaveTheCountAndTheTagLookup) {
    node->runAction(tagged(DelayTime::create(0.5f), 3));
    node->runAction(tagged(DelayTime::create(1.0f), 4));
    // The starting frame and 30 steps: exactly 0.5 s, so the first delay has just ended and the
    // second is half done.
    frames(31);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_NE(node->getActionByTag(4), nullptr);
}

TEST_F(ActionManagerTest, StoppedActionDoesNotAdvanceAndStopsItsParts) {
    // The test keeps its own reference so that the action can still be examined after the manager
    // has dropped it.
    Ptr<Action> move = Sequence::create({MoveBy::create(1, {60, 0}), MoveBy::create(1, {0, 60})});
    node->runAction(move);
    frames(31);
    node->stopAction(move);
    frames(100);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    // Exactly zero, as the second move never started; 100 more frames would have been enough to
    // finish both.
    EXPECT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(move->getTarget(), nullptr);
}

TEST_F(ActionManagerTest, RemoveSelfWithCleanupStopsEverythingOnTheNode) {
    int ticks = 0;
    Ptr<Node> child = Node::create();
    node->addChild(child);
    node->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // Removes the node from within one of its own actions, at frame 31, while the endless
    // rotation, the timer and the child's action are still active.
    node->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create()}));
    frames(31);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u) << "clean-up reaches the children";
    // Taken after the removal instead of assuming a number, as the timer may tick before or after
    // the actions in the removing frame.
    int ticksAtRemoval = ticks;
    frames(10);
    EXPECT_EQ(ticks, ticksAtRemoval);
    // The scene, the timer and the running actions must all have given up their references; one
    // left behind would keep the node alive.
    EXPECT_EQ(node->getReferenceCount(), 1) << "only the test still holds the node";
}

TEST_F(ActionManagerTest, RemoveSelfWithoutCleanupKeepsTheActions) {
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    node->runAction(RemoveSelf::create(false));
    frames(2);
    EXPECT_EQ(node->getParent(), nullptr);
    // The removal itself is instant and has ended, so the one left is the rotation. It still
    // counts as running although the node is paused.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    float rotation = node->getRotation();
    frames(10);
    EXPECT_EQ(node->getRotation(), rotation) << "a node out of the scene is paused";
}

// The test keeps no reference: the node's last owner is its parent, so removing it inside its own
// call-back would free it mid-step without the manager's hold. Run under ASan.
TEST_F(ActionManagerTest, CallFuncRemovingItsOwnNodeIsSafe) {
    // A plain pointer, as a Ptr would keep the node alive and defeat the test. It must not be used
    // once the call-back has run.
    Node* raw = nullptr;
    int after = 0;
    {
        Ptr<Node> doomed = Node::create();
        raw = doomed;
        scene->addChild(doomed);
    }
    raw->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    // The endless move was added before this sequence and another move follows it, so the removal
    // happens with actions of the same node on both sides of the one being stepped.
    raw->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([raw] { raw->removeFromParent(); }),
                          CallFunc::create([&after] { ++after; }), MoveBy::create(1, {0, 10})}));
    raw->runAction(MoveBy::create(1, {0, 10}));
    frames(20);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the fixture's node is left";
    // The second call-back takes no time and would otherwise run in the same step as the removal,
    // so the sequence must notice the stop between two parts.
    EXPECT_EQ(after, 0) << "the rest of the sequence was stopped with the node";
    EXPECT_EQ(Director::getInstance().getActionManager().getRunningActionCount(), 0u);
}

TEST_F(ActionManagerTest, CallFuncRemovingAnotherSteppedNodeIsSafe) {
    Node* victim = nullptr;
    {
        // The inner block ends the test's hold, so the scene is the victim's owner when the
        // call-back removes it.
        Ptr<Node> n = Node::create();
        victim = n;
        scene->addChild(n);
    }
    Ptr<Node> killer = Node::create();
    scene->addChild(killer);
    // The killer is stepped before the victim in the same frame: the victim's entry must be skipped.
    killer->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([victim] { victim->removeFromParent(); })}));
    victim->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    // A second removal, at 0.2 s and so well within the 20 frames, in which a node that the test
    // still holds removes itself.
    node->runAction(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([this] { node->removeFromParent(); })}));
    frames(20);
    // Of the three nodes the killer alone stays: the victim went at 0.1 s and the fixture's node
    // at 0.2 s.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(Director::getInstance().getActionManager().getRunningActionCount(), 0u);
}

TEST_F(ActionManagerTest, CallFuncStoppingItsOwnActionEndsIt) {
    int calls = 0;
    Action* self = nullptr;
    // The call-back reads self by reference. That works because runAction does not run it at once:
    // self is assigned before the first frame calls it.
    self = node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] {
        ++calls;
        node->stopAction(self);
    })})));
    node->runAction(
        Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), MoveBy::create(1, {5, 0})}));
    frames(10);
    // The repeated sequence takes no time, so the repeat could go round again within the same
    // step; after the stop it must not.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Stopping everything from the first part must also keep the rest of that same sequence from
    // moving the node.
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ActionManagerTest, ActionStartedFromACallFuncWaitsForTheNextFrame) {
    std::vector<int> chained;
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                          chained.push_back(frameNo);
                                          node->runAction(Sequence::create(
                                              {CallFunc::create([&] { chained.push_back(frameNo); })}));
                                      })}));
    frames(40);
    // 0.5 s is over at frame 31, the starting frame plus 30. The new action has no duration, yet
    // it first runs in frame 32: a step does not visit actions added during it.
    EXPECT_EQ(chained, (std::vector<int>{31, 32}));
}

TEST_F(ActionManagerTest, ResetStopsEveryActionAndReleasesTheNodes) {
    Ptr<Node> held = Node::create();
    scene->addChild(held);
    held->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    node->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    frames(3);
    Director::getInstance().getActionManager().removeAllActions();
    EXPECT_EQ(Director::getInstance().getActionManager().getRunningActionCount(), 0u);
    // Removing the node from the scene drops that reference, so the 1 left is the test's own and
    // shows that the manager kept none.
    held->removeFromParent();
    EXPECT_EQ(held->getReferenceCount(), 1);
}

// The manager on its own, with a node that is never in a scene.
TEST(ActionManagerAlone, StepsOnlyActionsAddedBeforeTheUpdate) {
    ActionManager manager;
    Ptr<Node> target = Node::create();
    manager.addAction(MoveBy::create(1, {60, 0}), target, false);
    // The first update after adding starts the action without advancing it; the second moves it by
    // 60 / 60 = 1.
    manager.update(kFrame);
    EXPECT_EQ(target->getPositionX(), 0.0f);
    manager.update(kFrame);
    EXPECT_NEAR(target->getPositionX(), 1.0f, 1e-4f);
    manager.pauseTarget(target);
    manager.update(kFrame);
    EXPECT_NEAR(target->getPositionX(), 1.0f, 1e-4f);
    manager.resumeTarget(target);
    // One step was done before the pause, so 59 more complete the second. Had the paused update
    // counted as time, the action would have ended one step early.
    for (int i = 0; i < 59; ++i) manager.update(kFrame);
    EXPECT_FLOAT_EQ(target->getPositionX(), 60.0f);
    EXPECT_EQ(manager.getRunningActionCount(), 0u);
    EXPECT_EQ(target->getReferenceCount(), 1) << "the manager lets go of a target without actions";
}

TEST(ActionManagerAlone, StoppingOneActionKeepsTheOthersWaiting) {
    ActionManager manager;
    Ptr<Node> target = Node::create();
    Ptr<Action> a = MoveBy::create(1, {60, 0});
    manager.addAction(a, target, false);
    manager.addAction(MoveBy::create(1, {0, 60}), target, false);
    // Removed before the first update. The other action must still count as new, or the update
    // below would move it by 1 instead of just starting it.
    manager.removeAction(a);
    manager.update(kFrame);
    EXPECT_EQ(target->getPositionY(), 0.0f) << "an action added since the last update is still fresh";
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 1u);
}

} // namespace
