/*
 * Turns each line, rectangle and circle into quads of two triangles, appended to one shared vertex
 * and index list. A circle is built from lines, and lines and rectangles both end in quad.
 * Everything gathered waits until drawInto submits it as one untextured batch.
 */
#include "app/debug/DebugPen.h"

#include <cmath>

using namespace engine;

namespace {

constexpr int kCircleSegments = 20;
constexpr float kTwoPi = 6.2831853f;

} // namespace

void DebugPen::quad(const Vec2 (&corners)[4], const Color4B& colour) {
    int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : corners) vertices_.push_back({p.x, p.y, colour, 0.0f, 0.0f});
    // Indices are offset by the vertices already stored; both triangles share the diagonal from
    // corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DebugPen::line(const Vec2& a, const Vec2& b, float width, const Color4B& colour) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the divisions below would be by zero.
    if (length <= 0.0f) return;
    // Half the width across the line, on either side.
    float nx = -dy / length * width * 0.5f;
    // From (0,0) to (10,0) at width 2 the offset is (0,1), giving corners at y 1 and y -1.
    float ny = dx / length * width * 0.5f;
    quad({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, colour);
}

void DebugPen::fill(const Vec2& a, const Vec2& b, const Color4B& colour) {
    quad({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, colour);
}

void DebugPen::circle(const Vec2& centre, float radius, float width, const Color4B& colour) {
    Vec2 previous(centre.x + radius, centre.y);
    for (int i = 1; i <= kCircleSegments; ++i) {
        float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(kCircleSegments);
        Vec2 next(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        line(previous, next, width, colour);
        previous = next;
    }
}

void DebugPen::drawInto(Renderer* renderer) {
    if (renderer && !indices_.empty())
        renderer->drawTriangles(nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                                indices_.data(), static_cast<int>(indices_.size()), BlendMode::Normal);
    // Cleared even when nothing was drawn, so old shapes never reach a later call.
    vertices_.clear();
    indices_.clear();
}
