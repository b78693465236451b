#pragma once
// The debug view's graph of the last frames' times, stacked: simulation, drawing, present.

#include "engine/core/Node.h"
#include "engine/host/DebugView.h"

#include <array>

/// A bar per frame for the last kHistory frames, newest on the right; each bar stacks the frame's
/// simulation (green), drawing (blue) and present (orange) time, on a scale of kScaleMs over the
/// node's height, with a red line at the 60 Hz budget.
class FrameTimeGraph : public engine::Node {
  public:
    static constexpr int kHistory = 120;
    /// Milliseconds the full height stands for.
    static constexpr double kScaleMs = 33.4;
    /// One frame's budget at 60 Hz, milliseconds.
    static constexpr double kBudgetMs = 1000.0 / 60.0;

    /// A graph of `width` x `height` scene units, anchored at its bottom left.
    static engine::Ptr<FrameTimeGraph> create(float width, float height);
    /// Adds the latest frame, dropping the oldest.
    void push(const engine::FrameTimes& times);
    /// The latest frame's times.
    const engine::FrameTimes& latest() const;
    void draw(const engine::DrawContext& context) override;

  private:
    FrameTimeGraph() = default;
    std::array<engine::FrameTimes, kHistory> history_{};
    int next_ = 0;
};
