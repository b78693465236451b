#pragma once
// What the host around the game adds to the desktop bridge, beyond the overlays.

#include "platform/DesktopPlatformBridge.h"

/// Built once per host: in the desktop window it adds nothing; in the browser every analytics record
/// also goes to the console and a shared screenshot is downloaded as well as noticed.
class HostHooks {
  public:
    /// Call after DesktopOverlays::attach, whose hooks it keeps.
    static void attach(DesktopPlatformBridge& bridge);
};
