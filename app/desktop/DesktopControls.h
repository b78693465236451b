#pragma once
// Keys and gamepads played as a finger: the touches a player's finger would make.

#include "app/desktop/FocusRing.h"
#include "app/desktop/KeyBindings.h"
#include "engine/base/Types.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/host/HostInput.h"
#include "engine/host/TouchTracker.h"

#include <cstdint>
#include <optional>

class GameScene;
class MenuScene;

/// Turns desktop actions and the pad's stick into touches, so the game stays touch-only. In a
/// running battle one virtual finger is down while a direction (or fire) is held and moves at a
/// steady speed (the stick proportionally), steering through the relative drag and firing; special
/// taps the ring; warp taps twice a fixed distance from the ship. In the menu a direction moves the
/// focus to the page's nearest control that way (the controls the page hit-tests, read from the
/// scene), a ring shows it, fire taps its centre and back taps the back arrow when the page shows
/// one; a mouse or finger hides the ring. Elsewhere (the end-of-run panel) fire taps the middle of
/// the screen. The virtual finger never lands twice within the double-tap window and distance unless
/// a warp is meant.
class DesktopControls {
  public:
    /// Touch ids of the virtual fingers (the mouse is 0, real fingers 1, 2, …).
    static constexpr int kSteerFinger = 90;
    static constexpr int kTapFinger = 91;
    /// Speeds in scene units per second.
    static constexpr float kFingerSpeed = 700.0f;
    /// A warp lands this far from the ship, inside this margin of the field.
    static constexpr float kWarpDistance = 350.0f;
    static constexpr float kWarpMargin = 60.0f;
    /// A new landing within this time of the last touch keeps at least kLandingGap from it (the
    /// game's double tap is under 220 ms and 100 units).
    static constexpr uint64_t kLandingWindowMicros = 300'000;
    static constexpr float kLandingGap = 150.0f;
    static constexpr float kStickDeadZone = 0.25f;
    /// In the menu the stick moves the focus once each time it is pushed past this.
    static constexpr float kStickFocusPush = 0.6f;

    DesktopControls();
    ~DesktopControls();
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    /// A bound key went down or up; `shift` was held with it.
    void onAction(DesktopAction action, bool down, bool shift);
    /// A gamepad button (A fire, B warp or back, X special, d-pad directions).
    void onPadButton(engine::PadButton button, bool down);
    void onStick(engine::PadAxis axis, float value);
    /// The mouse moved: the focus ring goes until the next key or pad press.
    void onPointerMoved();
    /// Moves the finger by the held directions and runs pending warps; in the menu keeps the focus
    /// on a control the page shows and the ring around it.
    void update(float seconds);
    /// Lifts the virtual finger and forgets what is held (before a pause).
    void releaseAll();

    bool isFingerDown() const { return fingerDown_; }
    /// True when the mouse or a real finger was used since the last key or pad press.
    bool wasPointerLast() const { return pointerLast_; }
    /// The menu control in focus (its tag), or -1.
    int getFocusTag() const { return focusTag_; }
    bool isFocusShown() const { return ring_.isShown(); }

  private:
    /// The running battle layer in its running state, or null.
    static GameScene* runningBattle();
    engine::Vec2 heldDirection() const;
    void updateBattle(GameScene& battle, const engine::Vec2& direction, float seconds);
    void updateMenuFocus();
    void moveFocus(const engine::Vec2& direction);
    void tapFocus();
    void stickFocus(const engine::Vec2& before);
    void land();
    void lift();
    void tap(const engine::Vec2& at);
    void tapSpecial(GameScene& battle);
    void warp(const engine::Vec2& direction);
    void runPendingWarp();
    bool landsTooClose(const engine::Vec2& at) const;
    void tapBackArrow();
    void direction(DesktopAction action, bool down, bool shift);

    engine::TouchTracker touches_;
    engine::Ptr<engine::EventListenerTouchAllAtOnce> monitor_;
    bool held_[4] = {false, false, false, false}; ///< left, right, up, down keys
    bool padHeld_[4] = {false, false, false, false};
    engine::Vec2 stick_;
    bool fireHeld_ = false;
    bool warpHeld_ = false;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    FocusRing ring_;
    int focusTag_ = -1;
    /// The ring is wanted: a key or pad moved or used the focus since the mouse last moved.
    bool focusShown_ = false;
    /// A key has moved the focus on this page; until then it is the page's first control.
    bool focusChosen_ = false;
    bool pointerLast_ = true;
    std::optional<engine::Vec2> pendingWarp_;
    /// The last touch that began anywhere (mouse, fingers, these controls), in scene units.
    uint64_t lastBeganMicros_ = 0;
    engine::Vec2 lastBeganAt_;
    bool anyBegan_ = false;
};
