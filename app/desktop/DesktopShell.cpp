/*
 * Sits between the host's input and the game, and decides by state_ who hears it. While Running,
 * keys and pad go to controls_ as actions; a pause press or lost focus releases the controls,
 * sends the app to the background and shows the overlay. While Paused, presses drive the overlay
 * instead. Resuming goes straight back to Running outside a running battle, but passes through
 * Counting inside one, where update() runs the countdown before the app returns to the foreground.
 */
#include "app/desktop/DesktopShell.h"

#include "app/desktop/ControlsLegend.h"
#include "platform/OverlayText.h"

#include "battle/GameScene.h"
#include "common/Enums.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/Application.h"

#include <cmath>

using namespace engine;

namespace {

bool inRunningBattle() {
    GameScene* battle = GameScene::of(Director::getInstance().getRunningScene());
    return battle && battle->state == GAME_STATE_RUNNING;
}

bool isPress(const HostInput& input) {
    return input.kind == HostInput::Kind::KeyDown || input.kind == HostInput::Kind::PadButtonDown;
}

} // namespace

DesktopShell::DesktopShell(Application& app, KeyBindings bindings)
    : app_(app), bindings_(std::move(bindings)) {
    overlay_.onResume = [this] { resume(); };
    overlay_.onQuit = [this] { quit(); };
}

DesktopShell::~DesktopShell() {
    overlay_.hide();
}

bool DesktopShell::handleInput(const HostInput& input) {
    // Done before the state is looked at, so a press with no binding also dismisses the card and
    // decides whether the legend shows keys or pad.
    if (isPress(input)) {
        padLast_ = input.kind == HostInput::Kind::PadButtonDown;
        card_.hide();
    }
    bool key = input.kind == HostInput::Kind::KeyDown || input.kind == HostInput::Kind::KeyUp;
    DesktopAction action = key ? bindings_.actionFor(input.key) : DesktopAction::None;
    // Stick motion is excluded, so an axis event cannot count as Start whatever its button field
    // holds.
    bool start = input.button == PadButton::Start && input.kind != HostInput::Kind::PadAxisMotion;
    if (state_ != State::Running) return handlePaused(input);
    if (action == DesktopAction::Pause || start) {
        // The release is consumed as well, but only a press pauses.
        if (isPress(input)) pause();
        return true;
    }
    switch (input.kind) {
    case HostInput::Kind::KeyDown:
    case HostInput::Kind::KeyUp:
        // An unbound key is reported as not handled, leaving it to the caller.
        if (action == DesktopAction::None) return false;
        controls_.onAction(action, input.kind == HostInput::Kind::KeyDown, input.shift);
        return true;
    case HostInput::Kind::PadButtonDown:
    case HostInput::Kind::PadButtonUp:
        controls_.onPadButton(input.button, input.kind == HostInput::Kind::PadButtonDown);
        return true;
    case HostInput::Kind::PadAxisMotion:
        controls_.onStick(input.axis, input.value);
        return true;
    case HostInput::Kind::PointerMotion:
        controls_.onPointerMoved();
        // The controls take note of the motion, yet it is reported as unhandled so the caller can
        // still use it.
        return false;
    }
    return false;
}

// While paused the pause screen hears the keys and the pad (its buttons also take clicks): the
// directions move its focus, and so does Tab (to the other of its two buttons, as a browser's Tab
// walks a page's), fire (Enter, Space, the pad's A) presses the focused button, which is Resume
// when the screen opens, and pause or back (Start, B) backs out: resume, or No to quitting.
bool DesktopShell::handlePaused(const HostInput& input) {
    // Everything is swallowed here, releases and the whole countdown included, so no key can
    // interrupt Counting or reach the controls.
    if (state_ != State::Paused || !isPress(input)) return true;
    bool key = input.kind == HostInput::Kind::KeyDown;
    DesktopAction action = key ? bindings_.actionFor(input.key) : DesktopAction::None;
    // A key event gets Other so that its button field cannot match one of the pad tests below.
    PadButton button = key ? PadButton::Other : input.button;
    if (action == DesktopAction::Up || action == DesktopAction::Left || button == PadButton::DpadUp)
        overlay_.moveFocus(-1);
    else if (action == DesktopAction::Down || action == DesktopAction::Right || button == PadButton::DpadDown)
        overlay_.moveFocus(1);
    else if (action == DesktopAction::Fire || button == PadButton::A)
        overlay_.pressFocused();
    else if (action == DesktopAction::Pause || action == DesktopAction::Back || button == PadButton::Start ||
             button == PadButton::B)
        overlay_.back();
    else if (action == DesktopAction::None && key && input.key == "tab")
        overlay_.moveFocus(overlay_.getFocus() == 0 ? 1 : -1);
    return true;
}

