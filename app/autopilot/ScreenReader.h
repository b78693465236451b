#pragma once
// What the autopilot sees: the running menu or battle layer and node positions on the screen.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

class GameScene;
class MenuScene;

/// Finds the layers of the running scene and converts node positions to scene (touch) units.
class ScreenReader {
  public:
    /// The running battle layer, or null.
    static GameScene* battle();
    /// The running menu layer, or null.
    static MenuScene* menu();
    /// Centre of a node's bounding box in scene units (where a finger would touch it).
    static engine::Vec2 centreOnScreen(const engine::Node& node);
    /// A point of `layer`'s space in scene units.
    static engine::Vec2 toScreen(const engine::Node& layer, const engine::Vec2& point);
};
