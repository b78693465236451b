#pragma once
// What the combat objects need from the battle layer, without depending on the battle code.

#include "common/Enums.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

namespace engine {
class Scene;
} // namespace engine

/// The battle layer's side of combat. The battle layer (the child tagged TAG_GAME_LAYER of its
/// physics scene) implements this interface; every lookup of the battle layer goes through the
/// static helpers below, which act on the layer of the ship's scene, or of the running scene when
/// there is no ship in one.
class BattleContext {
  public:
    /// The battle layer's tag, as child of its scene.
    static constexpr int TAG_GAME_LAYER = 1;

    virtual ~BattleContext() = default;

    /// The battle state (a _gamestate value).
    virtual int getGameState() const = 0;
    /// One explosion at a point, of an integer scale, tinted red when asked.
    virtual void showExplode(const engine::Vec2& point, int scale, bool red) = 0;
    /// A weapon item was picked: the HUD flies its icon from `from` into slot `queueSize` - 1.
    virtual void fireItemPicked(const engine::Vec2& from, _itemtype type, int queueSize) = 0;
    /// The oldest weapon item expired: the HUD drops its first slot.
    virtual void fireItemExpired() = 0;

    /// The battle layer of this scene (null scene allowed), or null.
    static engine::Node* layerOf(const engine::Scene* scene);
    /// The battle layer of the ship's scene, else of the running scene; or null.
    static engine::Node* findGameLayer();
    /// The battle layer's interface, or null when there is no battle layer implementing it.
    static BattleContext* find();
    /// True when a battle layer exists and is in GAME_STATE_RUNNING.
    static bool isRunning();
    /// Shows an explosion through the battle layer, if there is one.
    static void explodeAt(const engine::Vec2& point, int scale, bool red);
    /// Builds the standard explosion on `layer`: a random variant of "explosion_%d_%02d.png" played
    /// once at 0.03 s per frame (z-order 101), then removed. Battle layers may use it for showExplode.
    static void makeExplosion(engine::Node* layer, const engine::Vec2& point, int scale, bool red);
};
