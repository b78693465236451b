#pragma once
// The desktop layer around the game: pause, and keys and pads played as a finger.

#include "app/desktop/ControlsCard.h"
#include "app/desktop/DesktopControls.h"
#include "app/desktop/KeyBindings.h"
#include "app/desktop/PauseOverlay.h"
#include "engine/host/HostShell.h"

namespace engine {
class Application;
}

/// The window host's shell for Quillfire. Pause (its keys, the pad's Start, focus loss) puts the
/// application in the background through its own lifecycle calls and shows the pause overlay;
/// resuming a running battle counts 3-2-1 first. Quit asks first; Yes sends the back key (code 6),
/// which ends the application as on a phone. Every other bound key or pad control goes to the
/// controls adapter.
class DesktopShell : public engine::HostShell {
  public:
    /// Seconds each number of the resume count stays.
    static constexpr float kCountStepSeconds = 0.5f;
    static constexpr int kCountFrom = 3;

    DesktopShell(engine::Application& app, KeyBindings bindings);
    ~DesktopShell() override;

    bool handleInput(const engine::HostInput& input) override;
    void onFocusLost() override;
    void update(float seconds) override;
    bool isHoldingGame() const override { return state_ != State::Running; }
    /// The game's name and the controls of the keyboard or the pad, whichever was used last.
    engine::BarNotes getBarNotes() const override;
    /// True when the pad was the last thing pressed (the legends show its controls).
    bool isPadLast() const { return padLast_; }

    void pause();
    /// Resume from the pause screen: at once, or after the count in a running battle.
    void resume();
    /// Sends the back key: the application ends (the overlay's Yes to "Quit the game?").
    void quit();

    bool isPaused() const { return state_ == State::Paused; }
    bool isCounting() const { return state_ == State::Counting; }
    const PauseOverlay& getOverlay() const { return overlay_; }
    DesktopControls& getControls() { return controls_; }
    const ControlsCard& getControlsCard() const { return card_; }

  private:
    enum class State { Running, Paused, Counting };
    bool handlePaused(const engine::HostInput& input);
    void finishResume();
    /// The first battle flown with keys or a pad in this data folder shows the controls card.
    void onBattleStarted();

    engine::Application& app_;
    KeyBindings bindings_;
    DesktopControls controls_;
    PauseOverlay overlay_;
    ControlsCard card_;
    bool inBattle_ = false;
    State state_ = State::Running;
    float countLeft_ = 0.0f;
    bool padLast_ = false;
};
