// Contact routing, scenery and effects: contacts only while running, background and stars, explosions
// and the screen shake.

#include "BattleFixture.h"

#include "combat/Bullet.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "common/GameEvents.h"
#include "engine/core/Sprite.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cmath>

using namespace engine;

namespace {

class EffectsTest : public BattleFixture {
  protected:
    /// A tough enemy and a ship plasma shot overlapping it, both on the field.
    Enemy* enemyUnderFire(const Vec2& at) {
        Ptr<Enemy> enemy = Enemy::create(ENEMY_YELLOW, at, MOVE_NONE);
        EXPECT_TRUE(enemy);
        layer->addChild(enemy);
        // The field's list holds counted pointers, so the enemy outlives the local one and the raw
        // pointer returned stays usable while the enemy is listed.
        EnemyField::getInstance().enemies.push_back(enemy);
        Ptr<Bullet> shot = Bullet::create(BULLET_PLASMA);
        EXPECT_TRUE(shot);
        shot->setPosition(at);
        // The shot already sits on the enemy's position when it is fired, so the overlap needs no
        // flight time.
        BulletManager::getInstance().fireThisBullet(shot);
        return enemy;
    }
    // The tests tell scenery apart by z order alone: -100 for background tiles, -10 for stars, 101
    // for explosions. The pointers returned own nothing, so they must not be used after the layer
    // lets its children go.
    std::vector<Sprite*> childrenAtZ(int z) {
        std::vector<Sprite*> out;
        for (const auto& child : layer->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite != nullptr && child->getLocalZOrder() == z) out.push_back(sprite);
        }
        return out;
    }
};

} // namespace

TEST_F(EffectsTest, ShotsHurtEnemiesThroughRealContactsWhileRunning) {
    startBattle(PLANET_2);
    frames(2);
    Enemy* enemy = enemyUnderFire(Vec2(550, 900));
    // No frame has run since the shot was fired, so this is the health before any contact.
    float hp = enemy->hp;
    frames(2);
    EXPECT_LT(enemy->hp, hp);
}

TEST_F(EffectsTest, AfterTheRunEndsContactsReachNobody) {
    startBattle(PLANET_2);
    frames(2);
    // The run ends before the pair is placed, so their overlap begins in the ended state. The
    // setup is otherwise that of the test above, where the same shot does hurt.
    dispatch(game_events::kGameOver);
    Enemy* enemy = enemyUnderFire(Vec2(550, 900));
    float hp = enemy->hp;
    frames(3);
    EXPECT_FLOAT_EQ(enemy->hp, hp);
}

TEST_F(EffectsTest, ContactWithoutNodesIsLetThrough) {
    startBattle(PLANET_2);
    // The handler is called directly with nothing on either side; it has to return true without
    // reaching for a node.
    PhysicsContact contact(nullptr, nullptr);
    EXPECT_TRUE(layer->onContactBegin(contact));
}

TEST_F(EffectsTest, FirstPlanetScrollsBg5AndInfinityBg2InTwoCopies) {
    struct Case {
        _planetid planet;
        const char* file;
    };
    for (Case c : {Case{PLANET_1, "bg5.png"}, Case{PLANET_INFINITY, "bg2.png"}}) {
        SCOPED_TRACE(c.file);
        startBattle(c.planet);
        std::vector<Sprite*> tiles = childrenAtZ(-100);
        ASSERT_FALSE(tiles.empty());
        // Two copies make the total even, however many tiles one copy takes.
        EXPECT_EQ(tiles.size() % 2, 0u);
        // Each tile shows the planet's picture as it looks at opacity 200 over the black clear, drawn
        // opaque.
        Texture* picture = TextureCache::getInstance().addImage(c.file);
        ASSERT_NE(picture, nullptr);
        Ptr<Texture> expected = picture->flattenedOver(Color3B::BLACK, 200);
        for (Sprite* tile : tiles) {
            EXPECT_EQ(tile->getTexture()->getPixels(), expected->getPixels());
            EXPECT_EQ(tile->getTexture()->getFilter(), TextureFilter::Nearest);
            EXPECT_EQ(tile->getBlendMode(), BlendMode::Opaque);
            EXPECT_FLOAT_EQ(tile->getBoundingBox().size.width, visible().width);
            EXPECT_EQ(tile->getOpacity(), 255);
        }
        // Tiles move down and jump back: after a full scroll they are where they started.
        Vec2 start = tiles.front()->getPosition();
        // By the 16 s sum below, a full scroll takes 15 s, so this stops halfway down, well before
        // the jump back.
        runFor(7.5f);
        EXPECT_LT(tiles.front()->getPositionY(), start.y);
        // 16 s: one full scroll, the jump back, then one second more of the next scroll.
        runFor(8.5f);
        EXPECT_LT(tiles.front()->getPositionY(), start.y);
        // One second into the second scroll the tile may be only slightly below its start. Without
        // the jump back it would be more than a whole scroll lower and fail this bound.
        EXPECT_GT(tiles.front()->getPositionY(), start.y - visible().height * 0.2f);
        // The loop starts a second battle in the same test, so the first is dismantled here: the
        // fixture's references, then the ship, then the director. The tile pointers are stale
        // afterwards and are collected anew on the next turn.
        layer = nullptr;
        scene = nullptr;
        Player::exit();
        Director::getInstance().reset();
    }
}

