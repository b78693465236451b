#pragma once
// Fitting the game's fixed portrait frame into a window (or canvas) of any size.

#include "engine/base/Types.h"

#include <optional>

namespace engine {

/// Maps between the frame the scene is laid out for (chosen once at launch, in pixels) and the
/// pixels of the surface it is shown in: the whole frame, scaled uniformly, centred, with bars
/// around it. Whole-number scales are preferred when they lose little, so pixel art stays sharp.
/// Both sides use pixels with the origin at the top left. Backend-neutral: every host uses it.
class FrameFit {
  public:
    /// Narrowest and widest frame shapes (width / height): 9:21 and 9:16.
    static constexpr float NARROWEST_ASPECT = 9.0f / 21.0f;
    static constexpr float WIDEST_ASPECT = 9.0f / 16.0f;
    /// A whole-number scale is used when it keeps at least this share of the largest fitting scale.
    static constexpr float INTEGER_SCALE_KEEP = 0.9f;

    /// The frame for a surface of this size at launch: its shape clamped to the portrait shapes
    /// above (a landscape or square surface gets 9:16), as large as fits, in whole pixels.
    static Size chooseFrame(const Size& surface);

    FrameFit() = default;
    FrameFit(const Size& frame, const Size& surface);

    const Size& getFrame() const { return frame_; }
    const Size& getSurface() const { return surface_; }
    /// Surface pixels per frame pixel.
    float getScale() const { return scale_; }
    bool isIntegerScale() const;
    /// Where the frame is drawn on the surface: whole pixels, centred.
    const Rect& getViewport() const { return viewport_; }

    /// A surface point in frame pixels; nothing when it lies on a bar (a press there is ignored).
    std::optional<Vec2> surfaceToFrame(const Vec2& surfacePoint) const;
    /// A surface point in frame pixels, moved onto the frame's nearest edge when it lies on a bar
    /// (a finger already down that slides onto a bar stays at the edge).
    Vec2 surfaceToFrameClamped(const Vec2& surfacePoint) const;
    Vec2 frameToSurface(const Vec2& framePoint) const;

  private:
    Vec2 unclampedToFrame(const Vec2& surfacePoint) const;
    Size frame_{1, 1};
    Size surface_{1, 1};
    float scale_ = 1.0f;
    Rect viewport_{0, 0, 1, 1};
};

} // namespace engine
