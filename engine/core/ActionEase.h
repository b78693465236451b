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
    static Ptr<EaseAction> create(const Ptr<ActionInterval>& inner, EaseType type, float parameter = 0.0f);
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
Ptr<EaseAction> EaseIn(const Ptr<ActionInterval>& action, float rate);
Ptr<EaseAction> EaseOut(const Ptr<ActionInterval>& action, float rate);
Ptr<EaseAction> EaseInOut(const Ptr<ActionInterval>& action, float rate);
Ptr<EaseAction> EaseExponentialIn(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseExponentialOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseExponentialInOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseElasticIn(const Ptr<ActionInterval>& action, float period = 0.3f);
Ptr<EaseAction> EaseElasticOut(const Ptr<ActionInterval>& action, float period = 0.3f);
Ptr<EaseAction> EaseElasticInOut(const Ptr<ActionInterval>& action, float period = 0.3f);
Ptr<EaseAction> EaseBounceIn(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseBounceOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseBounceInOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseSineIn(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseSineOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseSineInOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseBackIn(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseBackOut(const Ptr<ActionInterval>& action);
Ptr<EaseAction> EaseBackInOut(const Ptr<ActionInterval>& action);

} // namespace engine