TEST_F(EffectsTest, ThirtyAdditiveStarsDriftOnScreen) {
    startBattle(PLANET_2);
    std::vector<Sprite*> stars = childrenAtZ(-10);
    ASSERT_EQ(stars.size(), 30u);
    for (Sprite* star : stars) {
        EXPECT_EQ(star->getBlendMode(), BlendMode::Additive);
        EXPECT_LE(star->getOpacity(), 150);
        EXPECT_GE(star->getPositionX(), 0.0f);
        EXPECT_LE(star->getPositionX(), visible().width);
    }
    Vec2 before = stars.front()->getPosition();
    frames(10);
    EXPECT_LT(stars.front()->getPositionY(), before.y);
}

TEST_F(EffectsTest, ExplosionsPlayOnceAndRemoveThemselves) {
    startBattle(PLANET_2);
    // Counted first, so the test does not depend on this z level being empty.
    size_t before = childrenAtZ(101).size();
    layer->showExplode(Vec2(300, 300), 3, true);
    std::vector<Sprite*> explosions = childrenAtZ(101);
    ASSERT_EQ(explosions.size(), before + 1);
    // Relies on the newest child coming last among those at the same z.
    Sprite* boom = explosions.back();
    EXPECT_FLOAT_EQ(boom->getScale(), 3.0f);
    EXPECT_EQ(boom->getColor().g, 0);
    EXPECT_GE(boom->getColor().r, 230);
    // Half a second must cover the whole animation and its removal from the layer.
    runFor(0.5f);
    EXPECT_EQ(childrenAtZ(101).size(), before);
}

TEST_F(EffectsTest, TwoDeathsInAFrameShakeOnceWithTheFirstStrength) {
    setStored(keys::DataScreenShake, true);
    startBattle(PLANET_2);
    // A start away from the origin separates the two readings: offsets around the saved position
    // would be near 100 and 50, far beyond the limit of 4 checked below.
    layer->setPosition(100, 50);
    dispatch(game_events::kEnemyDead, 5);
    // Arrives while the first shake is running and must leave its 4 steps and its small range
    // alone.
    dispatch(game_events::kEnemyDead, 25);
    EXPECT_TRUE(layer->shaking);
    EXPECT_EQ(layer->shakeStepsLeft, 4);
    int steps = 0;
    // The cap ends the loop if the shake never stops; the step limit below then fails instead of
    // the test hanging.
    while (layer->shaking && steps < 100) {
        // On the first pass no frame has run yet, so the first offset must already be applied by
        // the event itself.
        Vec2 offset = layer->getPosition();
        // Offsets are absolute, around the origin, not around the saved position.
        EXPECT_LE(std::fabs(offset.x), 4.0f);
        EXPECT_LE(std::fabs(offset.y), 4.0f);
        frames(1);
        ++steps;
    }
    // Four steps were left at the start; the range up to 6 allows for the frames around them.
    EXPECT_LE(steps, 6);
    EXPECT_GE(steps, 4);
    EXPECT_EQ(layer->getPosition(), Vec2(100, 50));
}

TEST_F(EffectsTest, ShakeSwitchedOffNeverMovesTheLayer) {
    setStored(keys::DataScreenShake, false);
    startBattle(PLANET_2);
    dispatch(game_events::kEnemyDead, 25);
    EXPECT_FALSE(layer->shaking);
    // Checked before any frame as well, because a shake moves the layer as soon as the event is
    // handled.
    EXPECT_EQ(layer->getPosition(), Vec2());
    frames(5);
    EXPECT_EQ(layer->getPosition(), Vec2());
}
