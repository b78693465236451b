#pragma once
// Instant actions: show, hide, place, remove self, call back.

#include "engine/base/Types.h"
#include "engine/core/Action.h"

#include <functional>

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Ptr<Show> create();
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Ptr<Hide> create();
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};

/// Puts the target at a point.
class Place : public ActionInstant {
  public:
    static Ptr<Place> create(const Vec2& position);
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    Vec2 position_;
};

/// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
  public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    bool cleanup_ = true;
};

/// Calls a function. The target is kept alive while the call runs.
class CallFunc : public ActionInstant {
  public:
    static Ptr<CallFunc> create(std::function<void()> function);
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    std::function<void()> function_;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
  public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> function);
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    std::function<void(Node*)> function_;
};

} // namespace engine
