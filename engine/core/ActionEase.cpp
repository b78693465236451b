/*
 * Reshapes the progress of an interval action. Each curve is a plain function from progress t to
 * eased progress, and a constant table pairs it with its enum value and its mirror. On each
 * update, EaseAction passes t through ease(), which looks up the curve, and hands the result to
 * the inner action's update(). The inner action is started and stopped with the wrapper but never
 * stepped by it, so the wrapper's clock alone drives the timing. The named factories at the end
 * only choose a curve and its parameter.
 */
#include "engine/core/ActionEase.h"
#include "engine/base/PortableMath.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kBackOvershoot = 1.70158f;

// A rate of zero or less would make the polynomial curves meaningless (a jump); it means linear.
float rateOf(float p) {
    return p > 0.0f ? p : 1.0f;
}
// EaseAction::create defaults its parameter to 0, so an elastic ease made without a period gets
// 0.3 here, and the divisions by p below never see zero.
float periodOf(float p) {
    return p > 0.0f ? p : kDefaultPeriod;
}

// The unnamed second parameter gives each curve the signature that Curve::apply needs.
float linear(float t, float) {
    return t;
}
float polyIn(float t, float rate) {
    return PortableMath::pow(t, rateOf(rate));
}
// Inverse of polyIn: with rate 2, t = 0.25 gives 0.5 here and 0.0625 there.
float polyOut(float t, float rate) {
    return PortableMath::pow(t, 1.0f / rateOf(rate));
}
float polyInOut(float t, float rate) {
    float r = rateOf(rate);
    t *= 2.0f;
    // Each half covers half the range, and both meet at 0.5. With rate 2, t = 0.25 gives 0.5 ·
    // 0.5² = 0.125, and t = 0.75 gives 1 - 0.5 · 0.5² = 0.875.
    return t < 1.0f ? 0.5f * PortableMath::pow(t, r) : 1.0f - 0.5f * PortableMath::pow(2.0f - t, r);
}

float expoIn(float t, float) {
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
    // expoOut pins its end for the same reason.
    return t == 0.0f ? 0.0f : PortableMath::exp2(10.0f * (t - 1.0f));
}
float expoOut(float t, float) {
    return t == 1.0f ? 1.0f : 1.0f - PortableMath::exp2(-10.0f * t);
}
float expoInOut(float t, float) {
    if (t == 0.0f || t == 1.0f) return t;
    t *= 2.0f;
    return t < 1.0f ? 0.5f * PortableMath::exp2(10.0f * (t - 1.0f))
                    : 0.5f * (2.0f - PortableMath::exp2(-10.0f * (t - 1.0f)));
}

// Elastic curves: a sine of period p under an exponential envelope, phase s = p / 4.
float elasticIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    float p = periodOf(period);
    float s = p / 4.0f;
    t -= 1.0f;
    return -PortableMath::exp2(10.0f * t) * PortableMath::sin((t - s) * 2.0f * kPi / p);
}
float elasticOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    float p = periodOf(period);
    float s = p / 4.0f;
    return PortableMath::exp2(-10.0f * t) * PortableMath::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}
float elasticInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    float p = periodOf(period);
    float s = p / 4.0f;
    // Recentres progress to [-1, 1]. At the midpoint t is 0 and the wave is sin(-π/2) = -1, so
    // both branches give 0.5 and the curve has no jump.
    t = t * 2.0f - 1.0f;
    float wave = PortableMath::sin((t - s) * 2.0f * kPi / p);
    return t < 0.0f ? -0.5f * PortableMath::exp2(10.0f * t) * wave
                    : 0.5f * PortableMath::exp2(-10.0f * t) * wave + 1.0f;
}

// Four parabolic arcs, each lower than the one before.
float bounceOut(float t, float) {
    // k equals d², so the first arc reaches exactly 1 at t = 1/d. Each later arc is shifted and
    // raised to start and end at 1: the second starts at k · (0.5/d)² + 0.75 = 0.25 + 0.75.
    // Changing one constant alone breaks these joins.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float bounceIn(float t, float) {
    return 1.0f - bounceOut(1.0f - t, 0.0f);
}
float bounceInOut(float t, float) {
    return t < 0.5f ? 0.5f * bounceIn(t * 2.0f, 0.0f) : 0.5f * bounceOut(t * 2.0f - 1.0f, 0.0f) + 0.5f;
}

float sineIn(float t, float) {
    return 1.0f - PortableMath::cos(t * kPi / 2.0f);
}
float sineOut(float t, float) {
    return PortableMath::sin(t * kPi / 2.0f);
}
float sineInOut(float t, float) {
    return -0.5f * (PortableMath::cos(kPi * t) - 1.0f);
}

