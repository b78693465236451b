/*
 * Drives the game one frame at a time and owns the change from one scene to the next. mainLoop()
 * runs timers, actions and physics, then moves the fade on, swaps in a requested scene, draws, and
 * serves screen captures. A scene request made while another scene runs is only stored until that
 * swap, and with a fade both scenes stay alive until it ends. Scene space has y pointing up and a
 * fixed design width; one transform maps it to the viewport in output pixels, where y points down,
 * and its inverse maps pixels back.
 */
#include "engine/core/Director.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/ColorRect.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

/// A fade between two scenes: the curtain darkens over the old scene for the first half, then clears
/// over the new one.
struct Director::Transition {
    // Held here because runningScene_ already points to the incoming scene during the fade. It
    // gets onExit() and cleanup() only when the fade ends.
    Ptr<Scene> outgoing;
    Ptr<Scene> incoming;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ptr<ColorRect> curtain;

    /// Curtain opacity 0..1 at the current time.
    float coverage() const {
        float half = duration * 0.5f;
        // Rises from 0 to 1 in the first half and falls back in the second. With a duration of 2,
        // elapsed 0.5 gives 0.5, 1 gives 1 and 1.5 gives 0.5. The duration must be above 0, which
        // applyPendingScene() ensures by making a transition only for a positive fade.
        float t = elapsed < half ? elapsed / half : 1.0f - (elapsed - half) / half;
        return std::clamp(t, 0.0f, 1.0f);
    }
    bool showsOutgoing() const { return elapsed < duration * 0.5f; }
};

// Never destroyed: nodes, textures and caches may still reach the Director while the process exits.
Director& Director::getInstance() {
    static Director* instance = new Director();
    return *instance;
}

