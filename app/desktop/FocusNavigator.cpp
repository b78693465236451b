#include "app/desktop/FocusNavigator.h"

#include <cmath>

using namespace engine;

namespace {

/// A centre must lie at least this far that way (scene units), so boxes in one row or column do
/// not count as lying beside each other.
constexpr float kMinAlong = 1.0f;
constexpr float kSidewaysWeight = 2.0f;

Vec2 centre(const Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

} // namespace

std::optional<size_t> FocusNavigator::next(const std::vector<Rect>& boxes, size_t from,
                                           const Vec2& direction) {
    if (from >= boxes.size()) return std::nullopt;
    const Vec2 start = centre(boxes[from]);
    std::optional<size_t> best;
    float bestScore = 0.0f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i == from) continue;
        const Vec2 d = centre(boxes[i]) - start;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < kMinAlong) continue;
        const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        if (sideways > kSidewaysWeight * along) continue;
        const float score = along + kSidewaysWeight * sideways;
        if (!best || score < bestScore) best = i, bestScore = score;
    }
    return best;
}
