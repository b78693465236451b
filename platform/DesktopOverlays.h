#pragma once
// Connects the desktop bridge's hooks to the overlays that draw the host's screens.

#include "platform/DesktopPlatformBridge.h"

/// Gives a DesktopPlatformBridge its pictures: the leaderboard overlay, the sponsor countdown for
/// rewarded videos and the "saved" notice for shares, each over the running scene.
class DesktopOverlays {
  public:
    /// Sets the three hooks of `bridge`; the overlays are scene nodes, so they run headless too.
    static void attach(DesktopPlatformBridge& bridge);
};
