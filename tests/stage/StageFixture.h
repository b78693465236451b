#pragma once
// A headless battle for stage tests: a physics scene with a layer tagged 1 that runs the stage
// manager's sweep every frame, the game's atlases, a run started with a ship parked far off the
// field, seeded randomness.

#include "battle/GameScene.h"
#include "battle/StartRun.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "stage/StageHost.h"
#include "stage/StageManager.h"

#include <gtest/gtest.h>
#include <memory>

/// The battle layer's stand-in: sweeps the field every frame, reports fixed HUD measures.
class StageTestLayer : public engine::Layer, public StageHost {
  public:
    static engine::Ptr<StageTestLayer> create() {
        engine::Ptr<StageTestLayer> layer(new StageTestLayer());
        layer->init();
        layer->scheduleUpdate();
        return layer;
    }
    void update(float dt) override {
        if (sweeping) StageManager::getInstance()->update(dt);
    }
    float getTopBgHeight() override { return 80.0f; }
    float getSpecialButtonYPosition() override { return 200.0f; }

    bool sweeping = true;
};

class StageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Settings::setDefaultPath(dir.file("settings.db"));
        engine::Settings::resetInstance();
        engine::Entropy::seed(20240611);
        host = std::make_unique<engine::HeadlessHost>(540, 960);
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(1100, 1156);
        engine::Resources::addSearchPath(QF_ASSET_DIR);
        for (const char* atlas : {"atlas_0.plist", "atlas_1.plist", "atlas_2.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        scene = engine::Scene::createWithPhysics();
        scene->getPhysicsWorld()->setGravity({0.0f, GameScene::GRAVITY_Y}); // the battle's gravity
        layer = StageTestLayer::create();
        scene->addChild(layer, 0, 1);
        director.runWithScene(scene);
        startStage(PLANET_2);
    }

    void TearDown() override {
        ProcessState::resetAll();
        engine::Director::getInstance().reset();
        layer = nullptr;
        scene = nullptr;
        host.reset();
        engine::Entropy::useRandomDevice();
        engine::Settings::resetInstance();
        engine::Settings::setDefaultPath("");
    }

    /// A run of `planet` started as the menu starts one, on the stand-in layer: a new ship (parked),
    /// the stage manager reset for the planet, the field and the bullets empty.
    void startStage(_planetid planet) {
        prepareRun(planet, SHIP_K123);
        ASSERT_NE(Player::getInstance(), nullptr);
        layer->addChild(Player::getInstance());
        parkShip();
    }
    /// Keeps the ship out of reach of every item and the coin magnet.
    void parkShip() { Player::getInstance()->setPosition(-20000.0f, -20000.0f); }
    float width() const { return engine::Director::getInstance().getVisibleSize().width; }
    float height() const { return engine::Director::getInstance().getVisibleSize().height; }
    /// Replaces the current planet's list with `spawns`, with its wave count.
    void useScript(std::vector<ObjectSpawn> spawns) {
        manager->currentPlanet = PLANET_3;
        manager->spawnLists[PLANET_3] = std::move(spawns);
        manager->waveIndex = 0;
        manager->waitingForWaveEnd = false;
        manager->waveCount = 0;
        for (const ObjectSpawn& entry : manager->spawnLists[PLANET_3])
            manager->waveCount += entry.isWaveMarker();
    }
    void frames(uint64_t count) { host->runFrames(count); }
    /// An enemy placed on the field and listed, without a path.
    Enemy* placeEnemy(_enemyid kind, const engine::Vec2& at) {
        engine::Ptr<Enemy> enemy = Enemy::create(kind, at, MOVE_NONE);
        EXPECT_TRUE(enemy);
        if (!enemy) return nullptr;
        enemy->setPosition(at);
        layer->addChild(enemy);
        field.enemies.emplace_back(enemy);
        return enemy.get();
    }

    TempDirectory dir;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<StageTestLayer> layer;
    StageManager* manager = StageManager::getInstance();
    EnemyField& field = EnemyField::getInstance();
};
