#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/host/Application.h"
#include "engine/host/BarBackdrop.h"
#include "engine/host/DebugView.h"
#include "engine/host/FixedStep.h"
#include "engine/host/FrameFit.h"
#include "engine/host/FrameStopwatch.h"
#include "engine/host/Host.h"
#include "engine/host/HostShell.h"
#include "engine/host/TextPrompt.h"
#include "engine/host/TouchTracker.h"
#include "engine/host/web/BrowserInput.h"
#include "engine/host/web/BrowserStore.h"
#include "engine/host/web/LateSounds.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <cstdio>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

namespace {

/// The longest real step the shell and the bars are given: a tab that was slow to draw must not make
/// their animations jump.
constexpr double MAX_FRAME_SECONDS = 0.1;

// Suspends the game until the browser's next animation frame (ASYNCIFY unwinds the C++ stack and
// rewinds it here), so the loop below reads like the desktop's while the page stays responsive.
// A hidden page gets no animation frames, so the game simply waits there.
// Once another tab has taken the store over, the wait never ends: this tab's game stops where it is.
// clang-format off
EM_ASYNC_JS(double, qf_wait_animation_frame, (), {
    return await new Promise(resolve => {
        if (!(Module.quillfireStore && Module.quillfireStore.released)) requestAnimationFrame(resolve);
    });
});
// clang-format on

// The page's own prompt: the text typed, in a buffer the caller frees, or null when cancelled.
// clang-format off
EM_JS(char*, qf_page_prompt, (const char* title, const char* text), {
    const typed = window.prompt(UTF8ToString(title), UTF8ToString(text));
    return typed === null ? 0 : stringToNewUTF8(typed);
});
// clang-format on

// True when the browser's preferred language is Korean (the device language of a first start), by
// the rule the page's own words follow.
// clang-format off
EM_JS(int, qf_browser_prefers_korean, (), {
    if (Module.page && Module.page.browserLanguage) return Module.page.browserLanguage() === "ko" ? 1 : 0;
    return (navigator.language || "").toLowerCase().startsWith("ko") ? 1 : 0;
});
// clang-format on

// How many times as fast as real time the game runs: the page's "speed" URL option, 1 to 16, so a
// whole planet can be watched (or tested) fast-forwarded. Every step is still a 1/60 s frame, so a
// fast-forwarded run plays, and verifies, as one at normal speed.
// clang-format off
EM_JS(int, qf_page_speed, (), {
    const speed = parseInt(new URLSearchParams(location.search).get("speed") || "1", 10);
    return speed >= 1 && speed <= 16 ? speed : 1;
});
// clang-format on

// True when the page's URL asks for the debug view from the start (?debug=1).
// clang-format off
EM_JS(int, qf_debug_requested, (), {
    return new URLSearchParams(location.search).get("debug") === "1" ? 1 : 0;
});
// clang-format on

// Tells the page that the player quit (the pause screen's Quit, then Yes): a page cannot close, so
// it starts the game again at its front page.
// clang-format off
EM_JS(void, qf_report_game_ended, (), {
    if (Module.quillfireGameEnded) Module.quillfireGameEnded();
});
// clang-format on

// Reports each frame's duration to the page (its frame-time figures).
// clang-format off
EM_JS(void, qf_report_frame, (double millis), {
    if (Module.onGameFrame) Module.onGameFrame(millis);
});
// clang-format on

// Puts a message where the player sees it: the page's notice bar (and the console).
// clang-format off
EM_JS(void, qf_show_notice, (const char* text), {
    const message = UTF8ToString(text);
    console.warn(message);
    if (Module.page && Module.page.notice) Module.page.notice(message);
});
// clang-format on

// The screen's safe-area insets (a notch, a home bar) in canvas pixels: top, right, bottom, left.
// The page's style holds them as custom properties set from env(safe-area-inset-*).
// clang-format off
EM_JS(void, qf_safe_insets, (float* out), {
    const canvas = Module.canvas;
    const style = getComputedStyle(document.documentElement);
    const box = canvas.getBoundingClientRect();
    const scale = box.width > 0 ? canvas.width / box.width : 1;
    ["--safe-top", "--safe-right", "--safe-bottom", "--safe-left"].forEach((name, i) => {
        const css = parseFloat(style.getPropertyValue(name)) || 0;
        HEAPF32[(out >> 2) + i] = Math.max(0, css * scale);
    });
});
// clang-format on

/// The canvas, its renderer and the state of one run in the page.
class WebHost {
  public:
    WebHost(Application& app, const HostOptions& options) : app_(app), options_(options) {}
    ~WebHost();
    /// Creates the canvas's window and renderer; false (logged) on failure.
    bool open();
    /// The game's pause layer: a hidden page pauses, and the player resumes from its screen.
    void setShell(std::unique_ptr<HostShell> shell) { shell_ = std::move(shell); }
    int run();
    /// The debug view F3 cycles (null for none), shown from the start with ?debug=1.
    void setDebugView(std::unique_ptr<DebugView> view);

