#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/BarBackdrop.h"
#include "engine/host/DebugView.h"
#include "engine/host/ErrorBoxText.h"
#include "engine/host/FixedStep.h"
#include "engine/host/FrameFit.h"
#include "engine/host/FrameStopwatch.h"
#include "engine/host/Host.h"
#include "engine/host/HostPreferences.h"
#include "engine/host/HostShell.h"
#include "engine/host/TextPrompt.h"
#include "engine/host/TouchTracker.h"
#include "engine/host/VolumeBar.h"
#include "engine/host/WindowPlacement.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

namespace engine {

namespace {

/// The longest real step the shell and the bars are given: a stall must not make their animations jump.
constexpr double MAX_FRAME_SECONDS = 0.1;
/// Finger id of the mouse; real fingers get 1, 2, … .
constexpr int MOUSE_FINGER = 0;

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};
// Escape is the desktop's pause key, not the phone's back key.
constexpr std::array<KeyMapping, 4> KEY_MAP{{
    {SDLK_AC_BACK, KeyCode::Back},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Enter},
    {SDLK_KP_ENTER, KeyCode::Enter},
}};

// Keys outside the table come back as Unknown, which handleKey drops, so the game hears of the
// listed keys and no others.
KeyCode keyCodeFor(SDL_Keycode sdl) {
    for (const KeyMapping& mapping : KEY_MAP) {
        if (mapping.sdl == sdl) return mapping.key;
    }
    return KeyCode::Unknown;
}

// The shell gets keys by SDL's name in lower case, so "Left Shift" becomes "left shift". The cast
// matters because tolower is undefined for negative char values, which bytes of non-ASCII names
// can be.
std::string keyName(SDL_Keycode sdl) {
    std::string name = SDL_GetKeyName(sdl);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A button without a case becomes Other instead of being dropped, so the shell still learns that
// something was pressed.
PadButton padButtonFor(Uint8 sdl) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return PadButton::Other;
    }
}

/// Volume keys move a master volume by this many percent.
constexpr int VOLUME_STEP = 10;
/// The default window is at most this share of the usable screen's height.
constexpr float MAX_SCREEN_SHARE = 0.9f;

/// The window, its renderer and the state of one windowed run.
class SdlHost {
  public:
    SdlHost(Application& app, const HostOptions& options) : app_(app), options_(options) {}
    ~SdlHost();
    /// Creates the window and renderer; false (logged) on failure.
    bool open();
    int run();
    /// The loop when an input source drives the run: fixed steps on the virtual clock.
    int runDriven();
    /// Sets the audio backend's master volumes from the remembered or given ones.
    void applyVolumes();
    /// Remembers the window and volumes in the data folder's host file.
    void savePreferences();
    /// The desktop layer around the game (null for none): gets keys and pads, runs while paused.
    void setShell(std::unique_ptr<HostShell> shell) { shell_ = std::move(shell); }
    /// The debug view F3 cycles (null for none), shown from the start with --debug.
    void setDebugView(std::unique_ptr<DebugView> view);

