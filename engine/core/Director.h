#pragma once
// The Director runs scenes, drives each frame and knows the screen geometry.

#include "engine/base/Types.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

/// Device languages the game distinguishes.
enum class LanguageType { English, Korean, Other };

/// Runs the current scene and steps the frame. One frame (mainLoop(dt)) does, in order: the
/// scheduler (per-frame updates, then timers), the actions, the running scene's physics world, a
/// pending scene change, then drawing (when a renderer is attached) and pending screen captures.
///
/// Screen geometry: a design resolution with the fixed-width policy: the visible width equals the
/// design width and the visible height follows the frame's aspect (frame height × design width /
/// frame width). The visible origin is (0, 0).
class Director {
  public:
    static Director& getInstance();

    void runWithScene(const Ptr<Scene>& scene);
    /// Replaces the running scene at the end of this frame, through a fade of `fadeSeconds` (0 = at
    /// once) over `fadeColor`. With a fade the new scene enters (and becomes the running scene) at
    /// once while the old one is still shown under the darkening curtain; after `fadeSeconds` of real
    /// time the old scene exits and is cleaned up, then the new one gets onEnterTransitionDidFinish.
    void replaceScene(const Ptr<Scene>& scene, float fadeSeconds = 0.0f,
                      const Color3B& fadeColor = Color3B::BLACK);
    Scene* getRunningScene() const;
    /// True while a fade transition is running.
    bool isInTransition() const;

    /// One frame of dt seconds (hosts call this).
    void mainLoop(float dt);
    /// Draws the running scene (and a transition) with the attached renderer.
    void drawScene();
    /// Real seconds the last drawScene took (0 before the first); for the hosts' frame-time figures.
    double getLastDrawSeconds() const { return lastDrawSeconds_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    /// Nodes drawn above the running scene (and a transition) in every drawn frame, belonging to
    /// no scene: the host's own layer (pause overlay, volume bar, pointer). Scene units. Its actions
    /// and timers are not run by the Director; the host animates it.
    Node& getOverlay();
    /// Nodes drawn first in every drawn frame, over the whole output: what the bars around the
    /// frame show. Output pixels with the origin at the bottom left, y up. The frame's rectangle is
    /// cleared to black again after them, so they never show inside it. The host animates them.
    Node& getBackdrop();
    Renderer* getRenderer() const { return renderer_; }

    /// Frame interval the host aims for (seconds).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Background/foreground: a stopped Director runs no frames.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Asks the host to end the application after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    void setDisplayStats(bool on) { displayStats_ = on; }
    void setDepthTest(bool on) { depthTest_ = on; }

    /// Frame size in pixels: the surface the scene is laid out for (set by the host).
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    /// Where the frame is drawn in the renderer's output, in output pixels (top-left origin): a
    /// host that letterboxes the frame into a larger window sets it. An empty rectangle (the
    /// default) means the output is the frame.
    void setViewport(const Rect& outputPixels) { viewport_ = outputPixels; }
    /// The viewport in output pixels; the whole frame when none is set.
    Rect getViewport() const;
    /// Design resolution with the fixed-width policy.
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }
    /// Scene units to output pixels (top-left origin, inside the viewport) and back, for the hosts.
    AffineTransform getSceneToPixelTransform() const;
    Vec2 convertPixelToScene(const Vec2& pixel) const;

    LanguageType getDeviceLanguage() const { return language_; }
    void setDeviceLanguage(LanguageType language) { language_ = language; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }
    /// dt of the current frame (seconds) and frames run so far.
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Called at the very end of every frame mainLoop runs, once the frame count has moved on (the
    /// online boards' recorder looks at the battle there); an empty function stops it. reset() keeps it.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    /// After the current frame is drawn, writes the screen to `fileName` in the writable directory
    /// (PNG) and calls back with success and the full path. Without a renderer it fails (false).
    void captureScreen(std::function<void(bool, const std::string&)> callback, const std::string& fileName);
    /// True while a capture waits for a drawn frame (a host that skips drawing some frames asks).
    bool hasPendingCaptures() const { return !captures_.empty(); }

    /// Drops every scene, listener, action and timer (tests and shutdown).
    void reset();

  private:
    void drawBackdrop();
    Director();
    ~Director();
    struct Transition;
    void applyPendingScene();
    void advanceTransition(float dt);
    void finishTransition();
    void runCaptures();
    std::vector<uint8_t> readViewportPixels(int& width, int& height);
    Ptr<Scene> runningScene_;
    Ptr<Scene> nextScene_;
    float nextFadeSeconds_ = 0.0f;
    Color3B nextFadeColor_ = Color3B::BLACK;
    std::unique_ptr<Transition> transition_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    Renderer* renderer_ = nullptr;
    Ptr<Node> overlay_;
    Ptr<Node> backdrop_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ending_ = false;
    bool displayStats_ = false;
    bool depthTest_ = false;
    Size frameSize_{540, 960};
    Size designSize_{540, 960};
    Rect viewport_;
    LanguageType language_ = LanguageType::English;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    std::function<void()> frameObserver_;
    double lastDrawSeconds_ = 0.0;
    struct Capture {
        std::function<void(bool, const std::string&)> callback;
        std::string fileName;
    };
    std::vector<Capture> captures_;
};

} // namespace engine
