#pragma once
// The application base: the lifecycle the host drives.

#include <memory>

namespace engine {

class DebugView;
class HostShell;

/// Bits per channel of the rendering surface.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The game's application object derives from this; the host calls the lifecycle in this order:
/// initContextAttributes, applicationDidFinishLaunching, then any number of
/// applicationDidEnterBackground / applicationWillEnterForeground pairs.
class Application {
  public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual ContextAttributes initContextAttributes() { return {}; }
    /// Returns false when launching failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// The desktop layer a window host runs around the game (pause, keyboard and pad controls);
    /// null (the default) for none. Called by the window host after launching.
    virtual std::unique_ptr<HostShell> createHostShell();
    /// The developer's view the window hosts toggle with F3; null (the default) for none.
    virtual std::unique_ptr<DebugView> createDebugView();
};

} // namespace engine
