#pragma once
// Interval actions: moves, Bézier moves, scales, rotations, fades, tints, blinks and delays.

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

/// Moves by a delta over a duration. Several MoveBy (and BezierBy) on one node compose: each adds
/// its own change of position since its last step.
class MoveBy : public ActionInterval {
  public:
    static Ptr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  protected:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

/// Moves to a point over a duration: a move by the difference from where it starts, so it composes
/// with other moves like MoveBy; alone it ends exactly on the point.
class MoveTo : public MoveBy {
  public:
    static Ptr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    Vec2 endPosition_;
    Vec2 drift_;
};

/// Control points of a cubic Bézier; the start is the node's position when the action starts.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// Moves along a cubic Bézier given relative to the start position (composes like MoveBy).
class BezierBy : public ActionInterval {
  public:
    static Ptr<BezierBy> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  protected:
    BezierConfig config_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

/// Moves along a cubic Bézier given in absolute points; it owns the position and ends on the end point.
class BezierTo : public BezierBy {
  public:
    static Ptr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    BezierConfig absolute_;
};

/// Scales to a factor (uniform or per axis).
class ScaleTo : public ActionInterval {
  public:
    static Ptr<ScaleTo> create(float duration, float scale);
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

/// Multiplies the scale by a factor (uniform or per axis).
class ScaleBy : public ScaleTo {
  public:
    static Ptr<ScaleBy> create(float duration, float scale);
    static Ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    float factorX_ = 1, factorY_ = 1;
};

/// Rotates to an angle (degrees, clockwise) the shortest way round; ends exactly on the angle (the
/// start is taken as the equivalent angle within half a turn of it).
class RotateTo : public ActionInterval {
  public:
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

/// Rotates by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
  public:
    static Ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    float delta_ = 0, start_ = 0;
};

/// Fades the opacity to a value 0–255.
class FadeTo : public ActionInterval {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

/// Fades from 0 to 255 (the opacity is set to 0 when it starts).
class FadeIn : public FadeTo {
  public:
    static Ptr<FadeIn> create(float duration);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};

/// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
  public:
    static Ptr<FadeOut> create(float duration);
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};

/// Tints the colour to a value.
class TintTo : public ActionInterval {
  public:
    static Ptr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    Color3B to_;
    Color3B from_;
};

/// Blinks `times` times over the duration; restores the visibility it started with.
class Blink : public ActionInterval {
  public:
    static Ptr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ptr<Action> clone() const override;

  private:
    int times_ = 1;
    bool originalVisible_ = true;
};

/// Waits.
class DelayTime : public ActionInterval {
  public:
    static Ptr<DelayTime> create(float duration);
    void update(float t) override { (void)t; }
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};

} // namespace engine
