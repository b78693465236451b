#pragma once
// The root of a scene graph; may own a physics world.

#include "engine/core/Node.h"
#include "engine/core/SceneWorld.h"

#include <memory>

namespace engine {

class PhysicsWorld;

/// The root node the Director runs. A scene made with createWithPhysics owns a physics world that
/// the Director steps every frame after the actions run.
class Scene : public Node {
  public:
    static Ptr<Scene> create();
    /// A scene with a physics world of its own. A template only so that the scene graph never needs
    /// the physics world's definition: the caller includes engine/physics/PhysicsWorld.h.
    template <class World = PhysicsWorld> static Ptr<Scene> createWithPhysics() {
        Ptr<Scene> scene(new Scene());
        auto world = std::make_unique<World>(scene.get());
        scene->physicsWorld_ = world.get();
        scene->world_ = std::move(world);
        scene->init();
        return scene;
    }
    /// The scene's physics world, or null.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_; }
    /// The world the Director steps, or null.
    SceneWorld* getWorld() const { return world_.get(); }

  protected:
    Scene();
    ~Scene() override;

  private:
    std::unique_ptr<SceneWorld> world_;
    PhysicsWorld* physicsWorld_ = nullptr; ///< world_ as the physics module's type
};

} // namespace engine
