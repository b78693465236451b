#pragma once
// A running scene with one node, stepped frame by frame through the Director at 60 fps.

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace qftest {

inline constexpr float kFrame = 1.0f / 60.0f;

class ActionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        node.reset();
        scene.reset();
        engine::Director::getInstance().reset();
    }

    /// Runs one frame; `frameNo` counts frames run so far (the frame now running during the call).
    void frame(float dt = kFrame) {
        ++frameNo;
        engine::Director::getInstance().mainLoop(dt);
    }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    /// The frame an action started now waits, then `seconds` worth of frames.
    void runFor(float seconds) { frames(1 + int(std::lround(seconds * 60.0f))); }
    /// Frames until the node has no running action (at most `limit`); returns the frame number.
    int runUntilIdle(engine::Node* target, int limit, float dt = kFrame) {
        for (int i = 0; i < limit && target->getNumberOfRunningActions() > 0; ++i) frame(dt);
        return frameNo;
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<engine::Node> node;
    int frameNo = 0;
};

} // namespace qftest
