#pragma once
// A full-screen node that groups a screen's content.

#include "engine/core/Node.h"

namespace engine {

/// A node sized to the visible area, anchored at the bottom left; screens derive from it.
class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;

  protected:
    Layer() = default;
};

} // namespace engine
