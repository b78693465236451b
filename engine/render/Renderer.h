#pragma once
// The drawing contract every render backend implements.

#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

/// How drawn pixels combine with the screen.
enum class BlendMode {
    Normal,   ///< source alpha, one minus source alpha
    Additive, ///< source colour times its alpha, added (one, one on premultiplied colour)
    Opaque,   ///< source replaces the screen: for layers that cover what lies beneath them
};

/// One vertex in screen pixels (origin top left, y down), with colour and texture coordinates.
struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
};

/// A render backend: draws textured, coloured triangles and reads the frame back.
class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Output size in pixels.
    virtual int getOutputWidth() const = 0;
    virtual int getOutputHeight() const = 0;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    /// Draws triangles; a null texture draws flat colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    /// Limits drawing to a rectangle of the output in pixels (top-left origin) until the end of the
    /// frame; an empty rectangle lifts the limit. beginFrame clears the whole output regardless.
    virtual void setClipRect(const Rect& pixels) { (void)pixels; }
    /// The last drawn frame as RGBA8 rows top to bottom; empty when the backend draws nothing.
    virtual std::vector<uint8_t> readPixels() = 0;
    /// Frees the backend's handle of a texture that is going away.
    virtual void releaseTexture(Texture* texture) = 0;
    /// Draw submissions and triangles sent to the backend since the last beginFrame (read after a
    /// frame: that frame's figures); 0 for a backend that does not count them.
    virtual int getDrawCallCount() const { return 0; }
    virtual int getTriangleCount() const { return 0; }
};

/// Writes RGBA8 pixels (rows top to bottom) to a PNG file; false on failure.
bool savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