  private:
    /// The loop when an input source drives the run: fixed 1/60 s steps, `speed` per animation frame.
    int runDriven();
    /// One driven step, drawn or not; false when the run is over.
    bool stepDriven(bool draw);
    void pumpSdlEvents();
    void deliverInput();
    /// A key for the shell (the pause screen, the keyboard's controls), else for the game.
    void deliverKey(const BrowserInput::Report& report);
    /// F3 cycles the debug view; false for any other key.
    bool deliverDebugKey(const BrowserInput::Report& report);
    /// A driven run hears no player: of the page's input, only F3 is kept.
    void takeDrivenInput();
    void enterBackground();
    void enterForeground();
    void syncFrameSize();
    /// The part of the canvas inside the safe-area insets; its top left corner becomes `safeOrigin_`.
    Size safeArea();
    void present();
    /// The present, timed, and the frame's times handed to the debug view.
    void presentFrame(FrameStopwatch& stopwatch);
    /// A finger report on the scene: a press on a bar is dropped with the rest of its finger's reports.
    void deliverFinger(const BrowserInput::Report& report);

    Application& app_;
    const HostOptions& options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    BrowserInput input_;
    TouchTracker touches_;
    /// The frame the scene is laid out for (chosen at launch) and its fit into the canvas.
    Size frame_;
    FrameFit fit_;
    /// The art on the bars around the frame (a phone in portrait has none).
    BarBackdrop backdrop_;
    /// Where the safe area (which the fit fills) starts on the canvas, in canvas pixels.
    Vec2 safeOrigin_;
    /// Fingers that went down on a bar; the rest of their reports are dropped.
    std::set<int> onBars_;
    std::unique_ptr<DebugView> debugView_;
    std::unique_ptr<HostShell> shell_;
    bool background_ = false;
    uint64_t frames_ = 0;
};

WebHost::~WebHost() {
    // The bars' textures go while their renderer is still there.
    backdrop_.setEnabled(false);
    touches_.cancelAll();
    debugView_.reset();
    shell_.reset();
    releaseEngine(renderer_.get());
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WebHost::open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::print("[web] SDL cannot start video: %s", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // This loop hands the browser its turn (qf_wait_animation_frame); SDL must not yield on its own
    // inside a buffer swap, deep in calls the instrumentation does not follow.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    // The page's style sizes the canvas to the whole viewport; a resizable high-DPI window follows
    // that size in device pixels.
    window_ = SDL_CreateWindow("Quillfire", 0, 0, options_.windowWidth, options_.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::print("[web] cannot use the canvas: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Log::print("[web] no WebGL renderer for the canvas: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(nullptr, renderer, true);
    // As on the desktop: the scene is laid out once for the launch canvas's shape; later sizes
    // (a turned phone, a resized window) only rescale it into the bars.
    frame_ = options_.frameWidth > 0 && options_.frameHeight > 0
                 ? Size(float(options_.frameWidth), float(options_.frameHeight))
                 : FrameFit::chooseFrame(safeArea());
    Director::getInstance().setFrameSize(frame_);
    syncFrameSize();
    Log::print("[web] %dx%d canvas, \"%s\" renderer", renderer_->getOutputWidth(),
               renderer_->getOutputHeight(), renderer_->getDriverName().c_str());
    // The frame decides the run's layout: a native run in the same frame plays the same game. Printed
    // to the console (the log keeps only warnings there) for the page's tests.
    std::printf("[web] the scene's frame is %dx%d\n", int(frame_.width), int(frame_.height));
    std::fflush(stdout);
    Director::getInstance().setRenderer(renderer_.get());
    Director::getInstance().setDeviceLanguage(qf_browser_prefers_korean() ? LanguageType::Korean
                                                                          : LanguageType::English);
    input_.listen();
    return true;
}

Size WebHost::safeArea() {
    float insets[4] = {0, 0, 0, 0};
    qf_safe_insets(insets);
    for (float& inset : insets) inset = std::round(inset);
    float width = float(renderer_->getOutputWidth());
    float height = float(renderer_->getOutputHeight());
    // Insets that leave too little room are not honoured (a broken style must not hide the game).
    if (insets[1] + insets[3] > width / 2 || insets[0] + insets[2] > height / 2) {
        safeOrigin_ = Vec2();
        return Size(width, height);
    }
    safeOrigin_ = Vec2(insets[3], insets[0]);
    return Size(width - insets[1] - insets[3], height - insets[0] - insets[2]);
}

// The frame fits inside the safe area; the bars fill the rest of the canvas, notch included.
void WebHost::syncFrameSize() {
    renderer_->resize();
    fit_ = FrameFit(frame_, safeArea());
    Rect viewport = fit_.getViewport();
    viewport.origin += safeOrigin_;
    Director::getInstance().setViewport(viewport);
}

void WebHost::present() {
    renderer_->present();
}

void WebHost::presentFrame(FrameStopwatch& stopwatch) {
    stopwatch.presentStarts();
    present();
    if (debugView_) debugView_->afterFrame(stopwatch.times());
}

void WebHost::setDebugView(std::unique_ptr<DebugView> view) {
    debugView_ = std::move(view);
    if (debugView_ && (options_.debugView || qf_debug_requested()))
        debugView_->setLevel(DebugView::Level::Figures);
}

void WebHost::enterBackground() {
    if (background_) return;
    background_ = true;
    touches_.cancelAll();
    app_.applicationDidEnterBackground();
}

void WebHost::enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

// SDL's own events carry the canvas's size changes; touches, the mouse and the keys come from the
// browser's events (BrowserInput), so SDL's copies of them are dropped here.
void WebHost::pumpSdlEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            syncFrameSize();
    }
}

bool WebHost::deliverDebugKey(const BrowserInput::Report& report) {
    if (report.key != "f3") return false;
    if (report.down && debugView_) debugView_->cycle();
    return true;
}

// As on the desktop: the shell hears the keys first (Escape or P pauses; on the pause screen the
// arrows and Tab move the focus, Enter presses); the ones it leaves go to the game.
void WebHost::deliverKey(const BrowserInput::Report& report) {
    if (deliverDebugKey(report)) return;
    if (shell_) {
        HostInput input = report.down ? HostInput::keyDown(report.key, report.shift)
                                      : HostInput::keyUp(report.key, report.shift);
        if (shell_->handleInput(input)) return;
    }
    KeyCode code = BrowserInput::keyCodeFor(report.key);
    if (code != KeyCode::Unknown) Director::getInstance().getEventDispatcher().dispatchKey(code, report.down);
}

void WebHost::takeDrivenInput() {
    for (const BrowserInput::Report& report : input_.take()) {
        if (report.kind == BrowserInput::Kind::Key) deliverDebugKey(report);
    }
}

void WebHost::deliverFinger(const BrowserInput::Report& report) {
    // Browser coordinates are fractions of the canvas; the fit maps the safe area's pixels to the frame.
    Vec2 output(report.x * float(renderer_->getOutputWidth()) - safeOrigin_.x,
                report.y * float(renderer_->getOutputHeight()) - safeOrigin_.y);
    bool ends =
        report.phase == EventDispatcher::TOUCH_ENDED || report.phase == EventDispatcher::TOUCH_CANCELLED;
    if (onBars_.count(report.finger)) {
        if (ends) onBars_.erase(report.finger);
        return;
    }
    if (report.phase == EventDispatcher::TOUCH_BEGAN && !fit_.surfaceToFrame(output)) {
        onBars_.insert(report.finger);
        return;
    }
    Vec2 onFrame = fit_.frameToSurface(fit_.surfaceToFrameClamped(output)) + safeOrigin_;
    touches_.dispatch(report.phase, {{report.finger, Director::getInstance().convertPixelToScene(onFrame)}});
}

// A hidden page pauses as a window losing focus does on the desktop: with the shell, the pause
// screen is up when the page comes back and the battle goes on only after its count.
void WebHost::deliverInput() {
    for (const BrowserInput::Report& report : input_.take()) {
        if (report.kind == BrowserInput::Kind::Hidden) {
            onBars_.clear();
            if (shell_) {
                touches_.cancelAll();
                shell_->onFocusLost();
            } else {
                enterBackground();
            }
        } else if (report.kind == BrowserInput::Kind::Shown) {
            if (!shell_) enterForeground();
        } else if (report.kind == BrowserInput::Kind::Key) {
            deliverKey(report);
        } else if (!background_) {
            deliverFinger(report);
        }
    }
    // Tab moves the pause screen's focus while it is up; otherwise the browser's focus.
    input_.setTabForGame(shell_ && shell_->isHoldingGame());
}

bool WebHost::stepDriven(bool draw) {
    if (!options_.frameInput(frames_)) return false;
    Clock::advanceFrame();
    ++frames_;
    double start = emscripten_get_now();
    Director& director = Director::getInstance();
    // Fast-forwarded steps are simulated only; the last step of an animation frame is drawn.
    director.setRenderer(draw ? renderer_.get() : nullptr);
    if (director.isAnimating()) director.mainLoop(FixedStep::FRAME_SECONDS);
    director.setRenderer(renderer_.get());
    qf_report_frame(emscripten_get_now() - start);
    return !director.isEnding();
}

int WebHost::runDriven() {
    const int speed = qf_page_speed();
    bool running = true;
    while (running) {
        pumpSdlEvents();
        takeDrivenInput(); // the driven input stands for the player's
        FrameStopwatch stopwatch;
        for (int step = 0; step < speed && running; ++step) running = stepDriven(step == speed - 1);
        presentFrame(stopwatch);
        qf_wait_animation_frame();
    }
    Clock::useWall();
    Log::print("[web] ran %llu driven frames", (unsigned long long)frames_);
    return 0;
}

// The player's loop, as on the desktop: fixed 1/60 s frames on the game's clock, as many before each
// animation frame as real time has made due (FixedStep); the shell and the bars go by real time.
int WebHost::run() {
    if (options_.frameInput) return runDriven();
    Director& director = Director::getInstance();
    FixedStep stepper;
    const int speed = qf_page_speed();
    uint64_t lastShell = Clock::wallMicros();
    const uint64_t lastFrame = options_.frames.value_or(UINT64_MAX);
    while (!director.isEnding()) {
        pumpSdlEvents();
        deliverInput();
        uint64_t now = Clock::wallMicros();
        float realSeconds = float(std::min(double(now - lastShell) / 1e6, MAX_FRAME_SECONDS));
        lastShell = now;
        if (shell_) shell_->update(realSeconds);
        if (!director.isAnimating()) {
            // Held by the shell (paused): no steps, the stopped scene drawn with its overlay on top.
            stepper.restart();
            if (shell_) {
                director.drawScene();
                present();
            }
            qf_wait_animation_frame();
            continue;
        }
        double start = emscripten_get_now();
        FrameStopwatch stopwatch;
        // The frame's place on the canvas, safe-area offset included.
        backdrop_.layout(Size(float(renderer_->getOutputWidth()), float(renderer_->getOutputHeight())),
                         director.getViewport());
        backdrop_.update(realSeconds);
        int steps = stepper.stepsAt(now) * speed;
        if (!FixedStep::play(steps, frames_, lastFrame, renderer_.get())) director.drawScene();
        presentFrame(stopwatch);
        qf_report_frame(emscripten_get_now() - start);
        if (frames_ >= lastFrame) break;
        qf_wait_animation_frame();
    }
    Clock::useWall();
    Log::print("[web] ran %llu frames", (unsigned long long)frames_);
    return 0;
}

// The stores' journal mode must be set before anything opens one, the autopilot's too.
[[maybe_unused]] const bool storePrepared = (BrowserStore::prepare(), true);

} // namespace

void showErrorBox(const std::string& title, const std::string& message) {
    qf_show_notice((title + ": " + message).c_str());
}

int runWindowHost(Application& app, const HostOptions& options) {
    applyCommonOptions(options);
    useClockFor(options);
    WebHost host(app, options);
    if (!host.open()) return 1;
    Audio::setBackend(std::make_unique<LateSounds>(Audio::createBackend(options.audioBackend)));
    app.initContextAttributes();
    if (!app.applicationDidFinishLaunching()) {
        Log::print("[web] the application failed to launch");
        return 1;
    }
    host.setDebugView(app.createDebugView());
    // Text is asked with the page's own prompt, which answers at once.
    TextPrompt::setBackend({[](const TextPrompt::Request& request) {
                                char* typed = qf_page_prompt(request.title.c_str(), request.text.c_str());
                                std::optional<std::string> text;
                                if (typed) text = typed;
                                std::free(typed);
                                TextPrompt::answer(text);
                            },
                            nullptr});
    if (!options.frameInput) host.setShell(app.createHostShell());
    int status = host.run();
    TextPrompt::setBackend({});
    if (!options.frameInput && Director::getInstance().isEnding()) qf_report_game_ended();
    return status;
}

} // namespace engine
