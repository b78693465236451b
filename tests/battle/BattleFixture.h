#pragma once
// A real battle, headless: the game's atlases and pictures, a fresh settings store, null audio, a
// recording platform bridge, seeded randomness and a menu exit that records where the run went.

#include "battle/GameScene.h"
#include "battle/MenuExit.h"
#include "battle/StartRun.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "platform/RecordingPlatformBridge.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"
#include "support/GameWorldFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class BattleFixture : public GameWorldFixture {
  protected:
    void SetUp() override {
        // Leaving a run records where it went instead of opening a menu.
        MenuExit::setFactory([this](_planetid planet) {
            menuPlanets.push_back(planet);
            return engine::Scene::create();
        });
        startWorld(20261223);
        engine::Director::getInstance().setDesignResolutionSize(1100, 1156);
    }

    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        stopWorld();
    }

    /// The run starts as the menu starts it; then the battle scene runs.
    void startBattle(_planetid planet, _playershiptype ship = SHIP_K123) {
        // startWorld reset the process-wide state, so a tap left by an earlier test cannot pair into a warp.
        scene = startRun(planet, ship);
        ASSERT_NE(Player::getInstance(), nullptr);
        ASSERT_TRUE(scene);
        layer = engine::Ptr<GameScene>(GameScene::of(scene));
        ASSERT_TRUE(layer);
        engine::Director::getInstance().runWithScene(scene);
    }

    /// Runs until the ship's entry flight has finished.
    void waitUntilReady() {
        ASSERT_TRUE(host->runUntil([] { return Player::getInstance()->ready; }, 180));
    }

    void setStored(const char* key, bool value) {
        engine::Settings::getInstance().setBool(key, value);
        engine::Settings::getInstance().flush();
    }
    int storedInt(const char* key) { return engine::Settings::getInstance().getInt(key); }

    void dispatch(const std::string& name, intptr_t data = 0) {
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name, data);
    }

    /// Moves the engine clock without running frames.
    static void advanceMillis(uint64_t ms) { engine::Clock::advance(ms * 1000); }

    engine::Size visible() const { return engine::Director::getInstance().getVisibleSize(); }

    void frames(uint64_t count) { host->runFrames(count); }
    void runFor(float seconds) { host->runFrames(uint64_t(seconds * 60.0f + 0.999f)); }

    /// Every label text below `node`, depth first.
    static void collectTexts(engine::Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
        for (const auto& child : node->getChildren()) collectTexts(child, out);
    }
    std::vector<std::string> layerTexts() {
        std::vector<std::string> out;
        collectTexts(layer, out);
        return out;
    }

    /// Centre of a child's bounding box.
    engine::Vec2 centreOf(int tag) {
        engine::Node* node = layer->getChildByTag(tag);
        EXPECT_NE(node, nullptr) << "no child tagged " << tag;
        if (node == nullptr) return {};
        engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<GameScene> layer;
    std::vector<_planetid> menuPlanets;
};
