#pragma once
// The engine showcase program: one screen that exercises the engine; kept as an engine test.

#include "engine/host/Application.h"
#include "engine/host/TouchTracker.h"

#include <memory>

/// Launches the showcase screen; in the background it stops the frame loop. With the autopilot a
/// synthetic finger taps and drags across the screen.
class ShowcaseApplication : public engine::Application {
  public:
    explicit ShowcaseApplication(bool autopilot = false) : autopilot_(autopilot) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Prints what the showcase did (frames, contacts, touches, sounds, atlas frames, fonts).
    void printSummary() const;

  private:
    void startAutopilot();

    bool autopilot_;
    engine::TouchTracker finger_;
};
