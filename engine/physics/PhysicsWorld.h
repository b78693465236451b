#pragma once
// The physics world of a scene, over Box2D.

#include "engine/base/Types.h"
#include "engine/core/SceneWorld.h"

#include <array>
#include <memory>
#include <vector>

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
/// sit in Box2D's tuned range of 0.1–10 m. Masses are the game's numbers taken as kilograms, so a
/// force of F scene units (mass × units/s²) is F / PTM_RATIO newtons.
///
/// Non-dynamic bodies are Box2D kinematic bodies: nothing pushes them, they follow their nodes and they
/// report contacts with dynamic bodies. Box2D never lets two non-dynamic bodies touch, so such a pair
/// reports nothing.
/// One body's shape where the world holds it now, in scene units (world space), for debug drawing.
struct PhysicsShapeOutline {
    bool circle = false;
    Vec2 centre;               ///< circle: its centre
    float radius = 0.0f;       ///< circle: its radius
    std::array<Vec2, 4> box{}; ///< box: its corners in order round the edge
    bool sensor = false;       ///< reports contacts only (a body that pushes nothing)
    uint32_t category = 0;     ///< the body's category bits
};

class PhysicsWorld : public SceneWorld {
  public:
    static constexpr float PTM_RATIO = 100.0f;
    /// Longest step taken at once (seconds); a longer frame is clamped.
    static constexpr float MAX_STEP_SECONDS = 1.0f / 30.0f;
    static constexpr int VELOCITY_ITERATIONS = 8, POSITION_ITERATIONS = 3;
    /// Debug-draw bits (drawing itself is not needed by the game).
    static constexpr int DEBUGDRAW_NONE = 0, DEBUGDRAW_ALL = 0xff;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld() override;

    /// Gravity in scene units per second squared.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    void setDebugDrawMask(int mask) { debugDrawMask_ = mask; }
    int getDebugDrawMask() const { return debugDrawMask_; }
    /// Advances dt seconds, at most MAX_STEP_SECONDS (the Director calls this once per frame). Does
    /// nothing when called from inside a contact callback.
    void step(float dt) override;
    /// Bodies in the world.
    int getBodyCount() const;
    /// Every body's shape as the last step left it; reads the world and changes nothing.
    std::vector<PhysicsShapeOutline> getShapeOutlines() const;

    // Called by Node / PhysicsBody:
    /// Puts a body into this world (taking it out of any other) at its node's world position.
    void addBody(PhysicsBody* body);
    /// Takes a body out; safe inside a contact callback and for bodies of other worlds (ignored).
    void removeBody(PhysicsBody* body);
    /// Makes the body's Box2D shape anew from its shape settings (or drops it after removeAllShapes).
    void rebuildShape(PhysicsBody* body);
    /// Moves the body to its node when the node moved since the last exchange (Node calls this from
    /// setPosition and setRotation; ignored while the world writes bodies back to their nodes).
    void syncBodyFromNode(PhysicsBody* body);

  private:
    struct Impl;
    void pushNodeToBody(PhysicsBody* body, const AffineTransform& parentToWorld);
    void writeBodyToNode(PhysicsBody* body, const AffineTransform& parentToWorld);
    void pushAllNodes();
    void applyForces();
    void writeBackAll();
    void dispatchContacts();
    void createFixture(PhysicsBody* body);
    void followNodeScale(PhysicsBody* body);
    void recordSync(PhysicsBody* body);

    std::unique_ptr<Impl> impl_;
    Scene* scene_;
    int debugDrawMask_ = DEBUGDRAW_NONE;
};

} // namespace engine