  private:
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void handleMouse(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handlePad(const SDL_Event& event);
    void openPad(int deviceIndex);
    void toggleFullscreen();
    bool isFullscreen() const;
    bool handleVolumeKey(SDL_Keycode sym);
    /// Size and place of the window at launch: command line, then the host file, then defaults.
    void chooseGeometry(int& width, int& height, int& x, int& y, bool& fullscreen);
    void setIcon();
    void rememberWindowedGeometry();
    /// Moves (and if need be shrinks) the window so that it and its decorations are on a display.
    void placeWindow(const WindowPlacement::Area& wanted, bool hasPosition);
    void holdForShell();
    void enterBackground();
    void enterForeground();
    void syncFrameSize();
    /// Lays the bars' art out for the window as it is now and moves it on.
    void updateBars(float seconds);
    /// A window point (window coordinates, not output pixels) in scene units; nothing on a bar.
    std::optional<Vec2> windowToScene(float x, float y) const;
    /// The same, moved onto the frame's edge when it lies on a bar.
    Vec2 windowToSceneClamped(float x, float y) const;
    Vec2 windowToOutput(float x, float y) const;
    int fingerId(SDL_FingerID sdl, bool allocate);
    void captureIfDue(bool lastFrame);
    /// A screenshot asked for but never taken fails the run, with the reason in the log.
    void reportMissingScreenshot();
    /// Real-time pacing to the animation interval when the display does not wait for its refresh.
    void pace();
    /// The frame a draw must not step past: the run's last (--frames) or the screenshot's.
    uint64_t lastFrameWanted() const;
    /// F3 cycles the debug view; true when the key was F3.
    bool handleDebugKey(const SDL_KeyboardEvent& event);
    void presentFrame(FrameStopwatch& stopwatch);

    Application& app_;
    const HostOptions& options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    /// The frame chosen at launch (pixels) and its fit into the window's output.
    Size frame_;
    FrameFit fit_;
    TouchTracker touches_;
    std::map<SDL_FingerID, int> fingers_;
    std::unique_ptr<HostShell> shell_;
    std::unique_ptr<DebugView> debugView_;
    HostPreferences preferences_;
    std::string preferencesPath_;
    VolumeBar volumeBar_;
    BarBackdrop backdrop_;
    static constexpr float NOTES_REFRESH_SECONDS = 0.5f;
    float notesAge_ = 0.0f;
    bool notesRead_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool mouseDown_ = false;
    bool background_ = false;
    bool closed_ = false;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    uint64_t frames_ = 0;
    /// When pace() lets the next draw start (wall clock, microseconds).
    uint64_t nextDrawMicros_ = 0;
};

SdlHost::~SdlHost() {
    // The bars' textures go while their renderer is still there.
    backdrop_.setEnabled(false);
    touches_.cancelAll();
    shell_.reset();
    debugView_.reset();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    releaseEngine(renderer_.get());
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::warn("[window] SDL cannot start video: %s", SDL_GetError());
        return false;
    }
    // The mouse is its own finger; touches must not come in twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    preferencesPath_ = Resources::getWritablePath() + HostPreferences::FILE_NAME;
    preferences_ = HostPreferences::load(preferencesPath_);
    int width = 0, height = 0, x = 0, y = 0;
    bool fullscreen = false;
    chooseGeometry(width, height, x, y, fullscreen);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("Quillfire", x, y, width, height, flags);
    if (!window_) {
        Log::warn("[window] cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, HostPreferences::MIN_WINDOW_SIDE, HostPreferences::MIN_WINDOW_SIDE);
    setIcon();
    if (!fullscreen) placeWindow({x, y, width, height}, x != int(SDL_WINDOWPOS_CENTERED));
    rememberWindowedGeometry();
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer) {
        Log::warn("[window] no renderer for the window: %s", SDL_GetError());
        return false;
    }
    // Frames go straight into the window: a frame texture would cost a full-screen copy every frame.
    renderer_ = std::make_unique<SdlRenderer>(nullptr, renderer, true, SdlRenderer::FrameTarget::Window);
    Log::print("[window] %dx%d window, \"%s\" renderer", renderer_->getOutputWidth(),
               renderer_->getOutputHeight(), renderer_->getDriverName().c_str());
    // The scene is laid out once for the launch window's shape (a replay's own frame when given); later
    // sizes only rescale it.
    frame_ = options_.frameWidth > 0 && options_.frameHeight > 0
                 ? Size(float(options_.frameWidth), float(options_.frameHeight))
                 : FrameFit::chooseFrame(
                       Size(float(renderer_->getOutputWidth()), float(renderer_->getOutputHeight())));
    Director::getInstance().setFrameSize(frame_);
    syncFrameSize();
    Director::getInstance().setRenderer(renderer_.get());
    return true;
}

// The window is as large as asked, never below 200x200; the default keeps the portrait shape within
// 90 % of the usable screen's height. A remembered position outside every display is dropped.
void SdlHost::chooseGeometry(int& width, int& height, int& x, int& y, bool& fullscreen) {
    width = options_.windowWidth;
    height = options_.windowHeight;
    // A remembered size counts if both sides are known and the command line gave none.
    bool remembered = !options_.windowSizeGiven && preferences_.width && preferences_.height;
    if (remembered) {
        width = *preferences_.width;
        height = *preferences_.height;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // Shrinks the default alone; a given or remembered size is left as it is. With 800 usable rows
    // a 540x960 default becomes 405x720.
    if (!options_.windowSizeGiven && !remembered && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.h > 0 && height > int(float(usable.h) * MAX_SCREEN_SHARE)) {
        int fitted = int(float(usable.h) * MAX_SCREEN_SHARE);
        // The width is scaled first, while `height` still holds the old value the ratio needs.
        width = std::max(1, width * fitted / height);
        height = fitted;
    }
    int min = HostPreferences::MIN_WINDOW_SIDE;
    // Comes after the shrinking, so a default fitted to a very low screen is raised to the minimum
    // as well.
    if (width < min || height < min) {
        Log::warn("[window] a %dx%d window is too small; using at least %dx%d", width, height, min, min);
        width = std::max(width, min);
        height = std::max(height, min);
    }
    x = y = int(SDL_WINDOWPOS_CENTERED);
    if (preferences_.x && preferences_.y) {
        SDL_Rect window{*preferences_.x, *preferences_.y, width, height};
        bool onScreen = false;
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds, overlap;
            // At least 50 by 50 units of the window must lie on one display, so that enough of it
            // can be seen and grabbed. A window with a strip of 30 columns showing is centred
            // instead.
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
                overlap.w >= 50 && overlap.h >= 50)
                onScreen = true;
        }
        if (onScreen) {
            x = *preferences_.x;
            y = *preferences_.y;
        } else {
            Log::warn("[window] the remembered position %d,%d is outside every display; centring the window",
                      *preferences_.x, *preferences_.y);
        }
    }
    // The command line wins if it says anything about fullscreen, be it on or off.
    fullscreen = options_.fullscreen.value_or(preferences_.fullscreen);
}

