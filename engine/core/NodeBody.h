#pragma once
// A body a node carries into its scene's world, as the scene graph sees it.

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Scene;

/// What a node carries to take part in its scene's world (the physics module's PhysicsBody is one).
/// The node drives it: it says when it joins or leaves a running scene and when it is moved from
/// outside the world's step; the world moves the node back as the body moves.
class NodeBody : public Ref {
  public:
    /// The node carrying this body, or null.
    Node* getNode() const { return node_; }

  protected:
    NodeBody() = default;
    ~NodeBody() override = default;

    /// The node is running in `scene`: join the scene's world, if it has one this body belongs in.
    virtual void enterScene(Scene& scene) = 0;
    /// The node left the running scene, or is letting the body go: leave the world.
    virtual void leaveScene() = 0;
    /// The node's position or rotation was set.
    virtual void nodeMoved() = 0;

    Node* node_ = nullptr; ///< set by the node that carries the body

  private:
    friend class Node;
};

} // namespace engine
