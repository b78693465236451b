#pragma once
// Timed actions: the base classes. Concrete actions live in ActionInterval.h, ActionInstant.h,
// ActionComposite.h, ActionEase.h and Animation.h.

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something a node does over time. An action runs on one target; run it through Node::runAction.
/// Timing: see ActionManager.h.
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    /// A fresh copy that has not started (actions cannot be shared between nodes while running).
    virtual Ptr<Action> clone() const = 0;
    /// Called when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    /// Called when the action is stopped or has finished.
    virtual void stop();
    /// Advances by dt seconds (the manager calls this once per frame).
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

  private:
    int tag_ = INVALID_TAG;
};

/// An action with a duration (seconds). update(t) receives progress t in [0, 1].
class FiniteTimeAction : public Action {
  public:
    /// Slack (seconds) within which a run counts as complete: absorbs the rounding of float frame
    /// times summed over long delays, so that a run of nominally exact length ends in its frame.
    static constexpr double TIME_EPSILON = 1e-5;

    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    /// Applies progress t in [0, 1] (eased actions may pass values outside it).
    virtual void update(float t) = 0;
    /// Applies the state `seconds` after the start. The default maps it to update(progress);
    /// composites override it so that exact times, not rounded progress, reach their parts.
    virtual void updateTime(double seconds);
    /// The action that undoes this one, where one exists (null otherwise).
    virtual Ptr<FiniteTimeAction> reverse() const { return nullptr; }
    Ptr<Action> clone() const override = 0;

  protected:
    float duration_ = 0.0f;
};

/// An action that spreads its work over its duration.
class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds run so far (summed in double precision).
    float getElapsed() const { return float(elapsed_); }
    /// Time beyond the duration consumed by the last step (carried into the next step of a sequence).
    float getOvershoot() const;

  protected:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

/// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
  public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void updateTime(double seconds) override;

  protected:
    bool done_ = false;
};

} // namespace engine