float backIn(float t, float) {
    constexpr float s = kBackOvershoot;
    // Negative while t < s / (s + 1), about 0.63: t = 0.5 gives about -0.088. The inner action is
    // therefore first driven slightly behind its start.
    return t * t * ((s + 1.0f) * t - s);
}
float backOut(float t, float) {
    constexpr float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
float backInOut(float t, float) {
    // The larger s makes up for the halving below, keeping the overshoot near 10% of the range, as
    // in backIn.
    constexpr float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

/// One curve and the curve that plays it backwards (used by reverse()).
struct Curve {
    EaseType type;
    float (*apply)(float t, float parameter);
    EaseType mirror;
};

// Row order matters, because curveOf() indexes by enum value. Outside the polynomial rows,
// mirror(t) equals 1 - curve(1 - t), which is what retraces the motion when the inner action is
// reversed too.
constexpr Curve kCurves[] = {
    {EaseType::Linear, linear, EaseType::Linear},
    {EaseType::In, polyIn, EaseType::Out},
    {EaseType::Out, polyOut, EaseType::In},
    {EaseType::InOut, polyInOut, EaseType::InOut},
    {EaseType::ExponentialIn, expoIn, EaseType::ExponentialOut},
    {EaseType::ExponentialOut, expoOut, EaseType::ExponentialIn},
    {EaseType::ExponentialInOut, expoInOut, EaseType::ExponentialInOut},
    {EaseType::ElasticIn, elasticIn, EaseType::ElasticOut},
    {EaseType::ElasticOut, elasticOut, EaseType::ElasticIn},
    {EaseType::ElasticInOut, elasticInOut, EaseType::ElasticInOut},
    {EaseType::BounceIn, bounceIn, EaseType::BounceOut},
    {EaseType::BounceOut, bounceOut, EaseType::BounceIn},
    {EaseType::BounceInOut, bounceInOut, EaseType::BounceInOut},
    {EaseType::SineIn, sineIn, EaseType::SineOut},
    {EaseType::SineOut, sineOut, EaseType::SineIn},
    {EaseType::SineInOut, sineInOut, EaseType::SineInOut},
    {EaseType::BackIn, backIn, EaseType::BackOut},
    {EaseType::BackOut, backOut, EaseType::BackIn},
    {EaseType::BackInOut, backInOut, EaseType::BackInOut},
};

constexpr bool curvesInEnumOrder() {
    for (size_t i = 0; i < std::size(kCurves); ++i) {
        if (size_t(kCurves[i].type) != i) return false;
    }
    return true;
}
static_assert(curvesInEnumOrder(), "kCurves must list every EaseType in declaration order");

const Curve& curveOf(EaseType type) {
    return kCurves[size_t(type)];
}

} // namespace

// t is not clamped, and the back and elastic curves can return values outside [0, 1].
float ease(EaseType type, float t, float parameter) {
    return curveOf(type).apply(t, parameter);
}

Ptr<EaseAction> EaseAction::create(const Ptr<ActionInterval>& inner, EaseType type, float parameter) {
    if (!inner) return nullptr;
    Ptr<EaseAction> action = makeRef<EaseAction>();
    // The duration is read once here, so a later setDuration() on the inner action does not change
    // the ease's length.
    action->initWithDuration(inner->getDuration());
    action->inner_ = inner;
    action->type_ = type;
    action->parameter_ = parameter;
    return action;
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    // Calls update() directly, so the inner action's own elapsed time stays at 0 while it runs.
    inner_->update(ease(type_, t, parameter_));
}

void EaseAction::stop() {
    // target_ is null before the start and after a stop, so the inner action is not stopped twice.
    // The base call clears target_ and must come last.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

Ptr<Action> EaseAction::clone() const {
    Ptr<Action> inner = inner_->clone();
    // The unchecked cast relies on an interval action's clone() returning an interval action.
    return create(Ptr<ActionInterval>(static_cast<ActionInterval*>(inner.get())), type_, parameter_);
}

// The reversed inner action along the mirrored curve; a polynomial in (t^r) maps to out (t^(1/r)),
// its inverse curve, which likewise starts fast and ends slow.
Ptr<FiniteTimeAction> EaseAction::reverse() const {
    Ptr<FiniteTimeAction> inner = inner_->reverse();
    // Null both when the inner action has no reverse and when its reverse is not an interval
    // action; the ease then has no reverse either.
    auto* interval = dynamic_cast<ActionInterval*>(inner.get());
    if (!interval) return nullptr;
    return create(Ptr<ActionInterval>(interval), curveOf(type_).mirror, parameter_);
}

// Like the other factories, returns null for a null action. A rate of zero or less runs linearly.
Ptr<EaseAction> EaseIn(const Ptr<ActionInterval>& action, float rate) {
    return EaseAction::create(action, EaseType::In, rate);
}
Ptr<EaseAction> EaseOut(const Ptr<ActionInterval>& action, float rate) {
    return EaseAction::create(action, EaseType::Out, rate);
}
Ptr<EaseAction> EaseInOut(const Ptr<ActionInterval>& action, float rate) {
    return EaseAction::create(action, EaseType::InOut, rate);
}
Ptr<EaseAction> EaseExponentialIn(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::ExponentialIn);
}
Ptr<EaseAction> EaseExponentialOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::ExponentialOut);
}
Ptr<EaseAction> EaseExponentialInOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::ExponentialInOut);
}
// A period of zero or less falls back to 0.3.
Ptr<EaseAction> EaseElasticIn(const Ptr<ActionInterval>& action, float period) {
    return EaseAction::create(action, EaseType::ElasticIn, period);
}
Ptr<EaseAction> EaseElasticOut(const Ptr<ActionInterval>& action, float period) {
    return EaseAction::create(action, EaseType::ElasticOut, period);
}
Ptr<EaseAction> EaseElasticInOut(const Ptr<ActionInterval>& action, float period) {
    return EaseAction::create(action, EaseType::ElasticInOut, period);
}
Ptr<EaseAction> EaseBounceIn(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BounceIn);
}
Ptr<EaseAction> EaseBounceOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BounceOut);
}
Ptr<EaseAction> EaseBounceInOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BounceInOut);
}
Ptr<EaseAction> EaseSineIn(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::SineIn);
}
Ptr<EaseAction> EaseSineOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::SineOut);
}
Ptr<EaseAction> EaseSineInOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::SineInOut);
}
// The inner action must accept progress outside [0, 1] for the back curves.
Ptr<EaseAction> EaseBackIn(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BackIn);
}
Ptr<EaseAction> EaseBackOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BackOut);
}
Ptr<EaseAction> EaseBackInOut(const Ptr<ActionInterval>& action) {
    return EaseAction::create(action, EaseType::BackInOut);
}

} // namespace engine
