// ActionsManager presets run on real nodes in the headless host.
#include "common/ActionsManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/headless/HeadlessHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test one node in a running scene. The host is created before the scene and destroyed
// last, after the node and scene pointers are dropped and the Director is reset.
class ActionsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<engine::HeadlessHost>();
        scene = engine::Scene::create();
        node = engine::Node::create();
        scene->addChild(node);
        engine::Director::getInstance().runWithScene(scene);
        host->runFrames(1);
    }
    void TearDown() override {
        node = nullptr;
        scene = nullptr;
        engine::Director::getInstance().reset();
        host.reset();
    }
    void run(const engine::Ptr<engine::ActionInterval>& action, float seconds) {
        node->runAction(action);
        // The cast drops part frames, and two extra frames make up for that and for the start:
        // 0.14 s is 8.4 frames, cut to 8, so 10 are run.
        host->runFrames(uint64_t(seconds * 60.0f) + 2);
    }
    static ActionsManager& presets() { return ActionsManager::getInstance(); }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<engine::Node> node;
};

TEST_F(ActionsManagerTest, HudTapEndsInvisibleAtOnePointSixAndStays) {
    run(presets().getHudCircleTapAction(), 0.7f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getScale(), 1.6f, 1e-3);
    EXPECT_EQ(node->getParent(), scene.get());
}

TEST_F(ActionsManagerTest, FadesEndFullyOutOrIn) {
    // Each fade starts from the opacity the previous one left, so the expected value changes at
    // every step and a preset that did nothing would fail.
    run(presets().getFadeoutAction(0.5f), 0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    run(presets().getFadeinAction(0.3f), 0.3f);
    EXPECT_EQ(node->getOpacity(), 255);
    run(presets().getMenuFadeoutAction(), 0.14f);
    EXPECT_EQ(node->getOpacity(), 0);
    run(presets().getMenuFadeinAction(), 0.14f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getParent(), scene.get());
}

TEST_F(ActionsManagerTest, RemovingPresetsDetachTheirNode) {
    run(presets().getTutorialTextAction(), 3.4f);
    EXPECT_EQ(node->getParent(), nullptr);
    // The fixture's pointer keeps the detached node alive, and it needs a parent again for the
    // second removal to prove anything.
    scene->addChild(node);
    run(presets().getSnsBtnHideAndRemoveAction(), 0.9f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ActionsManagerTest, TutorialTextIsStillThereBeforeItsEnd) {
    // This runs 182 frames, against 206 in the removal test, so the detach must fall between the
    // two.
    run(presets().getTutorialTextAction(), 3.0f);
    EXPECT_EQ(node->getParent(), scene.get());
}

TEST_F(ActionsManagerTest, BonusPulseKeepsTheCallersScale) {
    node->setScale(2.0f);
    node->runAction(presets().getBonusItemAction(2.0f));
    // Both start outside the expected scales, so the first sample replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 120; ++i) {
        host->runFrames(1);
        low = std::min(low, node->getScale());
        high = std::max(high, node->getScale());
    }
    // The peak is 1.2 times the scale passed in, and the low bound shows that the pulse never
    // falls back towards scale 1.
    EXPECT_NEAR(high, 2.4f, 0.02f);
    EXPECT_GE(low, 1.999f);
}

TEST_F(ActionsManagerTest, HudBubbleCyclesBetweenItsTwoScales) {
    node->runAction(presets().getHudCircleBubbleAction());
    host->runFrames(40); // past the first shrink from scale 1
    // Sampling from the start would record scales near 1 and break the 0.95 maximum.
    float low = 10, high = 0;
    for (int i = 0; i < 120; ++i) {
        host->runFrames(1);
        low = std::min(low, node->getScale());
        high = std::max(high, node->getScale());
    }
    EXPECT_NEAR(high, 0.95f, 0.01f);
    EXPECT_NEAR(low, 0.84f, 0.01f);
}

} // namespace
