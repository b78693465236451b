/*
 * Animates a node's position, scale, rotation, opacity, colour or visibility over a set duration.
 * create() stores the goal, startWithTarget() reads the node's state as the starting point, and
 * update(t) turns progress t (0 at the start, 1 at the end) into a value and writes it to the
 * node. startWithTarget() therefore has to run before update(), with a non-null target. Values
 * come from the stored start and t, not from a fixed increment per step, so uneven frame times
 * don't change where an action ends. clone() passes on only the duration and the goal, so a copy
 * picks up its own start.
 */
#include "engine/core/ActionInterval.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// std::lerp gives exactly a at t = 0 and b at t = 1, which a + (b - a) * t can miss through float
// rounding. MoveTo relies on this to land on its end point.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

// Rounds to the nearest step, so 0 to 255 at t = 0.5 gives 127.5 and then 128. The clamp matters
// when t overshoots: 200 to 255 at t = 1.1 rounds to 261, which would wrap to 5 in a uint8_t but
// is held at 255.
uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    float v = std::lerp(float(from), float(to), t);
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// The four weights add up to 1. At t = 0 only a counts, at t = 1 only d, and at t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

// The start is passed apart from the config, so one function serves both uses: a zero start yields
// an offset for BezierBy, the node's start position yields an absolute point for BezierTo.
Vec2 bezier(const Vec2& p0, const BezierConfig& c, float t) {
    return {bezier(p0.x, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
            bezier(p0.y, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)};
}

// Shared tail of the create() factories.
template <class T> Ptr<T> withDuration(Ptr<T> action, float duration) {
    // Handing back Ptr<T> instead of a base pointer lets each factory go on to set its own fields.
    action->initWithDuration(duration);
    return action;
}

} // namespace

// --- MoveBy / MoveTo --------------------------------------------------------------------------

Ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    Ptr<MoveBy> action = withDuration(makeRef<MoveBy>(), duration);
    action->delta_ = delta;
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both must match the node here, or the first update() would take the difference for an
    // outside move.
    startPosition_ = previousPosition_ = target->getPosition();
}

// Whatever moved the node since the last step (another move, physics) shifts this move's start, so
// the changes add up.
void MoveBy::update(float t) {
    if (!target_) return;
    // Example along one axis: start 10, delta 100, so t = 0.5 puts the node at 60. If something
    // else then pushes it to 65, the next step raises the start to 15, and t = 0.6 gives 75
    // instead of 70.
    startPosition_ += target_->getPosition() - previousPosition_;
    Vec2 position = startPosition_ + delta_ * t;
    target_->setPosition(position);
    previousPosition_ = position;
}

Ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

Ptr<FiniteTimeAction> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

Ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    Ptr<MoveTo> action = withDuration(makeRef<MoveTo>(), duration);
    action->endPosition_ = position;
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    // The base call comes first because it fills startPosition_, which the delta needs.
    MoveBy::startWithTarget(target);
    delta_ = endPosition_ - startPosition_;
    // Cleared on each start, so a second run doesn't inherit pushes from the first.
    drift_ = Vec2();
}

// The straight line from the start plus whatever else moved the node meanwhile; with no drift the
// last step lands on the end point exactly.
void MoveTo::update(float t) {
    if (!target_) return;
    drift_ += target_->getPosition() - previousPosition_;
    // Outside moves gather in drift_ and leave both ends of the line untouched. Adding them to
    // startPosition_, as MoveBy does, would let their effect fade out as t nears 1.
    Vec2 position = lerp(startPosition_, endPosition_, t) + drift_;
    target_->setPosition(position);
    previousPosition_ = position;
}

Ptr<Action> MoveTo::clone() const {
    return create(duration_, endPosition_);
}

// --- BezierBy / BezierTo ----------------------------------------------------------------------

Ptr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    Ptr<BezierBy> action = withDuration(makeRef<BezierBy>(), duration);
    action->config_ = config;
    return action;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    startPosition_ += target_->getPosition() - previousPosition_;
    // With a zero start the curve yields an offset, so shifting startPosition_ carries the whole
    // curve along with any outside move.
    Vec2 position = startPosition_ + bezier(Vec2{}, config_, t);
    target_->setPosition(position);
    previousPosition_ = position;
}

Ptr<Action> BezierBy::clone() const {
    return create(duration_, config_);
}

// The same curve walked backwards, relative to where the forward curve ends.
Ptr<FiniteTimeAction> BezierBy::reverse() const {
    const Vec2& end = config_.endPosition;
    // The control points swap places because the walk meets them in the opposite order. Points (0,
    // 50) and (100, 50) with end (100, 0) become (0, 50) and (-100, 50) with end (-100, 0).
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

Ptr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    Ptr<BezierTo> action = withDuration(makeRef<BezierTo>(), duration);
    action->absolute_ = config;
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2& s = startPosition_;
    config_ = {absolute_.controlPoint1 - s, absolute_.controlPoint2 - s, absolute_.endPosition - s};
}

void BezierTo::update(float t) {
    // Other moves are overwritten, not added: the position depends only on the start, the absolute
    // points and t.
    if (target_) target_->setPosition(bezier(startPosition_, absolute_, t));
}

