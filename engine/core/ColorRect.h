#pragma once
// A plain coloured rectangle.

#include "engine/core/Node.h"

namespace engine {

/// An untextured rectangle of its content size, filled with its colour and opacity. The anchor
/// defaults to (0, 0).
class ColorRect : public Node {
  public:
    static Ptr<ColorRect> create(const Color4B& color, float width, float height);
    void draw(const DrawContext& context) override;

  protected:
    ColorRect() = default;
};

} // namespace engine
