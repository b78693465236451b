#pragma once
// Fixed-step frames on the virtual clock, with touches injected by code. Used by tests, benchmarks,
// the autopilot and `--headless` runs.

#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// Drives the Director headless: every frame advances the virtual clock by exactly 1/60 s and calls
/// Director::mainLoop. Draws nothing unless a renderer is attached (enableRendering), in which case it
/// draws through SDL's offscreen video driver and OpenGL renderer (Mesa's software OpenGL).
class HeadlessHost {
  public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    /// Sets up the Director (frame size, virtual clock, null audio unless audio is installed).
    explicit HeadlessHost(int frameWidth = 540, int frameHeight = 960);
    ~HeadlessHost();

    /// Runs `count` frames.
    void runFrames(uint64_t count);
    /// Runs frames until `done()` is true or `maxFrames` pass; returns true when done() became true.
    template <class Predicate> bool runUntil(Predicate done, uint64_t maxFrames) {
        for (uint64_t i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    uint64_t getFrameCount() const { return frames_; }

    // Touches in scene units (origin bottom left); delivered at once, synchronously.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    /// Several touches in one all-at-once event: phase is EventDispatcher::TOUCH_*.
    void touches(int phase, const std::vector<std::pair<int, Vec2>>& touches);
    /// A tap: began and ended at the same point.
    void tap(const Vec2& location, int id = 0);
    void keyReleased(int keyCode);

    /// Draws from now on with the offscreen OpenGL renderer; false (logged) when unavailable.
    bool enableRendering();
    Renderer* getRenderer() const;
    /// Draws the current scene and writes it as PNG; false on failure.
    bool saveScreenshot(const std::string& path);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t frames_ = 0;
};

} // namespace engine
