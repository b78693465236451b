#pragma once
// Reusable interface animations, so every screen pulses, fades and blinks alike.

#include "engine/core/Action.h"

/// Stateless builder of the interface's animations; every call returns a new action for one node.
class ActionsManager {
  public:
    /// The single instance.
    static ActionsManager& getInstance();

    /// Fade out over t seconds, ease-in rate 1.5.
    engine::Ptr<engine::ActionInterval> getFadeoutAction(float t);
    /// Fade in over t seconds, ease-in rate 1.5.
    engine::Ptr<engine::ActionInterval> getFadeinAction(float t);
    /// Menu page fade out: getFadeoutAction(0.14).
    engine::Ptr<engine::ActionInterval> getMenuFadeoutAction();
    /// Menu page fade in over 0.14 s, ease-in rate 1.5.
    engine::Ptr<engine::ActionInterval> getMenuFadeinAction();
    /// Forever: scale to 0.95 over 0.2 s, then to 0.84 over 0.4 s.
    engine::Ptr<engine::ActionInterval> getHudCircleBubbleAction();
    /// Forever: rotate by 540 degrees over 7 s, ease-in-out rate 3.
    engine::Ptr<engine::ActionInterval> getHudCircleRotateAction();
    /// Together: scale by 1.6 over 0.7 s (ease-out 1.5) and fade to 0 over 0.7 s (ease-out 1).
    engine::Ptr<engine::ActionInterval> getHudCircleTapAction();
    /// Forever: scale to s x 1.2 over 0.18 s, then back to s over 0.38 s.
    engine::Ptr<engine::ActionInterval> getBonusItemAction(float s);
    /// Blink 10 times in 0.3 s, wait 2.8 s, blink again, then remove the node with clean-up.
    engine::Ptr<engine::ActionInterval> getTutorialTextAction();
    /// Together: move by (500, 0) over 0.4 s (elastic in-out, period 0.9) and fade out over 0.9 s;
    /// then remove the node with clean-up.
    engine::Ptr<engine::ActionInterval> getSnsBtnHideAndRemoveAction();

  private:
    ActionsManager() = default;
};
