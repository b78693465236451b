// Objects stay alive while a callback that can reach them runs, and die cleanly afterwards. These
// tests are meant for the AddressSanitizer build: a use after free fails them there.

#include "engine/core/EngineTestSupport.h"

#include "engine/core/Scene.h"

using namespace engine;

namespace {

/// A node that counts its destruction and runs a hook from update().
class Mortal : public Node {
  public:
    static Ptr<Mortal> make(int* deaths) {
        Ptr<Mortal> node(new Mortal());
        node->deaths_ = deaths;
        return node;
    }
    void update(float) override {
        if (onUpdate) onUpdate(this);
    }
    std::function<void(Mortal*)> onUpdate;

  protected:
    ~Mortal() override { ++*deaths_; }

  private:
    int* deaths_ = nullptr;
};

class LifetimeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
    }
    /// A node held only by the scene.
    Mortal* addMortal() {
        Ptr<Mortal> node = Mortal::make(&deaths);
        scene->addChild(node);
        return node;
    }
    Ptr<Scene> scene;
    int deaths = 0;
};

} // namespace

TEST_F(LifetimeTest, TimerCallbackMayRemoveItsOwnNode) {
    Mortal* node = addMortal();
    int deathsSeenInside = -1;
    node->schedule(
        [&, node](float) {
            node->removeFromParent();
            node->setTag(3); // still alive: the scheduler holds it for the call
            deathsSeenInside = deaths;
        },
        0, "t");
    runFrames(2);
    EXPECT_EQ(deathsSeenInside, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(LifetimeTest, UpdateMayRemoveItsOwnNodeAndAnother) {
    Mortal* first = addMortal();
    Mortal* second = addMortal();
    int secondUpdates = 0;
    first->onUpdate = [second](Mortal* self) {
        second->removeFromParent();
        self->removeFromParent();
        self->setTag(1);
    };
    second->onUpdate = [&](Mortal*) { ++secondUpdates; };
    first->scheduleUpdateWithPriority(-1);
    second->scheduleUpdateWithPriority(1);
    runFrames(2);
    EXPECT_EQ(secondUpdates, 0);
    EXPECT_EQ(deaths, 2);
}

TEST_F(LifetimeTest, ANodeDroppedWithoutCleanupTakesItsTimersAndListenersAlong) {
    Mortal* node = addMortal();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "t");
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("e", [&](EventCustom&) { ++ticks; }), node);
    runFrames(1);
    node->removeFromParentAndCleanup(false); // the last hold goes: the node dies here
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(director().getEventDispatcher().getListenerCount(), 0u);
    runFrames(2);
    director().getEventDispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(ticks, 1);
}

TEST_F(LifetimeTest, ReplacingTheSceneFromACallbackFreesTheOldOneAfterTheFrame) {
    Mortal* node = addMortal();
    node->schedule(
        [&](float) {
            director().replaceScene(Scene::create());
            scene.reset(); // the Director still runs it until the frame ends
        },
        0, "t");
    runFrames(1);
    EXPECT_EQ(deaths, 1);
    runFrames(1);
}
