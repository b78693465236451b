#pragma once
// Flat-colour lines and rectangles gathered in output pixels and drawn in one call.

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

#include <vector>

/// Collects the debug view's shapes as triangles in output pixels (origin top left, y down), then
/// hands them to the renderer in a single draw.
class DebugPen {
  public:
    /// A line `width` pixels thick from a to b (output pixels).
    void line(const engine::Vec2& a, const engine::Vec2& b, float width, const engine::Color4B& colour);
    /// A filled rectangle with corners a and b (output pixels).
    void fill(const engine::Vec2& a, const engine::Vec2& b, const engine::Color4B& colour);
    /// A circle outline of `segments` lines (output pixels).
    void circle(const engine::Vec2& centre, float radius, float width, const engine::Color4B& colour);
    /// Draws what was gathered and starts empty again; nothing without a renderer.
    void drawInto(engine::Renderer* renderer);
    bool empty() const { return indices_.empty(); }

  private:
    void quad(const engine::Vec2 (&corners)[4], const engine::Color4B& colour);

    std::vector<engine::Vertex> vertices_;
    std::vector<int> indices_;
};
