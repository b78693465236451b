#pragma once
// A real menu, headless: the game's atlases and pictures, a fresh settings store, null audio, a
// recording platform bridge and seeded randomness.

#include "battle/MenuExit.h"
#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "menu/MenuScene.h"
#include "platform/RecordingPlatformBridge.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"
#include "stage/StageManager.h"
#include "support/GameWorldFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class MenuFixture : public GameWorldFixture {
  protected:
    void SetUp() override { startWorld(777); }

    void TearDown() override {
        menu = nullptr;
        scene = nullptr;
        stopWorld();
    }

    /// Runs a new menu scene opened at `planet` and lets one frame pass.
    MenuScene* open(_planetid planet = PLANET_NONE) {
        scene = MenuScene::createScene(planet);
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director::getInstance().runWithScene(scene);
        menu = engine::dynamicPtrCast<MenuScene>(scene->getChildren().front());
        host->runFrames(1);
        return menu;
    }

    engine::Settings& store() { return engine::Settings::getInstance(); }
    void runFor(float seconds) { host->runFrames(uint64_t(seconds * 60.0f + 0.999f)); }

    /// The centre of a child's bounding box (the menu layer sits at the origin).
    engine::Vec2 centreOf(int tag) {
        engine::Node* node = menu->getChildByTag(tag);
        EXPECT_NE(node, nullptr) << "no child tagged " << tag;
        if (!node) return {};
        engine::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    /// Taps the centre of a child and lets a frame pass.
    void tapTag(int tag) {
        host->tap(centreOf(tag));
        host->runFrames(1);
    }
    /// Taps the back button (right of its centre, clear of the rows below) and lets the page settle.
    void tapBack() {
        engine::Vec2 at = centreOf(MenuScene::TAG_BACK);
        host->tap(at);
        runFor(0.5f);
    }
    /// The text of a label child, "" when there is none.
    std::string textOf(int tag) {
        auto* label = dynamic_cast<engine::Label*>(menu->getChildByTag(tag));
        return label ? label->getString() : "";
    }

    /// Walks through the front page and planet page to the ship page of `planet` (1-16).
    void toShipPage(int planet) {
        tapTag(MenuScene::TAG_CONQUEST_BUTTON);
        runFor(1.0f);
        tapTag(MenuScene::TAG_PLANET + planet);
        runFor(0.6f);
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<MenuScene> menu;
};
