#pragma once
// Where a finished run goes: the menu scene opened at a planet. The battle does not know the menu;
// the menu module gives it its scene maker, so the layers stay one-way.

#include "common/Enums.h"
#include "engine/core/Scene.h"

#include <functional>

/// Makes the scene the battle leaves for: the menu's scene, unless a test installs another maker.
/// When no scene can be made the battle ends the application instead of replacing its scene.
class MenuExit {
  public:
    /// Scene maker for a planet id (PLANET_NONE, a conquest planet or PLANET_INFINITY).
    using Factory = std::function<engine::Ptr<engine::Scene>(_planetid)>;

    /// The menu scene opened at `planet`; null when it cannot be made.
    static engine::Ptr<engine::Scene> createMenuScene(_planetid planet);
    /// Replaces the scene maker (tests use it); an empty function restores the menu's own.
    static void setFactory(Factory factory);
    /// The menu's own scene maker, given once by the menu module as the program starts.
    static bool setMenuFactory(Factory factory);
};
