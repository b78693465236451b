#pragma once
// Driven input (a replay, the autopilot) into the headless host and its application.

#include "engine/host/Application.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/host/headless/ReplayInput.h"

namespace engine {

/// Touches and keys go to the headless host, the lifecycle to the application, as a phone's would.
class HeadlessInput : public ReplayInput {
  public:
    HeadlessInput(HeadlessHost& host, Application& app) : host_(host), app_(app) {}
    void touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) override {
        host_.touches(phase, fingers);
    }
    void lifecycle(bool background) override {
        if (background)
            app_.applicationDidEnterBackground();
        else
            app_.applicationWillEnterForeground();
    }
    void keyReleased(int keyCode) override { host_.keyReleased(keyCode); }

  private:
    HeadlessHost& host_;
    Application& app_;
};

} // namespace engine
