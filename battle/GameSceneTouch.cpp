// GameScene: relative steering, fire fingers, the special ring and the double-tap warp.

#include "battle/BattleRules.h"
#include "battle/GameScene.h"

#include "combat/Player.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "progress/BadgeManager.h"

#include <cmath>

using namespace engine;

void GameScene::onTouchesBegan(const TouchList& touches) {
    if (state != GAME_STATE_RUNNING) {
        // Leaving removes the layer from its scene: keep it alive until this call returns.
        Ptr<GameScene> keepAlive(this);
        if (!touches.empty()) handleEndTap(touches.front()->getLocation());
        return;
    }
    Vec2 tapPoint;
    bool specialHit = false;
    for (Touch* touch : touches) {
        tapPoint = touch->getLocation();
        ++fingersDown;
        Node* ring = getChildByTag(TAG_SP_CIRCLE);
        if (ring != nullptr && isSpButtonPressed(ring, tapPoint)) {
            onSPButtonPress();
            specialHit = true;
        }
    }
    uint32_t now = getTimeTick();
    // A special hit rules out a warp, so tapping the ring twice does not move the ship. With
    // several touches at once, tapPoint is the last of them.
    bool warp =
        !specialHit && !touches.empty() &&
        BattleRules::isDoubleTap(tickDifference(now, lastTapTime), tapPoint.distance(previousTapPoint));
    if (warp) {
        BadgeManager::getInstance().addWarpCount();
        if (Player* ship = Player::getInstance()) ship->warpTo(tapPoint);
    } else {
        // Left unchanged after a warp, so a third quick tap is timed from the tap before the warp,
        // not from the warp itself.
        lastTapTime = now;
    }
    onTapCountChange(fingersDown + (autoFireOn ? 1 : 0));
    if (!touches.empty()) previousTapPoint = tapPoint;
}

void GameScene::onTouchesMoved(const TouchList& touches) {
    if (state != GAME_STATE_RUNNING) return;
    steeringDelta = Vec2();
    float longest = 0.0f;
    for (Touch* touch : touches) {
        Vec2 movement = touch->getLocation() - touch->getPreviousLocation();
        float length = movement.length();
        // The longest movement wins, not the sum: (3, 4) and (0, 2) have lengths 5 and 2, so the
        // delta is (3, 4).
        if (length > longest) {
            longest = length;
            steeringDelta = movement;
        }
    }
    if (Player* ship = Player::getInstance()) ship->bodyTurn(steeringDelta.x);
}

void GameScene::onTouchesEnded(const TouchList& touches) {
    if (state != GAME_STATE_RUNNING) return;
    fingersDown -= static_cast<int>(touches.size());
    // Touches that began while the battle was not running were not counted, yet their release may
    // arrive once it is, so the count is held at zero.
    if (fingersDown < 0) fingersDown = 0;
    // Auto-fire counts as one finger, so with no touch left the HUD still keeps its firing
    // opacity.
    onTapCountChange(fingersDown + (autoFireOn ? 1 : 0));
    steeringDelta = Vec2();
}

bool GameScene::isSpButtonPressed(Node* node, const Vec2& point) const {
    if (node == nullptr) return false;
    double dx = double(node->getPositionX()) - double(point.x);
    double dy = double(node->getPositionY()) - double(point.y);
    // The hit area is a circle sized from the ring's current bounding box, so it follows the
    // ring's scale; a point exactly on the edge counts.
    double radius = BattleRules::kSpecialHitFactor * double(node->getBoundingBox().size.width);
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

void GameScene::onTapCountChange(int fingers) {
    if (Player* ship = Player::getInstance()) ship->onScreenTap(fingers);
    float opacity = fingers > 0 ? hudOpacityFiring : hudOpacityIdle;
    constexpr int kFadedTags[] = {TAG_ITEM_SLOT, TAG_ITEM_SLOT + 1, TAG_ITEM_SLOT + 2, TAG_ITEM_SLOT + 3,
                                  TAG_ITEM_TIMER_BAR};
    for (int tag : kFadedTags) {
        Node* node = getChildByTag(tag);
        if (node == nullptr) continue;
        // Stops the earlier fade so that two do not pull at the same opacity when fingers change
        // quickly.
        node->stopActionByTag(ACTION_TAG_HUD_FADE);
        node->runAction(getHudFadeAction(opacity));
    }
}

void GameScene::steerShip() {
    Player* ship = Player::getInstance();
    if (ship != nullptr) {
        Vec2 step = BattleRules::steeringStep(steeringDelta, highSensitivity);
        Vec2 target = ship->getPosition() + step;
        const Size& shipSize = ship->getContentSize();
        const Size& area = getContentSize();
        target.x = BattleRules::clampAxis(target.x, shipSize.width / 2, area.width - shipSize.width / 2);
        target.y = BattleRules::clampAxis(target.y, shipSize.height / 2, area.height - shipSize.height / 2);
        if (Node* bar = getChildByTag(TAG_TOP_BAR)) {
            // With a visible height of 1156, a bar of 100 and a ship of 80, y stops at 1156 - 100
            // - 40 = 1016, where the ship's upper edge meets the bar.
            float top = Director::getInstance().getVisibleSize().height - bar->getBoundingBox().size.height -
                        ship->getBoundingBox().size.height / 2;
            if (target.y > top) target.y = top;
        }
        if (ship->ready) ship->setPosition(target);
    }
    // Used up even when the ship is absent or not ready, so old movement is not applied later or
    // twice.
    steeringDelta = Vec2();
}