BarNotes DesktopShell::getBarNotes() const {
    BarNotes notes{OverlayText::font(), "Quillfire", {}};
    for (const ControlsLegend::Row& row : ControlsLegend::rows(bindings_, padLast_))
        notes.lines.push_back(row.control + "  " + row.action);
    return notes;
}

void DesktopShell::onFocusLost() {
    // The app has been in the background since pause(), and finishResume() has not run yet, so
    // only the state and the overlay go back. Calling pause() would do nothing here, as it acts
    // only from Running.
    if (state_ == State::Counting) {
        // Back to the pause screen; the game is still in the background.
        state_ = State::Paused;
        overlay_.show();
        return;
    }
    pause();
}

void DesktopShell::onBattleStarted() {
    const std::string dir = Resources::getWritablePath();
    // A player on mouse or touch gets no card, and no marker is written, so a later battle begun
    // with keys or pad can still show it.
    if (controls_.wasPointerLast() || ControlsCard::wasShown(dir)) return;
    card_.show(ControlsLegend::rows(bindings_, padLast_), dir);
}

void DesktopShell::pause() {
    if (state_ != State::Running) return;
    card_.hide();
    // Must come before the state changes: handlePaused swallows releases, so a key let go during
    // the pause would otherwise still count as held afterwards. It also lifts the virtual finger
    // before the app enters the background.
    controls_.releaseAll();
    state_ = State::Paused;
    app_.applicationDidEnterBackground();
    overlay_.show();
}

void DesktopShell::resume() {
    if (state_ != State::Paused) return;
    if (!inRunningBattle()) {
        finishResume();
        return;
    }
    // The app stays in the background while counting; only finishResume() brings it forward.
    state_ = State::Counting;
    countLeft_ = kCountFrom * kCountStepSeconds;
    overlay_.showCount(kCountFrom);
}

void DesktopShell::finishResume() {
    overlay_.hide();
    state_ = State::Running;
    app_.applicationWillEnterForeground();
}

void DesktopShell::quit() {
    // Quitting is played as a press and release of the Back key, and state_ is left as it is.
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(KeyCode::Back, true);
    dispatcher.dispatchKey(KeyCode::Back, false);
}

void DesktopShell::update(float seconds) {
    if (state_ == State::Running) {
        controls_.update(seconds);
        bool battle = inRunningBattle();
        // Fires on the change into a running battle. inBattle_ is not touched while paused or
        // counting, so resuming the same battle is not taken for a new start.
        if (battle && !inBattle_) onBattleStarted();
        inBattle_ = battle;
        card_.update(seconds);
        return;
    }
    if (state_ != State::Counting) return;
    // The number is rounded up before and after the step, so the overlay is redrawn only when it
    // changes. With half-second steps, 1.1 seconds left shows 3, and 0.2 seconds later 0.9 shows
    // 2. Zero is never shown, since running out finishes the resume first.
    int shown = int(std::ceil(countLeft_ / kCountStepSeconds));
    countLeft_ -= seconds;
    if (countLeft_ <= 0.0f) {
        finishResume();
        return;
    }
    int now = int(std::ceil(countLeft_ / kCountStepSeconds));
    if (now != shown) overlay_.showCount(now);
}
