#include "platform/HostHooks.h"

// The desktop keeps analytics in their file and shared screenshots where they were written.
void HostHooks::attach(DesktopPlatformBridge&) {}
