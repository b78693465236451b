/*
 * Finds the battle layer for combat code and builds the standard explosion. Each call looks the
 * layer up afresh through findGameLayer, layerOf and find's cast, so no pointer to a torn-down
 * battle is kept here. A missing scene, layer or interface comes back as null, which isRunning
 * turns into false and explodeAt into no effect.
 */
#include "combat/BattleContext.h"

#include "combat/Player.h"
#include "common/ResourceInventory.h"
#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/Animation.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int kExplosionZOrder = 101;
constexpr float kExplosionFrameTime = 0.03f;

} // namespace

Node* BattleContext::layerOf(const Scene* scene) {
    return scene != nullptr ? scene->getChildByTag(TAG_GAME_LAYER) : nullptr;
}

Node* BattleContext::findGameLayer() {
    Scene* scene = nullptr;
    // A ship that exists but is in no scene gives null here, so the running scene is tried next.
    if (Player* ship = Player::getInstance()) scene = ship->getScene();
    if (scene == nullptr) scene = Director::getInstance().getRunningScene();
    return layerOf(scene);
}

BattleContext* BattleContext::find() {
    // The cast gives null both for a null node and for a tagged node that does not implement
    // BattleContext.
    return dynamic_cast<BattleContext*>(findGameLayer());
}

bool BattleContext::isRunning() {
    BattleContext* battle = find();
    return battle != nullptr && battle->getGameState() == GAME_STATE_RUNNING;
}

void BattleContext::explodeAt(const Vec2& point, int scale, bool red) {
    if (BattleContext* battle = find()) battle->showExplode(point, scale, red);
}

void BattleContext::makeExplosion(Node* layer, const Vec2& point, int scale, bool red) {
    if (layer == nullptr) return;
    ZelkUtil& util = ZelkUtil::getInstance();
    int variant = util.randomInt(1, 3);
    auto sprite = Sprite::create();
    sprite->setPosition(point);
    sprite->setScale(static_cast<float>(scale));
    if (red) sprite->setColor(Color3B{static_cast<uint8_t>(util.randomInt(230, 255)), 0, 0});
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 1; i <= resources::explosionFrameCount(variant); ++i) {
        SpriteFrame* frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName(resources::explosionFrameName(variant, i));
        // A missing frame only shortens the animation: 7 frames found out of 8 play for 7 x 0.03 =
        // 0.21 s.
        if (frame == nullptr) continue;
        if (frame->getTexture() != nullptr) frame->getTexture()->setFilter(TextureFilter::Nearest);
        frames.emplace_back(frame);
    }
    auto animation = Animation::create(frames, kExplosionFrameTime);
    // RemoveSelf comes after the last frame, so callers need not track the sprite.
    sprite->runAction(Sequence::create({Animate::create(animation), RemoveSelf::create(true)}));
    layer->addChild(sprite, kExplosionZOrder);
}
