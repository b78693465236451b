/*
 * Chooses a portrait frame for a surface, then centres that frame at one uniform scale and
 * converts points in both directions. The constructor settles scale and viewport once. The
 * conversions divide by the rounded viewport size instead of using scale_, so the frame's edges
 * meet the viewport's edges exactly.
 */
#include "engine/host/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float fittingScale(const Size& frame, const Size& surface) {
    float fitting = std::min(surface.width / frame.width, surface.height / frame.height);
    // When shrinking, the floor would be 0, so the exact ratio is kept.
    if (fitting < 1.0f) return fitting;
    float whole = std::floor(fitting);
    // A fitting scale of 2.1 snaps to 2, since 2 >= 1.89; 1.5 stays, since 1 < 1.35.
    return whole >= fitting * FrameFit::INTEGER_SCALE_KEEP ? whole : fitting;
}

} // namespace

Size FrameFit::chooseFrame(const Size& surface) {
    float width = std::max(surface.width, 1.0f);
    float height = std::max(surface.height, 1.0f);
    float aspect = std::clamp(width / height, NARROWEST_ASPECT, WIDEST_ASPECT);
    // The largest rectangle of that shape inside the surface.
    float frameWidth = std::min(width, height * aspect);
    // A 1920x1080 surface has its aspect clamped to 0.5625, giving 607.5x1080, floored to
    // 607x1080.
    float frameHeight = std::min(height, frameWidth / aspect);
    return {std::max(1.0f, std::floor(frameWidth)), std::max(1.0f, std::floor(frameHeight))};
}

FrameFit::FrameFit(const Size& frame, const Size& surface)
    : frame_(std::max(frame.width, 1.0f), std::max(frame.height, 1.0f)),
      surface_(std::max(surface.width, 1.0f), std::max(surface.height, 1.0f)) {
    // The sides are raised to at least 1 beforehand, so this never divides by zero. A 540x960
    // frame on 1920x1080 gets scale 1.125 and a 608x1080 viewport at x = 656.
    scale_ = fittingScale(frame_, surface_);
    float width = std::round(frame_.width * scale_);
    float height = std::round(frame_.height * scale_);
    viewport_ = Rect(std::floor((surface_.width - width) * 0.5f),
                     std::floor((surface_.height - height) * 0.5f), width, height);
}

bool FrameFit::isIntegerScale() const {
    return scale_ == std::floor(scale_);
}

Vec2 FrameFit::unclampedToFrame(const Vec2& surfacePoint) const {
    return {(surfacePoint.x - viewport_.origin.x) * frame_.width / viewport_.size.width,
            (surfacePoint.y - viewport_.origin.y) * frame_.height / viewport_.size.height};
}

std::optional<Vec2> FrameFit::surfaceToFrame(const Vec2& surfacePoint) const {
    const Vec2& o = viewport_.origin;
    const Size& s = viewport_.size;
    // The right and bottom edges are exclusive: a point exactly there already belongs to the bar.
    bool inside = surfacePoint.x >= o.x && surfacePoint.x < o.x + s.width && surfacePoint.y >= o.y &&
                  surfacePoint.y < o.y + s.height;
    if (!inside) return std::nullopt;
    return unclampedToFrame(surfacePoint);
}

Vec2 FrameFit::surfaceToFrameClamped(const Vec2& surfacePoint) const {
    Vec2 point = unclampedToFrame(surfacePoint);
    return {std::clamp(point.x, 0.0f, frame_.width), std::clamp(point.y, 0.0f, frame_.height)};
}

Vec2 FrameFit::frameToSurface(const Vec2& framePoint) const {
    return {viewport_.origin.x + framePoint.x * viewport_.size.width / frame_.width,
            viewport_.origin.y + framePoint.y * viewport_.size.height / frame_.height};
}

} // namespace engine
