/*
 * Moves one sprite along a sampled path, a step for each battle frame. afterFrame looks the sprite
 * up by its tag every time instead of keeping a pointer, so a scene change leaves nothing stale.
 * The frame count is never reset, so one object serves one battle.
 */
#include "app/GhostFlight.h"

#include "app/autopilot/ScreenReader.h"
#include "combat/Player.h"
#include "combat/PlayerShipConfig.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "platform/ModalOverlay.h"

using namespace engine;

namespace {

/// Above the battle's layers, below the host's overlays.
constexpr int kGhostZOrder = ModalOverlay::kZOrder - 1;

} // namespace

// With a sample every 6 frames, frame 15 lies halfway between points 2 and 3. The last point has
// no successor and is held. The index must lie inside the path, which afterFrame checks first.
Vec2 GhostFlight::pointAt(uint64_t battleFrame) const {
    const auto& points = path_.points;
    uint64_t every = uint64_t(path_.every);
    size_t index = size_t(battleFrame / every);
    float between = float(battleFrame % every) / float(every);
    const auto& from = points[index];
    const auto& to = index + 1 < points.size() ? points[index + 1] : from;
    return {from.first + (to.first - from.first) * between,
            from.second + (to.second - from.second) * between};
}

void GhostFlight::afterFrame() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || path_.points.empty()) return;
    Node* ghost = scene->getChildByTag(kTag);
    // The same battle frames the service's path counts: a battle on screen with a ship in it.
    if (!ScreenReader::battle() || !Player::getInstance()) {
        if (ghost) scene->removeChild(ghost, true);
        return;
    }
    // The first frame is 0, and frames without a ship are not counted.
    uint64_t frame = battleFrames_++;
    if (frame / uint64_t(path_.every) >= path_.points.size()) {
        if (ghost) scene->removeChild(ghost, true);
        return;
    }
    if (!ghost) {
        const _playershipconfig* config = findShipConfig(ship_);
        Ptr<Sprite> sprite = config ? Sprite::createWithSpriteFrameName(config->frameMiddle) : nullptr;
        if (!sprite) return;
        sprite->setOpacity(kOpacity);
        scene->addChild(sprite, kGhostZOrder, kTag);
        ghost = sprite.get();
    }
    Vec2 at = pointAt(frame);
    ghost->setPosition(at.x, at.y);
}
