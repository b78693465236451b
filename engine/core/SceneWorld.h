#pragma once
// A simulation a scene owns, as the Director sees it.

namespace engine {

/// A world a scene owns and the Director steps once per frame, after the actions (the physics
/// module's PhysicsWorld is one).
class SceneWorld {
  public:
    virtual ~SceneWorld() = default;
    /// Advances the world by `dt` seconds.
    virtual void step(float dt) = 0;
};

} // namespace engine