// Both are defined here because the unique_ptr to Transition needs the complete type, which exists
// only in this source file.
Director::Director() = default;
Director::~Director() = default;

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (!scene) return;
    if (runningScene_ || transition_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter(), so code called from there already sees this scene as the running one.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(const Ptr<Scene>& scene, float fadeSeconds, const Color3B& fadeColor) {
    if (!scene) return;
    // With nothing on screen there is nothing to fade from, so the scene starts at once and the
    // fade arguments are dropped.
    if (!runningScene_ && !transition_) {
        runWithScene(scene);
        return;
    }
    // Only one request is kept: a later call in the same frame replaces the scene, fade time and
    // colour of an earlier one.
    nextScene_ = scene;
    nextFadeSeconds_ = fadeSeconds;
    nextFadeColor_ = fadeColor;
}

Scene* Director::getRunningScene() const {
    return runningScene_;
}

bool Director::isInTransition() const {
    return transition_ != nullptr;
}

void Director::mainLoop(float dt) {
    // While not animating the whole frame is skipped, including drawing, captures and the frame
    // count.
    if (!animating_) return;
    deltaTime_ = dt;
    scheduler_.update(dt);
    // Read after the timers ran, so a time scale changed by a timer already counts for this
    // frame's actions and physics.
    float scaled = dt * scheduler_.getTimeScale();
    actionManager_.update(scaled);
    if (runningScene_ && runningScene_->getWorld()) {
        // Keeps the scene, and with it the world, alive until the step returns, even if code
        // called from it clears runningScene_.
        Ptr<Scene> hold = runningScene_;
        hold->getWorld()->step(scaled);
    }
    // Uses the unscaled dt, so slow motion doesn't stretch a fade. Running before
    // applyPendingScene() means a new fade is first drawn at elapsed 0, with a clear curtain.
    advanceTransition(dt);
    applyPendingScene();
    if (renderer_) drawScene();
    // After drawing, so a capture asked for earlier in the frame shows that same frame.
    runCaptures();
    ++totalFrames_;
    if (frameObserver_) frameObserver_();
}

void Director::advanceTransition(float dt) {
    if (!transition_) return;
    transition_->elapsed += dt;
    if (transition_->elapsed >= transition_->duration) finishTransition();
}

void Director::finishTransition() {
    // Moved out first, so isInTransition() is already false inside the scene callbacks and none of
    // them can finish the same fade twice.
    std::unique_ptr<Transition> done = std::move(transition_);
    if (done->outgoing) {
        done->outgoing->onExit();
        done->outgoing->cleanup();
    }
    // Skipped if a callback above has made another scene, or none, the running one.
    if (done->incoming == runningScene_) done->incoming->onEnterTransitionDidFinish();
}

// Scene changes wait for the end of the frame, so no callback runs on a scene that has gone.
void Director::applyPendingScene() {
    if (!nextScene_) return;
    Ptr<Scene> next = std::move(nextScene_);
    // A new request cuts a running fade short: the oldest scene leaves and the incoming one gets
    // its finish call before it becomes the outgoing scene itself.
    if (transition_) finishTransition();
    if (next == runningScene_) return;
    Ptr<Scene> previous = std::move(runningScene_);
    runningScene_ = next;
    // Without a fade the old scene is fully torn down before the new one enters. With one, the new
    // scene enters first and the old one leaves in finishTransition().
    if (nextFadeSeconds_ <= 0.0f) {
        if (previous) {
            previous->onExit();
            previous->cleanup();
        }
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    transition_ = std::make_unique<Transition>();
    transition_->outgoing = std::move(previous);
    transition_->incoming = next;
    transition_->duration = nextFadeSeconds_;
    Color3B c = nextFadeColor_;
    Size visible = getVisibleSize();
    transition_->curtain = ColorRect::create({c.r, c.g, c.b, 255}, visible.width, visible.height);
    next->onEnter();
}

void Director::drawScene() {
    if (!renderer_) return;
    // Real time, not the game's clock: the figure is for the hosts' frame-time graph only.
    auto began = std::chrono::steady_clock::now();
    renderer_->beginFrame({0, 0, 0, 255});
    drawBackdrop();
    // Nothing the scene places outside its frame shows on the bars around it.
    if (viewport_.size.width > 0 && viewport_.size.height > 0) renderer_->setClipRect(viewport_);
    DrawContext root;
    root.renderer = renderer_;
    root.transform = getSceneToPixelTransform();
    if (transition_) {
        Scene* shown =
            transition_->showsOutgoing() ? transition_->outgoing.get() : transition_->incoming.get();
        if (shown) shown->visit(root);
        ColorRect* curtain = transition_->curtain;
        Size visible = getVisibleSize();
        // Fitted anew on each draw, because the visible size changes with the frame or design
        // size.
        curtain->setContentSize(visible);
        curtain->setOpacity(static_cast<uint8_t>(std::lround(transition_->coverage() * 255.0f)));
        curtain->visit(root);
    } else if (runningScene_) {
        runningScene_->visit(root);
    }
    // Drawn after the curtain, so a fade never darkens the overlay.
    if (overlay_) overlay_->visit(root);
    renderer_->endFrame();
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

Node& Director::getBackdrop() {
    if (!backdrop_) backdrop_ = Node::create();
    return *backdrop_;
}

// The bars' art, then the frame's rectangle black again: the scene draws on exactly what it would
// without a backdrop.
void Director::drawBackdrop() {
    if (!backdrop_ || backdrop_->getChildrenCount() == 0) return;
    DrawContext bars;
    bars.renderer = renderer_;
    // Backdrop children are placed in output pixels with y up from the bottom edge. With an output
    // height of 1920, y = 0 lands on pixel row 1920 and y = 1920 on row 0.
    bars.transform.d = -1.0f;
    bars.transform.ty = float(renderer_->getOutputHeight());
    backdrop_->visit(bars);
    // Without a set viewport this is the full frame size, so the black rectangle covers the
    // backdrop across that whole area.
    Rect frame = getViewport();
    const Color4B black{0, 0, 0, 255};
    const Vertex corners[4] = {{frame.getMinX(), frame.getMinY(), black, 0, 0},
                               {frame.getMaxX(), frame.getMinY(), black, 0, 0},
                               {frame.getMinX(), frame.getMaxY(), black, 0, 0},
                               {frame.getMaxX(), frame.getMaxY(), black, 0, 0}};
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    renderer_->drawTriangles(nullptr, corners, 4, indices, 6, BlendMode::Opaque);
}

Node& Director::getOverlay() {
    if (!overlay_) overlay_ = Node::create();
    return *overlay_;
}

void Director::captureScreen(std::function<void(bool, const std::string&)> callback,
                             const std::string& fileName) {
    captures_.push_back({std::move(callback), fileName});
}

void Director::runCaptures() {
    if (captures_.empty()) return;
    std::vector<Capture> due;
    // The list is swapped out before the loop, so a callback may ask for another capture: it joins
    // the next round instead of changing the vector being walked.
    due.swap(captures_);
    for (Capture& capture : due) {
        std::string path = !capture.fileName.empty() && capture.fileName.front() == '/'
                               ? capture.fileName
                               : Resources::getWritablePath() + capture.fileName;
        bool saved = false;
        if (renderer_) {
            int width = 0, height = 0;
            std::vector<uint8_t> pixels = readViewportPixels(width, height);
            saved = !pixels.empty() && savePng(path, width, height, pixels);
        }
        if (!saved) Log::warn("[engine] screen capture to %s failed", path.c_str());
        // Called on failure too, with false, so a caller waiting for the result isn't left
        // hanging.
        if (capture.callback) capture.callback(saved, path);
    }
}

// A capture shows the frame only, never the bars around it.
std::vector<uint8_t> Director::readViewportPixels(int& width, int& height) {
    // Needs a renderer; runCaptures() checks for one before calling.
    std::vector<uint8_t> pixels = renderer_->readPixels();
    int outputWidth = renderer_->getOutputWidth(), outputHeight = renderer_->getOutputHeight();
    Rect viewport = getViewport();
    int left = std::clamp(int(std::lround(viewport.origin.x)), 0, outputWidth);
    int top = std::clamp(int(std::lround(viewport.origin.y)), 0, outputHeight);
    // The limits shrink by left and top, so the cut-out never reaches past the output even when
    // the viewport does.
    width = std::clamp(int(std::lround(viewport.size.width)), 0, outputWidth - left);
    height = std::clamp(int(std::lround(viewport.size.height)), 0, outputHeight - top);
    // Four bytes per pixel. Any other size, such as an empty read, returns no pixels, which the
    // caller counts as a failed capture.
    if (pixels.size() != size_t(outputWidth) * size_t(outputHeight) * 4) return {};
    if (left == 0 && top == 0 && width == outputWidth && height == outputHeight) return pixels;
    std::vector<uint8_t> cropped(size_t(width) * size_t(height) * 4);
    for (int row = 0; row < height; ++row) {
        // For an output 100 pixels wide with left 10 and top 2, the first row starts at byte (2 *
        // 100 + 10) * 4 = 840.
        const uint8_t* from = &pixels[(size_t(top + row) * size_t(outputWidth) + size_t(left)) * 4];
        std::copy(from, from + size_t(width) * 4, &cropped[size_t(row) * size_t(width) * 4]);
    }
    return cropped;
}

void Director::setFrameSize(const Size& pixels) {
    // Sizes that aren't positive are ignored and the old one stays, since getVisibleSize() divides
    // by the width.
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) designSize_ = Size(width, height);
}

Size Director::getVisibleSize() const {
    // The width is always the design width and the height follows the frame's shape: design width
    // 640 on a 1280 x 1920 frame gives 640 x 960.
    return {designSize_.width, frameSize_.height * designSize_.width / frameSize_.width};
}

Rect Director::getViewport() const {
    if (viewport_.size.width > 0 && viewport_.size.height > 0) return viewport_;
    return {0, 0, frameSize_.width, frameSize_.height};
}

AffineTransform Director::getSceneToPixelTransform() const {
    Rect viewport = getViewport();
    Size visible = getVisibleSize();
    AffineTransform t;
    t.a = viewport.size.width / visible.width;
    // Negative because scene y points up and pixel y down. With 640 x 960 visible in a 1280 x 1920
    // viewport at (100, 0), the scales are 2 and -2, so scene (0, 0) maps to pixel (100, 1920) and
    // (320, 480) to (740, 960).
    t.d = -viewport.size.height / visible.height;
    t.tx = viewport.origin.x;
    t.ty = viewport.origin.y + viewport.size.height;
    return t;
}

Vec2 Director::convertPixelToScene(const Vec2& pixel) const {
    return getSceneToPixelTransform().inverse().apply(pixel);
}

void Director::reset() {
    // Dropped before anything else, so a scene that was only waiting is never entered.
    nextScene_.reset();
    if (transition_) {
        // Only the outgoing scene is ended here. The incoming one is runningScene_ and leaves in
        // the next block, without its finish call.
        std::unique_ptr<Transition> dropped = std::move(transition_);
        if (dropped->outgoing) {
            dropped->outgoing->onExit();
            dropped->outgoing->cleanup();
        }
    }
    if (runningScene_) {
        Ptr<Scene> dropped = std::move(runningScene_);
        dropped->onExit();
        dropped->cleanup();
    }
    // Cleared after the scenes have left, so timers, actions or listeners added during their exit
    // go too.
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.0f);
    actionManager_.removeAllActions();
    eventDispatcher_.removeAllEventListeners();
    captures_.clear();
    // The overlay and backdrop nodes themselves stay, so references from getOverlay() and
    // getBackdrop() remain valid. Frame and design size are kept as well.
    if (overlay_) overlay_->removeAllChildren();
    if (backdrop_) backdrop_->removeAllChildren();
    viewport_ = Rect();
    animating_ = true;
    ending_ = false;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
}

} // namespace engine
