#pragma once
// The debug view's drawing of every physics shape of the running scene, over the scene.

#include "engine/core/Node.h"

/// Draws, when visited, the outline of each body's shape as the running scene's physics world holds
/// it: the ship green, enemies red, orbs white, bullets and waves magenta, and contact sensors
/// (bodies that push nothing) yellow. Lives in the Director's overlay, whose units are the scene's.
class PhysicsShapesNode : public engine::Node {
  public:
    static engine::Ptr<PhysicsShapesNode> create();
    /// Shapes drawn in the last visit.
    int getDrawnShapeCount() const { return drawn_; }
    void draw(const engine::DrawContext& context) override;

  private:
    PhysicsShapesNode() = default;
    int drawn_ = 0;
};
