#pragma once
// Easings: an ease wraps an interval action and reshapes its progress curve.

#include "engine/core/Action.h"

namespace engine {

/// The easing curves.
enum class EaseType {
    Linear,
    In,    ///< t^rate
    Out,   ///< t^(1/rate)
    InOut, ///< polynomial in-out with rate
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn, ///< period (default 0.3)
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
};

/// Maps progress t in [0, 1] through an easing curve; `parameter` is the rate (polynomial) or the
/// period (elastic) and is ignored by the others.
float ease(EaseType type, float t, float parameter);

/// An interval action run along an easing curve.
class EaseAction : public ActionInterval {
  public:
    /// Null when `inner` is null. The reverse runs the inner action's reverse along the mirrored curve
    /// (in <-> out; in-out stays).
    static Ptr<EaseAction> create(ActionInterval* inner, EaseType type, float parameter = 0.0f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
    ActionInterval* getInner() const { return inner_; }

  private:
    Ptr<ActionInterval> inner_;
    EaseType type_ = EaseType::Linear;
    float parameter_ = 0.0f;
};

// Named factories, so call sites read like the curve they use.
Ptr<EaseAction> EaseIn(ActionInterval* action, float rate);
Ptr<EaseAction> EaseOut(ActionInterval* action, float rate);
Ptr<EaseAction> EaseInOut(ActionInterval* action, float rate);
Ptr<EaseAction> EaseExponentialIn(ActionInterval* action);
Ptr<EaseAction> EaseExponentialOut(ActionInterval* action);
Ptr<EaseAction> EaseExponentialInOut(ActionInterval* action);
Ptr<EaseAction> EaseElasticIn(ActionInterval* action, float period = 0.3f);
Ptr<EaseAction> EaseElasticOut(ActionInterval* action, float period = 0.3f);
Ptr<EaseAction> EaseElasticInOut(ActionInterval* action, float period = 0.3f);
Ptr<EaseAction> EaseBounceIn(ActionInterval* action);
Ptr<EaseAction> EaseBounceOut(ActionInterval* action);
Ptr<EaseAction> EaseBounceInOut(ActionInterval* action);
Ptr<EaseAction> EaseSineIn(ActionInterval* action);
Ptr<EaseAction> EaseSineOut(ActionInterval* action);
Ptr<EaseAction> EaseSineInOut(ActionInterval* action);
Ptr<EaseAction> EaseBackIn(ActionInterval* action);
Ptr<EaseAction> EaseBackOut(ActionInterval* action);
Ptr<EaseAction> EaseBackInOut(ActionInterval* action);

} // namespace engine