void SdlHost::setIcon() {
    std::string path = Resources::fullPathFor("icon.png");
    std::string bytes, problem;
    SDL_Surface* icon = path.empty() || !RegularFile::read(path, bytes, problem)
                            ? nullptr
                            : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!icon) {
        Log::print("[window] no window icon (icon.png not in the resource pack)");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlHost::isFullscreen() const {
    // The desktop fullscreen value consists of two bits, one of which is the plain fullscreen
    // flag. Comparing the whole mask keeps exclusive fullscreen from passing as this mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Only a window that is neither fullscreen nor maximised nor minimised has a size worth keeping.
void SdlHost::rememberWindowedGeometry() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    // The plain fullscreen bit is set in both fullscreen modes, so testing it covers the desktop
    // one too.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // A size below the minimum leaves the earlier one in place; the position is taken either way.
    if (w >= HostPreferences::MIN_WINDOW_SIDE && h >= HostPreferences::MIN_WINDOW_SIDE) {
        preferences_.width = w;
        preferences_.height = h;
    }
    preferences_.x = x;
    preferences_.y = y;
}

// In fullscreen the last windowed geometry stays as it was and the flag alone changes, so leaving
// fullscreen in a later run finds a sensible size. Driven runs do not call this and leave the
// player's file untouched.
void SdlHost::savePreferences() {
    if (!window_) return;
    rememberWindowedGeometry();
    preferences_.fullscreen = isFullscreen();
    preferences_.save(preferencesPath_);
}

void SdlHost::applyVolumes() {
    // A volume from the command line replaces both remembered ones, so a normal run also writes it
    // to the host file at its end. This must follow open, which loads the preferences.
    if (options_.volumePercent)
        preferences_.effectsVolume = preferences_.musicVolume = *options_.volumePercent;
    Audio::get().setMasterVolumes(preferences_.effectsVolume / 100.0f, preferences_.musicVolume / 100.0f);
}

// Minus and equals change the effects, the square brackets the music. For other keys it returns
// false and handleKey goes on with them.
bool SdlHost::handleVolumeKey(SDL_Keycode sym) {
    int* volume = sym == SDLK_MINUS || sym == SDLK_EQUALS               ? &preferences_.effectsVolume
                  : sym == SDLK_LEFTBRACKET || sym == SDLK_RIGHTBRACKET ? &preferences_.musicVolume
                                                                        : nullptr;
    if (!volume) return false;
    // The result is held within 0 to 100: from 95 a step up ends at 100, and the next step down
    // gives 90.
    int step = sym == SDLK_MINUS || sym == SDLK_LEFTBRACKET ? -VOLUME_STEP : VOLUME_STEP;
    *volume = std::clamp(*volume + step, 0, 100);
    Audio::get().setMasterVolumes(preferences_.effectsVolume / 100.0f, preferences_.musicVolume / 100.0f);
    volumeBar_.show(preferences_.effectsVolume, preferences_.musicVolume);
    return true;
}

void SdlHost::syncFrameSize() {
    // The renderer has to take in the new size first, because the fit below asks it for the
    // output's width and height.
    renderer_->resize();
    fit_ = FrameFit(frame_, Size(float(renderer_->getOutputWidth()), float(renderer_->getOutputHeight())));
    Director::getInstance().setViewport(fit_.getViewport());
}

void SdlHost::updateBars(float seconds) {
    backdrop_.setEnabled(!preferences_.blackBars);
    backdrop_.layout(Size(float(renderer_->getOutputWidth()), float(renderer_->getOutputHeight())),
                     fit_.getViewport());
    // The notes read the stored language: twice a second is soon enough after a change.
    notesAge_ += seconds;
    if (shell_ && (notesAge_ >= NOTES_REFRESH_SECONDS || !notesRead_)) {
        BarNotes notes = shell_->getBarNotes();
        volumeBar_.setFont(notes.font);
        backdrop_.setNotes(notes);
        notesAge_ = 0.0f;
        notesRead_ = true;
    }
    backdrop_.update(seconds);
}

// The output may have more pixels than the window has points: with a 400-point window on an
// 800-pixel output, x = 100 becomes 200. A window side of zero uses factor 1 to avoid dividing by
// zero.
Vec2 SdlHost::windowToOutput(float x, float y) const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float sx = windowW > 0 ? float(renderer_->getOutputWidth()) / float(windowW) : 1.0f;
    float sy = windowH > 0 ? float(renderer_->getOutputHeight()) / float(windowH) : 1.0f;
    return {x * sx, y * sy};
}

