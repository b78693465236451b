#pragma once
// The physics world of a scene, over Box2D.

#include "engine/core/Types.h"

#include <memory>

namespace engine {

class Node;
class PhysicsBody;
class Scene;

/// Steps the bodies of a scene. Each step: node positions and rotations are pushed to their bodies
/// (so action-driven nodes move their bodies), Box2D advances with persistent forces and gravity, the
/// bodies' motion is written back to their nodes, and contact-begin events go to the scene's
/// EventDispatcher after the step (so listeners may remove nodes and bodies safely).
///
/// Scale: one Box2D metre is PTM_RATIO scene units, so the game's objects (tens to hundreds of units)
/// sit in Box2D's tuned range of 0.1–10 m.
class PhysicsWorld {
public:
    static constexpr float PTM_RATIO = 100.0f;
    /// Debug-draw bits (drawing itself is not needed by the game).
    static constexpr int DEBUGDRAW_NONE = 0, DEBUGDRAW_ALL = 0xff;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();

    /// Gravity in scene units per second squared.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    void setDebugDrawMask(int mask) { debugDrawMask_ = mask; }
    int getDebugDrawMask() const { return debugDrawMask_; }
    /// Advances dt seconds (the Director calls this once per frame).
    void step(float dt);
    /// Bodies in the world.
    int getBodyCount() const;

    // Called by Node / PhysicsBody:
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    void rebuildShape(PhysicsBody* body);
    void syncBodyFromNode(PhysicsBody* body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Scene* scene_;
    int debugDrawMask_ = DEBUGDRAW_NONE;
};

} // namespace engine
