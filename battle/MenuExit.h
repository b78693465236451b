#pragma once
// Where a finished run goes: the menu scene opened at a planet.

#include "common/Enums.h"
#include "engine/core/Scene.h"

#include <functional>

/// Makes the scene the battle leaves for. Until the menu scene is built in, no scene is made and the
/// battle ends the application instead of replacing its scene.
class MenuExit {
  public:
    /// Scene maker for a planet id (PLANET_NONE, a conquest planet or PLANET_INFINITY).
    using Factory = std::function<engine::Ptr<engine::Scene>(_planetid)>;

    /// The menu scene opened at `planet`; null while there is no menu to return to.
    static engine::Ptr<engine::Scene> createMenuScene(_planetid planet);
    /// Replaces the scene maker (tests use it); an empty function restores the built-in one.
    static void setFactory(Factory factory);
};
