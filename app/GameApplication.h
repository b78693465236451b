#pragma once
// The application object of Quillfire: start-up, and the moves to the background and back.

#include "app/PlayerRunRecorder.h"
#include "common/Enums.h"
#include "engine/core/Node.h"
#include "engine/host/Application.h"
#include "platform/online/OnlineService.h"

#include <memory>
#include <optional>

/// Created once by the host. Launching loads the sounds and atlases, opens the menu on its front
/// page and counts the launch; every frame it delivers the host's messages (the rewarded video's
/// "adwatchevent") on the main thread, and tells the player once when progress cannot be kept.
class GameApplication : public engine::Application {
  public:
    GameApplication() = default;
    ~GameApplication() override;

    /// Eight bits per colour channel and alpha, 24 depth and 8 stencil bits.
    engine::ContextAttributes initContextAttributes() override;
    /// Loads the shared resources, runs the menu scene and updates the launch statistics; never fails.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, tells the battle ("GameEnterBackgroundEvent") and pauses the music.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop and resumes the music.
    void applicationWillEnterForeground() override;
    /// The desktop shell: pause, and keys and pads as a finger, with the keys of the data folder's
    /// key file.
    std::unique_ptr<engine::HostShell> createHostShell() override;
    /// The debug view F3 cycles in the window hosts: frame times, counts, stage, physics shapes.
    std::unique_ptr<engine::DebugView> createDebugView() override;
    /// Whether the desktop bridge offers rewarded videos (false for --no-video); set before launching.
    void setVideoAvailable(bool available) { videoAvailable = available; }
    /// The games service the desktop bridge sends runs to and reads online boards from (--server);
    /// set before launching.
    void setOnline(std::unique_ptr<OnlineService> service) { online = std::move(service); }
    /// The recorder that sends the player's battles to the online boards and starts the day's
    /// challenge (null without an online service).
    PlayerRunRecorder* runRecorder() const { return recorder.get(); }
    /// Plays in `language` and stores it as the language choice (--lang); set before launching.
    void setLanguage(_langoption chosen) { language = chosen; }

  private:
    /// Gives the desktop bridge, when it is the one in use, its overlays and the video setting.
    void setUpDesktopBridge();
    /// Every frame: delivers the host's queued messages as custom events and watches the store.
    void installMessagePump();
    /// The first time the settings store reports that it cannot keep values on disk (an unusable
    /// folder, a full disk), logs why and shows the notice over the running scene.
    void watchStorage();

    /// Carries the per-frame message timer; it belongs to no scene, so it outlives every scene change.
    engine::Ptr<engine::Node> pump;
    /// Applies the language set with setLanguage, before the first scene reads it.
    void applyLanguage();

    bool videoAvailable = true;
    bool toldStorageProblem = false;
    std::optional<_langoption> language;
    std::unique_ptr<OnlineService> online; ///< handed to the desktop bridge at launch
    std::unique_ptr<PlayerRunRecorder> recorder;
};
