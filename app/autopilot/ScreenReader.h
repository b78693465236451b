#pragma once
// What the autopilot sees: the running menu or battle layer and node positions on the screen.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>

class GameScene;
class MenuScene;

/// Finds the layers of the running scene and converts node positions to scene (touch) units.
class ScreenReader {
  public:
    /// The running battle layer, or null.
    static GameScene* battle();
    /// How the running battle was decided: "stage_clear", "game_over", or "" while it is undecided
    /// (or no battle runs). The one test of a battle's end for the autopilot, replays and the recorder.
    static std::string battleOutcome();
    /// The running menu layer, or null.
    static MenuScene* menu();
    /// Centre of a node's bounding box in scene units (where a finger would touch it).
    static engine::Vec2 centreOnScreen(const engine::Node& node);
    /// A point of `layer`'s space in scene units.
    static engine::Vec2 toScreen(const engine::Node& layer, const engine::Vec2& point);
};