std::optional<Vec2> SdlHost::windowToScene(float x, float y) const {
    Vec2 output = windowToOutput(x, y);
    // The frame point just tells whether the position misses the bars; the conversion below starts
    // from the output pixel again.
    std::optional<Vec2> inFrame = fit_.surfaceToFrame(output);
    if (!inFrame) return std::nullopt;
    return Director::getInstance().convertPixelToScene(output);
}

Vec2 SdlHost::windowToSceneClamped(float x, float y) const {
    // Clamps in frame coordinates and then goes back to output pixels, which convertPixelToScene
    // expects. Moves and releases use this, so a drag that runs onto a bar keeps its finger and
    // still gets its end.
    Vec2 framePoint = fit_.surfaceToFrameClamped(windowToOutput(x, y));
    return Director::getInstance().convertPixelToScene(fit_.frameToSurface(framePoint));
}

// Returns the id already given to this finger or, if allowed, the lowest free one above the
// mouse's: with 1 and 3 taken, a new finger gets 2. Without permission an unknown finger yields
// -1.
int SdlHost::fingerId(SDL_FingerID sdl, bool allocate) {
    auto found = fingers_.find(sdl);
    if (found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
    };
    int id = MOUSE_FINGER + 1;
    while (taken(id)) ++id;
    fingers_[sdl] = id;
    return id;
}

