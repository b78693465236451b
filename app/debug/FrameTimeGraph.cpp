/*
 * Keeps frame times in a ring buffer and draws them as stacked bars. push overwrites the oldest
 * slot and moves next_ on, so next_ marks both the next slot to write and the oldest frame, where
 * draw starts reading. Bars are computed in the node's own units and transformed to output pixels
 * before they reach the pen.
 */
#include "app/debug/FrameTimeGraph.h"

#include "app/debug/DebugPen.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr Color4B kBackdrop{0, 0, 0, 150};
constexpr Color4B kSimulation{80, 220, 100, 230};
constexpr Color4B kDrawing{90, 150, 255, 230};
constexpr Color4B kPresent{255, 170, 60, 230};
constexpr Color4B kBudgetLine{255, 60, 60, 255};

} // namespace

Ptr<FrameTimeGraph> FrameTimeGraph::create(float width, float height) {
    Ptr<FrameTimeGraph> graph(new FrameTimeGraph());
    graph->init();
    graph->setAnchorPoint({0.0f, 0.0f});
    graph->setContentSize({width, height});
    return graph;
}

void FrameTimeGraph::push(const FrameTimes& times) {
    history_[static_cast<size_t>(next_)] = times;
    next_ = (next_ + 1) % kHistory;
}

const FrameTimes& FrameTimeGraph::latest() const {
    // Adding kHistory keeps the index from going negative: with next_ at 0 it gives slot 119.
    return history_[static_cast<size_t>((next_ + kHistory - 1) % kHistory)];
}

void FrameTimeGraph::draw(const DrawContext& context) {
    const Size& size = getContentSize();
    const AffineTransform& t = context.transform;
    auto at = [&](float x, double ms) {
        // Times beyond the scale are held at the top edge. With 30 ms of simulation and 10 ms of
        // drawing, the drawing part spans 30 to 33.4 and the present part has no height.
        double y = std::min(ms, kScaleMs) / kScaleMs * size.height;
        return t.apply({x, static_cast<float>(y)});
    };
    DebugPen pen;
    pen.fill(t.apply({0, 0}), t.apply({size.width, size.height}), kBackdrop);
    float barWidth = size.width / static_cast<float>(kHistory);
    for (int i = 0; i < kHistory; ++i) {
        const FrameTimes& frame = history_[static_cast<size_t>((next_ + i) % kHistory)];
        float x0 = static_cast<float>(i) * barWidth;
        // A fifth of each slot stays empty to separate the bars.
        float x1 = x0 + barWidth * 0.8f;
        double simulated = frame.simulationMs;
        double drawn = simulated + frame.drawMs;
        double presented = drawn + frame.presentMs;
        pen.fill(at(x0, 0), at(x1, simulated), kSimulation);
        pen.fill(at(x0, simulated), at(x1, drawn), kDrawing);
        pen.fill(at(x0, drawn), at(x1, presented), kPresent);
    }
    pen.line(at(0, kBudgetMs), at(size.width, kBudgetMs), 2.0f, kBudgetLine);
    pen.drawInto(context.renderer);
}
