#pragma once
// A headless battle for combat tests: null audio, every picture as a plain frame, a physics scene
// with a stand-in battle layer that records explosions and HUD calls and routes contacts.

#include "battle/StartRun.h"
#include "combat/BattleContext.h"
#include "combat/Buddy.h"
#include "combat/Bullet.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "common/ProcessState.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The battle layer's stand-in: a state, recorded explosions and HUD calls, and the contact routing
/// of the battle (enemies first, then bullets, then the ship).
class TestBattle : public engine::Layer, public BattleContext {
  public:
    struct Explosion {
        engine::Vec2 point;
        int scale;
        bool red;
    };

    static engine::Ptr<TestBattle> create() {
        engine::Ptr<TestBattle> layer(new TestBattle());
        layer->init();
        layer->scheduleUpdate();
        return layer;
    }
    /// The battle's running frame, without steering, stage sweep or HUD.
    void update(float dt) override {
        if (state != GAME_STATE_RUNNING) return;
        SoundManager::getInstance().update(dt);
        BulletManager::getInstance().update(dt);
        if (Player* ship = Player::getInstance()) ship->update(dt);
    }
    int getGameState() const override { return state; }
    void showExplode(const engine::Vec2& point, int scale, bool red) override {
        explosions.push_back({point, scale, red});
    }
    void fireItemPicked(const engine::Vec2&, _itemtype type, int queueSize) override {
        picked.push_back({type, queueSize});
    }
    void fireItemExpired() override { ++expired; }

    /// Routes one contact as the battle does.
    static bool route(engine::PhysicsContact& contact) {
        if (!BattleContext::isRunning()) return true;
        engine::Node* a = contact.getShapeA()->getBody()->getNode();
        engine::Node* b = contact.getShapeB()->getBody()->getNode();
        auto* enemyA = dynamic_cast<Enemy*>(a);
        auto* enemyB = dynamic_cast<Enemy*>(b);
        auto* bulletA = dynamic_cast<Bullet*>(a);
        auto* bulletB = dynamic_cast<Bullet*>(b);
        auto* shipA = dynamic_cast<Player*>(a);
        auto* shipB = dynamic_cast<Player*>(b);
        if (enemyA) enemyA->onContact(b);
        if (enemyB) enemyB->onContact(a);
        if (bulletA) bulletA->onContact(b);
        if (bulletB) bulletB->onContact(a);
        if (shipA) shipA->onContact(b);
        if (shipB) shipB->onContact(a);
        return true;
    }

    int state = GAME_STATE_RUNNING;
    std::vector<Explosion> explosions;
    std::vector<std::pair<_itemtype, int>> picked;
    int expired = 0;

  protected:
    TestBattle() = default;
};

/// Headless host, frames for every picture, a running physics scene with a TestBattle tagged 1.
class CombatFixture : public ::testing::Test {
  protected:
    static constexpr float kWidth = 1100.0f;

    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudio>();
        audio = backend.get();
        engine::Audio::setBackend(std::move(backend));
        host = std::make_unique<engine::HeadlessHost>(540, 960);
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(kWidth, 1156.0f);
        registerFrames();
        scene = engine::Scene::createWithPhysics();
        scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
        battle = TestBattle::create();
        scene->addChild(battle, 0, 1);
        auto listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [](engine::PhysicsContact& contact) { return TestBattle::route(contact); };
        director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        director.runWithScene(scene);
        host->runFrames(1);
        SoundManager::getInstance().setEffectsOff(false);
        SoundManager::getInstance().setMusicOff(false);
        SoundManager::getInstance().update(10.0f);
        audio->clear();
    }

    void TearDown() override {
        ProcessState::resetAll();
        battle = nullptr;
        scene = nullptr;
        engine::Director::getInstance().reset();
        host.reset();
        engine::Audio::setBackend(std::make_unique<engine::NullAudio>());
    }

    /// Every picture of the pack as a plain frame of its size.
    static void registerFrames() {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        for (const resources::Picture& picture : resources::kPictures) {
            if (picture.store == resources::Store::File || cache.hasFrame(picture.name)) continue;
            std::vector<uint8_t> pixels(size_t(picture.width) * size_t(picture.height) * 4, 255);
            auto texture =
                engine::Texture::createWithPixels(picture.width, picture.height, std::move(pixels));
            auto frame = engine::SpriteFrame::create(
                texture, engine::Rect(0, 0, float(picture.width), float(picture.height)), false, {},
                engine::Size(float(picture.width), float(picture.height)));
            cache.addSpriteFrame(frame, picture.name);
        }
    }

    engine::Size visible() const { return engine::Director::getInstance().getVisibleSize(); }

    /// An enemy on the field: in the battle layer and the field's list.
    Enemy* spawn(_enemyid id, const engine::Vec2& at) {
        auto enemy = Enemy::create(id, at, MOVE_NONE);
        EXPECT_TRUE(enemy);
        battle->addChild(enemy);
        EnemyField::getInstance().enemies.push_back(enemy);
        return enemy;
    }

    /// A boss with its parts, linked as the stage manager links them.
    Enemy* spawnBoss(_enemyid boss, const engine::Vec2& at) {
        Enemy* main = spawn(boss, at);
        auto add = [&](_enemyid id) {
            auto part = Enemy::createBossParts(main, id);
            battle->addChild(part);
            EnemyField::getInstance().enemies.push_back(part);
            return part.get();
        };
        if (boss == ENEMY_BOSS1) {
            main->leftPart = add(ENEMY_BOSS1_LEFT);
            main->rightPart = add(ENEMY_BOSS1_RIGHT);
        } else {
            main->leftPart = add(ENEMY_BOSS2_GUN_LEFT);
            main->rightPart = add(ENEMY_BOSS2_GUN_RIGHT);
            main->laserPart = add(ENEMY_BOSS2_LASER);
        }
        return main;
    }

    /// Removes an enemy the way the stage manager's sweep does.
    void remove(Enemy* enemy) { EnemyField::getInstance().remove(enemy); }

    /// A run started as the menu starts one (the stage is not played): its ship in the battle layer,
    /// ready, at a point. The field and the bullet lists start empty.
    Player* ship(_playershiptype type = SHIP_K123, const engine::Vec2& at = {550, 300}) {
        prepareRun(PLANET_1, type);
        Player* player = Player::getInstance();
        EXPECT_NE(player, nullptr);
        battle->addChild(player);
        player->setPosition(at);
        player->ready = true;
        return player;
    }

    /// A bullet of a kind placed in play at a point, without motion.
    Bullet* place(_bullettype type, const engine::Vec2& at) {
        auto bullet = Bullet::create(type);
        EXPECT_TRUE(bullet);
        bullet->setPosition(at);
        BulletManager::getInstance().fireThisBullet(bullet);
        return bullet;
    }

    /// Frames of the given length in seconds (at 60 per second, rounded up).
    void runFor(float seconds) { host->runFrames(uint64_t(seconds * 60.0f + 0.999f)); }

    size_t effects(const std::string& file) const { return audio->count("playEffect", file); }

    /// Custom events of a name seen from now on, with their data words.
    std::vector<intptr_t>& listen(const std::string& name) {
        auto& seen = events[name];
        engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
            name, [&seen](engine::EventCustom& event) { seen.push_back(event.data); });
        return seen;
    }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::NullAudio* audio = nullptr;
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<TestBattle> battle;
    std::map<std::string, std::vector<intptr_t>> events;
};