void SdlHost::handleFinger(const SDL_TouchFingerEvent& event) {
    bool began = event.type == SDL_FINGERDOWN;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    // Finger coordinates are normalised to the window. A finger that lands on a bar is ignored.
    float x = event.x * float(windowW), y = event.y * float(windowH);
    // The bar test applies to landings alone; moves and lifts have no value here and take the
    // clamped position further down.
    std::optional<Vec2> landed = began ? windowToScene(x, y) : std::nullopt;
    if (began && !landed) return;
    // Moves and lifts do not allocate, so a finger that landed on a bar, or whose touch was
    // cancelled, stays ignored until it lands again.
    int id = fingerId(event.fingerId, began);
    if (id < 0) return;
    Vec2 location = landed ? *landed : windowToSceneClamped(x, y);
    int phase = began                            ? EventDispatcher::TOUCH_BEGAN
                : event.type == SDL_FINGERMOTION ? EventDispatcher::TOUCH_MOVED
                                                 : EventDispatcher::TOUCH_ENDED;
    // The entry goes before the dispatch, which is fine because `id` is a copy; the number is free
    // for the next finger.
    if (phase == EventDispatcher::TOUCH_ENDED) fingers_.erase(event.fingerId);
    touches_.dispatch(phase, {{id, location}});
}

void SdlHost::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (shell_ && event.motion.which != SDL_TOUCH_MOUSEID)
            shell_->handleInput(HostInput::pointerMotion());
        if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
        touches_.dispatch(
            EventDispatcher::TOUCH_MOVED,
            {{MOUSE_FINGER, windowToSceneClamped(float(event.motion.x), float(event.motion.y))}});
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        // A press on a bar is ignored, and so is the release that follows it.
        std::optional<Vec2> location = windowToScene(float(button.x), float(button.y));
        if (!location) return;
        mouseDown_ = true;
        touches_.dispatch(EventDispatcher::TOUCH_BEGAN, {{MOUSE_FINGER, *location}});
    } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        touches_.dispatch(EventDispatcher::TOUCH_ENDED,
                          {{MOUSE_FINGER, windowToSceneClamped(float(button.x), float(button.y))}});
    }
}

// Leaving fullscreen gives the window back the size and place it had before, on the screen.
void SdlHost::toggleFullscreen() {
    bool full = isFullscreen();
    if (!full) rememberWindowedGeometry();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::warn("[window] cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    if (full && preferences_.width && preferences_.height) {
        bool placed = preferences_.x && preferences_.y;
        placeWindow({preferences_.x.value_or(0), preferences_.y.value_or(0), *preferences_.width,
                     *preferences_.height},
                    placed);
    }
}

void SdlHost::placeWindow(const WindowPlacement::Area& wanted, bool hasPosition) {
    WindowPlacement::Borders borders;
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        borders = {};
    std::vector<WindowPlacement::Area> usable;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(d, &bounds) == 0)
            usable.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    WindowPlacement::Area now = wanted;
    if (!hasPosition) SDL_GetWindowPosition(window_, &now.x, &now.y);
    WindowPlacement::Area placed = WindowPlacement::place(usable, borders, now, hasPosition);
    SDL_SetWindowSize(window_, placed.width, placed.height);
    SDL_SetWindowPosition(window_, placed.x, placed.y);
}

void SdlHost::setDebugView(std::unique_ptr<DebugView> view) {
    debugView_ = std::move(view);
    if (debugView_ && options_.debugView) debugView_->setLevel(DebugView::Level::Figures);
}

bool SdlHost::handleDebugKey(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym != SDLK_F3) return false;
    if (event.type == SDL_KEYDOWN && !event.repeat && debugView_) debugView_->cycle();
    return true;
}

// The present, timed, and the frame's times handed to the debug view.
void SdlHost::presentFrame(FrameStopwatch& stopwatch) {
    stopwatch.presentStarts();
    renderer_->present();
    if (debugView_) debugView_->afterFrame(stopwatch.times());
}

