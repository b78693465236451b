/*
 * Runs the Director without a window: frames step the virtual clock, and touches and keys are
 * handed straight to its EventDispatcher. HeadlessHost owns the touch tracker and an optional
 * offscreen renderer, which it lends to the Director and takes back on destruction.
 * runHeadlessHost builds on it to run a whole application for a number of frames, with a
 * screenshot if asked, and turns the outcome into an exit code.
 */
#include "engine/host/headless/HeadlessHost.h"

#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "engine/host/TouchTracker.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/headless/OffscreenRenderer.h"

namespace engine {

namespace {

constexpr uint64_t MICROS_PER_SECOND = 1'000'000;
constexpr uint64_t FRAMES_PER_SECOND = 60;
/// Frames a headless run lasts when --frames is not given: ten seconds of game time.
constexpr uint64_t DEFAULT_HEADLESS_FRAMES = 600;

/// Virtual time at the end of frame `frame`: whole microseconds, so 60 frames are exactly one second
/// (frames last 16666 or 16667 µs).
uint64_t frameEndMicros(uint64_t frame) {
    // Dividing the running total, not adding up rounded frames, keeps the error from growing:
    // frames 1, 2 and 3 end at 16666, 33333 and 50000.
    return frame * MICROS_PER_SECOND / FRAMES_PER_SECOND;
}

} // namespace

struct HeadlessHost::Impl {
    // Whether the clock was already virtual before this host, so that the destructor returns to
    // wall time only if the host made the switch.
    bool wasVirtual = false;
    TouchTracker touches;
    std::unique_ptr<SdlRenderer> renderer;
    Size frameSize;
};

HeadlessHost::HeadlessHost(int frameWidth, int frameHeight) : impl_(std::make_unique<Impl>()) {
    impl_->wasVirtual = Clock::isVirtual();
    impl_->frameSize = Size(float(frameWidth), float(frameHeight));
    Clock::useVirtual();
    Director::getInstance().setFrameSize(impl_->frameSize);
}

HeadlessHost::~HeadlessHost() {
    Director& director = Director::getInstance();
    // The Director holds a plain pointer, so it must let go before the renderer is destroyed. A
    // renderer that someone else has attached since is left in place.
    if (impl_->renderer && director.getRenderer() == impl_->renderer.get()) director.setRenderer(nullptr);
    impl_->renderer.reset();
    if (!impl_->wasVirtual) Clock::useWall();
}

void HeadlessHost::runFrames(uint64_t count) {
    Director& director = Director::getInstance();
    for (uint64_t i = 0; i < count; ++i) {
        // The clock moves first, so code run by mainLoop already reads the new frame's time.
        Clock::advanceFrame();
        ++frames_;
        // A stopped Director (the application is in the background) runs no frame; time still passes.
        if (director.isAnimating()) director.mainLoop(float(FRAME_SECONDS));
    }
}

void HeadlessHost::touchBegan(int id, const Vec2& location) {
    touches(EventDispatcher::TOUCH_BEGAN, {{id, location}});
}

void HeadlessHost::touchMoved(int id, const Vec2& location) {
    touches(EventDispatcher::TOUCH_MOVED, {{id, location}});
}

void HeadlessHost::touchEnded(int id, const Vec2& location) {
    touches(EventDispatcher::TOUCH_ENDED, {{id, location}});
}

void HeadlessHost::touches(int phase, const std::vector<std::pair<int, Vec2>>& touches) {
    impl_->touches.dispatch(phase, touches);
}

void HeadlessHost::tap(const Vec2& location, int id) {
    touchBegan(id, location);
    touchEnded(id, location);
}

void HeadlessHost::keyReleased(int keyCode) {
    Director::getInstance().getEventDispatcher().dispatchKey(static_cast<KeyCode>(keyCode), false);
}

bool HeadlessHost::enableRendering() {
    // Created once and kept; later calls only attach it to the Director again. After a failure the
    // next call tries anew.
    if (!impl_->renderer) {
        impl_->renderer =
            OffscreenRenderer::create(int(impl_->frameSize.width), int(impl_->frameSize.height));
        if (!impl_->renderer) {
            Log::warn("[headless] rendering is off: the offscreen OpenGL renderer could not be created");
            return false;
        }
    }
    Director::getInstance().setRenderer(impl_->renderer.get());
    return true;
}

Renderer* HeadlessHost::getRenderer() const {
    return impl_->renderer.get();
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    if (!enableRendering()) return false;
    // An extra draw outside the frame loop: neither the clock nor the frame count moves, so a
    // screenshot does not change the run's timing.
    Director::getInstance().drawScene();
    return captureRendererToPng(*impl_->renderer, path);
}

namespace {

/// Writes the screenshot the options ask for; false when it was asked for and failed.
bool writeRequestedScreenshot(HeadlessHost& host, const HostOptions& options) {
    // Captures what the last frame left in the renderer without drawing again, unlike
    // saveScreenshot.
    Renderer* renderer = host.getRenderer();
    bool saved = renderer && captureRendererToPng(*renderer, options.screenshotPath);
    if (saved)
        Log::notice("[headless] screenshot of frame %llu written to %s",
                    (unsigned long long)host.getFrameCount(), options.screenshotPath.c_str());
    return saved;
}

} // namespace

int runHeadlessHost(Application& app, const HostOptions& options) {
    applyCommonOptions(options);
    Audio::setBackend(Audio::createBackend("null"));
    HeadlessHost host(options.windowWidth, options.windowHeight);
    bool wantsScreenshot = !options.screenshotPath.empty();
    // Attached before the application launches, so a run that cannot deliver its screenshot stops
    // at once and the frames that follow are drawn.
    if (wantsScreenshot && !host.enableRendering()) {
        Log::warn("[headless] cannot take the screenshot: no renderer");
        return 1;
    }
    app.initContextAttributes();
    if (!app.applicationDidFinishLaunching()) {
        Log::warn("[headless] the application failed to launch");
        return 1;
    }
    uint64_t frames = options.frames.value_or(DEFAULT_HEADLESS_FRAMES);
    // Starts out as failed when a screenshot is wanted. If its frame is never reached, say frame
    // 700 of a 600-frame run, it stays so and the run returns 1.
    bool screenshotOk = !wantsScreenshot;
    Director& director = Director::getInstance();
    // One frame at a time, so that the Director's ending and the screenshot's frame are noticed
    // right after the frame concerned.
    while (host.getFrameCount() < frames && !director.isEnding()) {
        host.runFrames(1);
        if (wantsScreenshot && host.getFrameCount() == options.screenshotFrame) {
            screenshotOk = writeRequestedScreenshot(host, options);
        }
    }
    // Frame 0 means the last frame: inside the loop the count is at least 1, so 0 never matches
    // there.
    if (wantsScreenshot && options.screenshotFrame == 0)
        screenshotOk = writeRequestedScreenshot(host, options);
    Log::print("[headless] ran %llu frames (%.3f s of game time)%s", (unsigned long long)host.getFrameCount(),
               double(frameEndMicros(host.getFrameCount())) / double(MICROS_PER_SECOND),
               director.isEnding() ? "; the application ended" : "");
    // Comes after the last use of isEnding, and while the host and its renderer still exist.
    director.reset();
    if (!screenshotOk) {
        Log::warn("[headless] no screenshot was written to %s", options.screenshotPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace engine
