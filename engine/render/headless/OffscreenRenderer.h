#pragma once
// The headless host's renderer: SdlRenderer in a hidden window of SDL's offscreen video driver.

#include "engine/render/sdl/SdlRenderer.h"

#include <memory>

namespace engine {

/// Makes renderers that draw without a display: SDL's "offscreen" video driver with the "opengl"
/// render driver on Mesa's software OpenGL. SDL's own software renderer is deliberately not used
/// (about three times slower for rotated sprites).
class OffscreenRenderer {
  public:
    /// A renderer of `width` × `height` pixels that waits for each frame to be drawn; null (logged)
    /// when the offscreen OpenGL renderer cannot be created. SDL video, once started here, stays up
    /// until the process ends.
    static std::unique_ptr<SdlRenderer>
    create(int width, int height, SdlRenderer::FrameTarget target = SdlRenderer::FrameTarget::Texture);
    /// True when create() can succeed here (tried once, then remembered).
    static bool isAvailable();
};

} // namespace engine