// While a text prompt is open the keys edit its text and reach nothing else.
void handlePromptKey(SDL_Keycode sym) {
    if (sym == SDLK_BACKSPACE)
        TextPrompt::erase();
    else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
        TextPrompt::finish(true);
    else if (sym == SDLK_ESCAPE)
        TextPrompt::finish(false);
}

void SdlHost::handleKey(const SDL_KeyboardEvent& event) {
    if (handleDebugKey(event)) return;
    bool down = event.type == SDL_KEYDOWN;
    SDL_Keycode sym = event.keysym.sym;
    if (TextPrompt::active()) {
        if (down) handlePromptKey(sym);
        return;
    }
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (alt && enter)) {
        if (down && !event.repeat) toggleFullscreen();
        return;
    }
    if (down && handleVolumeKey(sym)) return;
    if (event.repeat) return;
    if (shell_) {
        bool shift = (event.keysym.mod & KMOD_SHIFT) != 0;
        std::string name = keyName(sym);
        if (shell_->handleInput(down ? HostInput::keyDown(name, shift) : HostInput::keyUp(name, shift)))
            return;
    }
    KeyCode code = keyCodeFor(event.keysym.sym);
    if (code == KeyCode::Unknown) return;
    Director::getInstance().getEventDispatcher().dispatchKey(code, event.type == SDL_KEYDOWN);
}