Ptr<Action> BezierTo::clone() const {
    return create(duration_, absolute_);
}

// --- ScaleTo / ScaleBy ------------------------------------------------------------------------

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    Ptr<ScaleTo> action = withDuration(makeRef<ScaleTo>(), duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(std::lerp(startX_, endX_, t));
    target_->setScaleY(std::lerp(startY_, endY_, t));
}

Ptr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

// The target scales are the start scales times the factors, fixed when the action starts.
Ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    Ptr<ScaleBy> action = withDuration(makeRef<ScaleBy>(), duration);
    action->factorX_ = scaleX;
    action->factorY_ = scaleY;
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // The end scales have to be set before the base call, which reads them. A node at scale 2 with
    // factor 1.5 heads for 3, and starting the action again from there heads for 4.5.
    endX_ = target->getScaleX() * factorX_;
    endY_ = target->getScaleY() * factorY_;
    ScaleTo::startWithTarget(target);
}

Ptr<Action> ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

Ptr<FiniteTimeAction> ScaleBy::reverse() const {
    return create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

// --- RotateTo / RotateBy ----------------------------------------------------------------------

Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    Ptr<RotateTo> action = withDuration(makeRef<RotateTo>(), duration);
    action->end_ = degrees;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // std::remainder yields -180 to 180, the signed short way round. From 350 to 10 the raw
    // difference is -340, which becomes 20.
    diff_ = std::remainder(end_ - target->getRotation(), 360.0f);
    // The start is rewritten instead of the end: in that example the node turns from -10 (the same
    // direction as 350) to 10, so its final rotation is the requested number and not 370.
    start_ = end_ - diff_;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(std::lerp(start_, end_, t));
}

Ptr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    Ptr<RotateBy> action = withDuration(makeRef<RotateBy>(), duration);
    action->delta_ = degrees;
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle isn't wrapped, so 720 makes two full turns and a negative delta turns the other
    // way.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Ptr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

Ptr<FiniteTimeAction> RotateBy::reverse() const {
    return create(duration_, -delta_);
}

// --- FadeTo / FadeIn / FadeOut ----------------------------------------------------------------

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    Ptr<FadeTo> action = withDuration(makeRef<FadeTo>(), duration);
    action->to_ = opacity;
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpChannel(from_, to_, t));
}

Ptr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

Ptr<FadeIn> FadeIn::create(float duration) {
    Ptr<FadeIn> action = withDuration(makeRef<FadeIn>(), duration);
    action->to_ = 255;
    return action;
}

void FadeIn::startWithTarget(Node* target) {
    // The base call stores the current opacity in from_, so the override to 0 must follow it.
    FadeTo::startWithTarget(target);
    from_ = 0;
    // Applied at once because the first update() comes only in a later action step; until then the
    // node would still show at its old opacity.
    target->setOpacity(0);
}

Ptr<Action> FadeIn::clone() const {
    return create(duration_);
}

Ptr<FiniteTimeAction> FadeIn::reverse() const {
    // The reverse starts from whatever opacity the node has when it begins, which is 255 only if
    // nothing changed it after the fade in.
    return FadeOut::create(duration_);
}

Ptr<FadeOut> FadeOut::create(float duration) {
    Ptr<FadeOut> action = withDuration(makeRef<FadeOut>(), duration);
    action->to_ = 0;
    return action;
}

Ptr<Action> FadeOut::clone() const {
    return create(duration_);
}

Ptr<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- TintTo -----------------------------------------------------------------------------------

Ptr<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    Ptr<TintTo> action = withDuration(makeRef<TintTo>(), duration);
    action->to_ = {red, green, blue};
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is blended and rounded on its own, from the colour the node had at the start.
    target_->setColor(
        {lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t), lerpChannel(from_.b, to_.b, t)});
}

Ptr<Action> TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

// --- Blink ------------------------------------------------------------------------------------

Ptr<Blink> Blink::create(float duration, int times) {
    Ptr<Blink> action = withDuration(makeRef<Blink>(), duration);
    // At least one blink, since update() divides by times_.
    action->times_ = std::max(times, 1);
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Each blink is a hidden half followed by a shown half.
void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.0f / float(times_);
    // With 2 blinks a slice is 0.5: t = 0.2 leaves 0.2, not above 0.25, so hidden; t = 0.3 is
    // shown; t = 0.6 leaves about 0.1 and is hidden again.
    float m = std::fmod(std::clamp(t, 0.0f, 1.0f), slice);
    target_->setVisible(m > slice * 0.5f);
}

void Blink::stop() {
    // The last update() may leave the node hidden, so the visibility is put back here, before the
    // base class's stop() runs.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Ptr<Action> Blink::clone() const {
    return create(duration_, times_);
}

// --- DelayTime --------------------------------------------------------------------------------

Ptr<DelayTime> DelayTime::create(float duration) {
    return withDuration(makeRef<DelayTime>(), duration);
}

Ptr<Action> DelayTime::clone() const {
    return create(duration_);
}

Ptr<FiniteTimeAction> DelayTime::reverse() const {
    // Waiting is the same in both directions, so the reverse is an equal delay.
    return create(duration_);
}

} // namespace engine
