#pragma once
// The root of a scene graph; may own a physics world.

#include "engine/core/Node.h"

#include <memory>

namespace engine {

class PhysicsWorld;

/// The root node the Director runs. A scene made with createWithPhysics owns a physics world that
/// the Director steps every frame before actions run.
class Scene : public Node {
  public:
    static Ptr<Scene> create();
    static Ptr<Scene> createWithPhysics();
    /// The scene's physics world, or null.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

  protected:
    Scene();
    ~Scene() override;

  private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

} // namespace engine