void SdlHost::openPad(int deviceIndex) {
    // A device index without a controller mapping is logged by name and left closed; handlePad
    // sends unknown joysticks here for that message.
    if (!SDL_IsGameController(deviceIndex)) {
        const char* name = SDL_JoystickNameForIndex(deviceIndex);
        Log::warn("[pad] \"%s\" is not a known gamepad (no mapping); it is ignored", name ? name : "?");
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::warn("[pad] cannot open gamepad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // The device index serves for opening alone. Removal events carry the instance id, so that is
    // the key under which the pad is stored.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening a pad again returns the same controller with one more reference; closing it here
    // drops that reference and leaves the first one valid.
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    Log::print("[pad] gamepad \"%s\" connected", SDL_GameControllerName(pad));
}

void SdlHost::handlePad(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        // Game controllers also announce themselves as joysticks; only unknown ones are reported here.
        if (!SDL_IsGameController(event.jdevice.which)) openPad(event.jdevice.which);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        openPad(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto found = pads_.find(event.cdevice.which);
        // A controller that could not be opened has no entry, so its removal needs no work.
        if (found == pads_.end()) return;
        SDL_GameControllerClose(found->second);
        pads_.erase(found);
        Log::print("[pad] gamepad disconnected");
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (shell_)
            shell_->handleInput(
                HostInput::pad(padButtonFor(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN));
        return;
    case SDL_CONTROLLERAXISMOTION: {
        Uint8 axis = event.caxis.axis;
        // The left stick is forwarded; other sticks and the triggers are ignored, as is everything
        // when there is no shell.
        if (!shell_ || (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) return;
        // SDL's axes run from -32768 to 32767, so the lowest value divides to slightly less than
        // -1 and needs the clamp.
        float value = std::clamp(float(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        shell_->handleInput(
            HostInput::stick(axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY, value));
        return;
    }
    default:
        return;
    }
}

// The shell pauses the game itself; fingers still down are lifted first.
void SdlHost::holdForShell() {
    // Needs a shell, which handleWindowEvent checks. Clearing the finger table as well means that
    // a finger still resting on the screen has no id, and its later moves are ignored.
    touches_.cancelAll();
    fingers_.clear();
    mouseDown_ = false;
    shell_->onFocusLost();
}

void SdlHost::enterBackground() {
    // Minimising a window can bring both a focus loss and a minimise event; the second one stops
    // here.
    if (background_) return;
    background_ = true;
    // Open touches are cancelled before the application is told, so it does not go to the
    // background with a finger held down.
    touches_.cancelAll();
    fingers_.clear();
    mouseDown_ = false;
    app_.applicationDidEnterBackground();
}

void SdlHost::enterForeground() {
    // A focus gain without an earlier loss, such as the first one after launch, does nothing.
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

void SdlHost::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        if (shell_)
            holdForShell();
        else
            enterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        // With a shell the player resumes from the pause screen.
        if (!shell_) enterForeground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this for the user's resizing and for changes made by the program, so switching
        // fullscreen comes through here too.
        syncFrameSize();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Repaints a window that was uncovered. While the application is in the background the
        // loop draws nothing, so this is where its picture comes back; the scene is drawn again if
        // the renderer holds no frame.
        if (!renderer_->hasFrameToPresent()) Director::getInstance().drawScene();
        renderer_->present();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
        break;
    default:
        break;
    }
}

void SdlHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TextPrompt::type(event.text.text);
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handlePad(event);
        break;
    default:
        break;
    }
}

void SdlHost::captureIfDue(bool lastFrame) {
    // Has to run after drawing and before present, because the contents of the back buffer are
    // undefined once it has been presented.
    if (options_.screenshotPath.empty() || screenshotDone_) return;
    // Frame 0 stands for the last frame of the run; any other number is compared with the count of
    // finished frames, so 120 takes the picture after the 120th.
    bool due = options_.screenshotFrame == 0 ? lastFrame : frames_ == options_.screenshotFrame;
    if (!due) return;
    // Set before the attempt, so a failed capture is neither repeated nor reported a second time
    // as missing.
    screenshotDone_ = true;
    screenshotFailed_ = !captureRendererToPng(*renderer_, options_.screenshotPath);
    if (!screenshotFailed_)
        Log::notice("[window] screenshot of frame %llu written to %s", (unsigned long long)frames_,
                    options_.screenshotPath.c_str());
}

void SdlHost::reportMissingScreenshot() {
    if (options_.screenshotPath.empty() || screenshotDone_) return;
    Log::warn("[window] no screenshot: the run ended after %llu frames, before frame %llu",
              (unsigned long long)frames_, (unsigned long long)options_.screenshotFrame);
    screenshotFailed_ = true;
}

uint64_t SdlHost::lastFrameWanted() const {
    uint64_t last = options_.frames.value_or(UINT64_MAX);
    // A draw stops at the screenshot's frame, so that exactly that frame is shown and captured.
    if (options_.screenshotFrame > frames_) last = std::min(last, options_.screenshotFrame);
    return last;
}

// Draws are due on a fixed schedule, not a fixed gap after each one: a sleep that wakes a little early
// (SDL_Delay counts whole milliseconds) must not make the loop draw, and the game step, faster than
// real time. With vsync the present has already waited, so this seldom sleeps.
void SdlHost::pace() {
    uint64_t interval = uint64_t(Director::getInstance().getAnimationInterval() * 1e6);
    uint64_t now = Clock::wallMicros();
    nextDrawMicros_ += interval;
    // Far behind (a stall, a slow machine): the schedule starts again from now.
    if (nextDrawMicros_ + interval < now) nextDrawMicros_ = now;
    if (nextDrawMicros_ > now + 1000) SDL_Delay(Uint32((nextDrawMicros_ - now) / 1000));
}

int SdlHost::runDriven() {
    Director& director = Director::getInstance();
    constexpr uint64_t FRAMES_PER_SECOND = 60;
    uint64_t start = SDL_GetTicks64();
    while (!closed_ && !director.isEnding()) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            // Only closing, resizing and redrawing: the driven input (replay or autopilot) stands for the
            // user's.
            if (event.type == SDL_QUIT) closed_ = true;
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) handleDebugKey(event.key);
            if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                event.window.event != SDL_WINDOWEVENT_MINIMIZED)
                handleWindowEvent(event.window);
        }
        if (closed_) break;
        if (!options_.frameInput(frames_)) {
            // The run's end: the last frame drawn again for its picture.
            director.drawScene();
            captureIfDue(true);
            break;
        }
        Clock::advanceFrame();
        ++frames_;
        FrameStopwatch stopwatch;
        if (director.isAnimating()) director.mainLoop(float(1.0 / double(FRAMES_PER_SECOND)));
        captureIfDue(false);
        presentFrame(stopwatch);
        uint64_t due = start + frames_ * 1000 / FRAMES_PER_SECOND;
        uint64_t now = SDL_GetTicks64();
        if (due > now) SDL_Delay(Uint32(due - now));
    }
    Clock::useWall();
    reportMissingScreenshot();
    Log::print("[window] ran %llu driven frames", (unsigned long long)frames_);
    return screenshotFailed_ ? 1 : 0;
}

