/*
 * Checks which listeners hear an event, in what order, and how long they and their nodes live.
 * Recorders made by the fixture append their names to one shared list, and a test compares that
 * list with the expected sequence after a dispatch. Tests that bind listeners to nodes first give
 * the Director a scene, because a node's place and state in the running tree decide when its
 * listener is called. Custom events carry the ordering, nesting and lifetime checks, while touch,
 * key and contact events have tests for their own handlers and for swallowing.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsContact.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so `heard` starts empty and no name leaks
// from one test into the next.
class EventDispatcherTest : public EngineTest {
  protected:
    EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    /// A custom-event listener that appends `name` to `heard`.
    Ptr<EventListenerCustom> recorder(const std::string& name, const std::string& event = "e") {
        // The name is captured by copy because the argument may be a temporary that is gone when
        // the event fires; the fixture is captured by pointer and outlives the test body.
        return EventListenerCustom::create(event, [this, name](EventCustom&) { heard.push_back(name); });
    }

    // No assertion reads the node's name; the strings in `heard` come from the recorders.
    Ptr<Node> child(Node* parent, const std::string& name, int z) {
        Ptr<Node> node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // Names in the order the callbacks ran, so one equality check covers both who was called and
    // when.
    std::vector<std::string> heard;
};

} // namespace

// Negative priorities come first in ascending order, then node listeners from front to back, then
// positive priorities ascending. Registration is shuffled so that insertion order cannot explain
// the result; it decides only between the two listeners that share priority 1.
TEST_F(EventDispatcherTest, NegativeFixedThenFrontMostNodeThenPositiveFixed) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    // Drawing order: behind (z -1), the scene, a, a1 (a's child), b (z 1).
    Ptr<Node> a = child(scene, "a", 0);
    Ptr<Node> a1 = child(a, "a1", 0);
    Ptr<Node> b = child(scene, "b", 1);
    Ptr<Node> behind = child(scene, "behind", -1);

    dispatcher().addEventListenerWithFixedPriority(recorder("+3"), 3);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("a"), a);
    dispatcher().addEventListenerWithFixedPriority(recorder("-1"), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("behind"), behind);
    dispatcher().addEventListenerWithFixedPriority(recorder("+1 first"), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("scene"), scene);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("b"), b);
    dispatcher().addEventListenerWithFixedPriority(recorder("-5"), -5);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("a1"), a1);
    dispatcher().addEventListenerWithFixedPriority(recorder("+1 second"), 1);

    // Node listeners hear in reverse drawing order: drawn as behind, scene, a, a1, b, they are
    // called as b, a1, a, scene, behind.
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"-5", "-1", "b", "a1", "a", "scene", "behind", "+1 first",
                                               "+1 second", "+3"}));

    // Raising a's z-order brings it (and a1) in front of b.
    heard.clear();
    a->setLocalZOrder(2);
    // Nothing is registered again after the z-order change, so the dispatcher has to pick up the
    // new order by itself.
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"-5", "-1", "a1", "a", "b", "scene", "behind", "+1 first",
                                               "+1 second", "+3"}));
}

// A node's listener is called only while the node is running and not paused, and a disabled
// listener is passed over. All of them stay registered, so resuming or attaching the node is
// enough to be heard again.
TEST_F(EventDispatcherTest, ListenersOfStoppedOrPausedNodesAreSkipped) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Ptr<Node> inScene = child(scene, "in", 0);
    Ptr<Node> detached = Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("in"), inScene);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("detached"), detached);
    auto disabled = recorder("disabled");
    // Stays disabled to the end, so each later check also shows that it keeps silent.
    disabled->setEnabled(false);
    dispatcher().addEventListenerWithFixedPriority(disabled, 1);

    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"in"}));

    heard.clear();
    inScene->pause();
    dispatcher().dispatchCustomEvent("e");
    EXPECT_TRUE(heard.empty());

    inScene->resume();
    scene->addChild(detached);
    dispatcher().dispatchCustomEvent("e");
    // The two are "in" and "detached", which began to run when it joined the running scene; the
    // disabled listener would have made it three.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EventDispatcherTest, AddedDuringDispatchHearTheNextEventRemovedHearNothingMore) {
    Ptr<EventListenerCustom> added;
    Ptr<EventListenerCustom> victim = recorder("victim");
    auto first = EventListenerCustom::create("e", [&](EventCustom&) {
        heard.push_back("first");
        // Null only during the first event, so the second dispatch does not register another
        // listener.
        if (!added) {
            added = recorder("added");
            // Priority -10 sorts ahead of the listener now running at 1, yet the dispatch in
            // progress must not call it.
            dispatcher().addEventListenerWithFixedPriority(added, -10);
        }
        // The victim at priority 2 would be next, so its removal has to count at once. The second
        // event repeats this call on a listener that is no longer registered, which must do no
        // harm.
        dispatcher().removeEventListener(victim);
    });
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(victim, 2);

    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(victim->isRegistered());

    heard.clear();
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"added", "first"}));
}

TEST_F(EventDispatcherTest, CustomEventsCarryDataStopAndNest) {
    std::vector<intptr_t> data;
    dispatcher().addCustomEventListener("outer", [&](EventCustom& e) {
        data.push_back(e.data);
        dispatcher().dispatchCustomEvent("inner", e.data + 1);
        // Runs after the inner dispatch has returned: the order 41, 42, -41 shows that nested
        // events are delivered immediately and leave the outer event's data untouched.
        data.push_back(-e.data);
    });
    dispatcher().addCustomEventListener("inner", [&](EventCustom& e) { data.push_back(e.data); });
    // Never dispatched; a 999 in the data would mean that event names were mixed up.
    dispatcher().addCustomEventListener("other", [&](EventCustom&) { data.push_back(999); });
    dispatcher().dispatchCustomEvent("outer", 41);
    EXPECT_EQ(data, (std::vector<intptr_t>{41, 42, -41}));

    auto stopper = EventListenerCustom::create("s", [&](EventCustom& e) {
        heard.push_back("stopper");
        e.stopped = true;
    });
    dispatcher().addEventListenerWithFixedPriority(stopper, -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("later", "s"), 1);
    dispatcher().dispatchCustomEvent("s");
    EXPECT_EQ(heard, (std::vector<std::string>{"stopper"}));

    dispatcher().removeCustomEventListeners("outer");
    data.clear();
    // Had the outer listener survived, the data would be 1, 2, -1. The inner listener is still
    // registered but is reached only through the outer one.
    dispatcher().dispatchCustomEvent("outer", 1);
    EXPECT_TRUE(data.empty());
}

// Each phase goes to its own handler, and a phase whose handler is unset passes without a call.
TEST_F(EventDispatcherTest, TouchPhasesKeysAndContactsReachTheirHandlers) {
    auto touch = EventListenerTouchAllAtOnce::create();
    touch->onTouchesBegan = [&](const TouchList& t) { heard.push_back("began " + std::to_string(t.size())); };
    touch->onTouchesEnded = [&](const TouchList&) { heard.push_back("ended"); };
    dispatcher().addEventListenerWithFixedPriority(touch, 1);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode code) { heard.push_back("released " + std::to_string(int(code))); };
    dispatcher().addEventListenerWithFixedPriority(keys, 1);

    Ptr<Touch> finger = Touch::create(0, {1, 2}, {1, 2});
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_BEGAN, {finger.get()});
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_MOVED, {finger.get()}); // no handler set
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_ENDED, {finger.get()});
    // Not one of the phases dispatched above, and it must reach no handler.
    dispatcher().dispatchTouches(99, {finger.get()});
    dispatcher().dispatchKey(KeyCode::Back, true); // no handler set
    dispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"began 1", "ended", "released 6"}));

    int calls = 0;
    // The rejecting listener sits in the middle, so the result shows that one false outweighs a
    // true before it and a true after it.
    for (bool answer : {true, false, true}) {
        auto contact = EventListenerPhysicsContact::create();
        contact->onContactBegin = [&calls, answer](PhysicsContact&) {
            ++calls;
            return answer;
        };
        dispatcher().addEventListenerWithFixedPriority(contact, 1);
    }
    // Null arguments are enough because the handlers never look at the contact.
    PhysicsContact contact(nullptr, nullptr);
    EXPECT_FALSE(dispatcher().dispatchContactBegin(contact));
    EXPECT_EQ(calls, 3); // a rejection does not hide the contact from later listeners
}

// The callback drops the last outside hold on its own node and listener. The dispatcher must keep
// both until the callback returns, otherwise reading the tag would touch freed memory.
TEST_F(EventDispatcherTest, ListenerAndNodeStayAliveWhileTheirCallbackRemovesThem) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    Node* raw = nullptr;
    {
        // The local pointer ends with this block, which leaves the scene as the node's only
        // holder.
        Ptr<Node> node = Node::create();
        raw = node;
        scene->addChild(node);
    }
    int tagAfterRemoval = 0;
    auto listener = EventListenerCustom::create("e", [&](EventCustom&) {
        raw->removeFromParent(); // drops the scene's hold and the listener's registration
        tagAfterRemoval = raw->getTag();
    });
    raw->setTag(5);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, raw);
    EventListenerCustom* listenerRaw = listener;
    listener.reset(); // the dispatcher holds the only reference now
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(tagAfterRemoval, 5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    (void)listenerRaw;
}

// A refused registration leaves the listener as it was: priority 0 does not register it, and a
// second add neither duplicates it nor changes its priority from 2 to 3.
TEST_F(EventDispatcherTest, RegistrationRulesAreEnforced) {
    auto listener = recorder("x");
    dispatcher().addEventListenerWithFixedPriority(listener, 0); // reserved
    EXPECT_FALSE(listener->isRegistered());
    dispatcher().addEventListenerWithFixedPriority(listener, 2);
    dispatcher().addEventListenerWithFixedPriority(listener, 3); // already registered
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_EQ(listener->getFixedPriority(), 2);
    dispatcher().removeAllEventListeners();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, SwallowingTouchAndKeyListenersHideTheEventFromLaterOnes) {
    // Registers a touch and a key listener under one name and returns both, so that the caller can
    // change or remove them later.
    auto record = [this](const std::string& name, int priority, bool swallow) {
        auto touch = EventListenerTouchAllAtOnce::create();
        touch->onTouchesEnded = [this, name](const TouchList&) { heard.push_back(name + " touch"); };
        touch->setSwallowEvents(swallow);
        dispatcher().addEventListenerWithFixedPriority(touch, priority);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this, name](KeyCode) { heard.push_back(name + " key"); };
        keys->setSwallowEvents(swallow);
        dispatcher().addEventListenerWithFixedPriority(keys, priority);
        return std::make_pair(touch, keys);
    };
    record("scene", 1, false);
    // Priority -10 puts the overlay ahead of the scene's listeners at 1, which is what lets it
    // hide events from them.
    auto overlay = record("overlay", -10, true);
    // First in line at -20, but without swallowing it lets the touch pass on to the overlay.
    auto silent = EventListenerTouchAllAtOnce::create(); // no handlers at all
    dispatcher().addEventListenerWithFixedPriority(silent, -20);
    dispatcher().addCustomEventListener("e", [this](EventCustom&) { heard.push_back("custom"); });

    Ptr<Touch> finger = Touch::create(0, {1, 2}, {1, 2});
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_ENDED, {finger.get()});
    dispatcher().dispatchKey(KeyCode::Back, false);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay touch", "overlay key", "custom"}));

    // A swallowing listener without a handler for the phase still claims it.
    heard.clear();
    silent->setSwallowEvents(true);
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_ENDED, {finger.get()});
    EXPECT_TRUE(heard.empty());

    // Once the overlay's listeners leave, the scene hears again.
    dispatcher().removeEventListener(silent);
    dispatcher().removeEventListener(overlay.first);
    dispatcher().removeEventListener(overlay.second);
    dispatcher().dispatchTouches(EventDispatcher::TOUCH_ENDED, {finger.get()});
    dispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"scene touch", "scene key"}));
}
