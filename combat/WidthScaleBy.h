#pragma once
// A scaling of the width alone, so a beam can narrow while its length is stretched elsewhere.

#include "engine/core/Action.h"

/// Multiplies the target's x scale by a factor over a duration; the y scale is never touched.
class WidthScaleBy : public engine::ActionInterval {
  public:
    /// Scales the width by `factor` over `duration` seconds.
    static engine::Ptr<WidthScaleBy> create(float duration, float factor);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    engine::Ptr<engine::Action> clone() const override;

  private:
    WidthScaleBy() = default;
    float factor = 1.0f;
    float startScale = 1.0f;
};