// The player's loop: the game runs in fixed 1/60 s frames on the game's clock (FixedStep decides how
// many before each draw), so it plays as it does headless; the shell, the bars and the pacing go by
// real time. The events of a draw all reach the game before its first step.
int SdlHost::run() {
    if (options_.frameInput) return runDriven();
    Director& director = Director::getInstance();
    FixedStep stepper;
    uint64_t lastShell = Clock::wallMicros();
    while (!closed_ && !director.isEnding()) {
        uint64_t drawStart = Clock::wallMicros();
        for (SDL_Event event; SDL_PollEvent(&event);) handleEvent(event);
        if (closed_ || director.isEnding()) break;
        float realSeconds = float(std::min(double(drawStart - lastShell) / 1e6, MAX_FRAME_SECONDS));
        if (shell_) shell_->update(realSeconds);
        volumeBar_.update(realSeconds);
        updateBars(realSeconds);
        lastShell = drawStart;
        if (closed_ || director.isEnding()) break;
        if (!director.isAnimating()) {
            // Held: no steps, and the time held counts for nothing when the game goes on.
            stepper.restart();
            if (shell_ || volumeBar_.isShown()) {
                // Paused by the shell: the stopped scene is drawn with the shell's overlay on top.
                FrameStopwatch stopwatch;
                director.drawScene();
                presentFrame(stopwatch);
                pace();
            } else {
                // Stopped (in the background): keep pumping events, draw nothing.
                SDL_WaitEventTimeout(nullptr, 100);
            }
            continue;
        }
        FrameStopwatch stopwatch;
        if (!FixedStep::play(stepper.stepsAt(Clock::wallMicros()), frames_, lastFrameWanted(),
                             renderer_.get()))
            director.drawScene();
        bool lastFrame = frames_ >= lastFrameWanted() || director.isEnding();
        captureIfDue(lastFrame);
        presentFrame(stopwatch);
        if (lastFrame) break;
        pace();
    }
    Clock::useWall();
    reportMissingScreenshot();
    Log::print("[window] ran %llu frames", (unsigned long long)frames_);
    savePreferences();
    return screenshotFailed_ ? 1 : 0;
}

} // namespace

// SDL's box is as wide as its longest line, so the message is wrapped to the screen it opens on.
void showErrorBox(const std::string& title, const std::string& message) {
    int screenWidth = 0;
    SDL_Rect bounds{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        screenWidth = bounds.w;
    std::string text = ErrorBoxText::layout(message, ErrorBoxText::columnsFor(screenWidth));
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        Log::print("[window] cannot show the message box: %s", SDL_GetError());
}

int runWindowHost(Application& app, const HostOptions& options) {
    applyCommonOptions(options);
    useClockFor(options);
    SdlHost host(app, options);
    if (!host.open()) return 1;
    Audio::setBackend(Audio::createBackend(options.audioBackend));
    host.applyVolumes();
    app.initContextAttributes();
    if (!app.applicationDidFinishLaunching()) {
        Log::warn("[window] the application failed to launch");
        return 1;
    }
    // Driven runs (replays, the autopilot) stand for the player: no shell.
    if (!options.frameInput) host.setShell(app.createHostShell());
    host.setDebugView(app.createDebugView());
    // Text is typed through SDL's text input, so keyboard layouts and input methods (Hangul) work.
    TextPrompt::setBackend(
        {[](const TextPrompt::Request&) { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); }});
    SDL_StopTextInput(); // SDL starts with text input on; keys go to the game until a prompt opens
    int status = host.run();
    TextPrompt::setBackend({});
    return status;
}

} // namespace engine
