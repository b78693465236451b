#pragma once
// The Renderer over SDL2's SDL_Renderer: batched SDL_RenderGeometry into a frame texture or the window.

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

/// Draws through an SDL_Renderer. By default every frame goes into a frame texture of the output size,
/// so readPixels returns the last drawn frame at any time and present() shows it in the window, at the
/// cost of copying it there. A window's renderer can draw straight into the window instead: readPixels
/// then works until the frame is presented, and a frame must be drawn again before it can be presented
/// again (hasFrameToPresent).
/// Consecutive triangles with the same texture and blend mode go out as one SDL_RenderGeometry call.
/// Triangles that cannot change a pixel (blended with every corner fully transparent, or wholly off the
/// output) are dropped before they reach the batch, so they neither cost drawing nor split a batch.
///
/// Textures are uploaded on first draw. The renderer holds a reference to each uploaded texture and
/// frees the upload at the end of the first frame in which nobody else holds the texture, so a
/// texture's upload never outlives it and never dangles, whatever order things are destroyed in.
class SdlRenderer : public Renderer {
  public:
    /// Where frames are drawn: a frame texture kept between frames, or the window's back buffer.
    enum class FrameTarget { Texture, Window };
    /// Draws with `renderer` into `window`; with `owns` both are destroyed with this object.
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool owns,
                FrameTarget target = FrameTarget::Texture);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int getOutputWidth() const override { return width_; }
    int getOutputHeight() const override { return height_; }
    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    void setClipRect(const Rect& pixels) override;
    std::vector<uint8_t> readPixels() override;
    void releaseTexture(Texture* texture) override;

    /// Waits until everything drawn so far is on the frame (reads back one pixel), so a benchmark can
    /// time the drawing itself rather than the queueing of it.
    void finish();
    /// With `wait`, every endFrame waits until the frame is drawn (see finish): a renderer no window
    /// paces then holds one frame's work at a time.
    void setWaitForEachFrame(bool wait) { waitEachFrame_ = wait; }
    /// Shows the last drawn frame in the window; drawing straight to the window, does nothing until a
    /// new frame is drawn.
    void present();
    /// True when present() has a frame to show: always with a frame texture; drawing straight to the
    /// window, only from the end of a frame until it is presented (a presented back buffer is undefined).
    bool hasFrameToPresent() const { return frame_ != nullptr || framePending_; }
    /// Follows a change of the window's size: the frame texture takes the new output size.
    void resize();
    /// Name of the SDL render driver ("opengl", "opengles2", …).
    const std::string& getDriverName() const { return driverName_; }
    /// SDL_RenderGeometry calls and triangles of the last frame (for tests and benchmarks).
    int getDrawCallCount() const override { return drawCalls_; }
    int getTriangleCount() const override { return triangles_; }
    /// Textures currently uploaded.
    size_t getUploadedTextureCount() const { return uploads_.size(); }

  private:
    struct Upload {
        SdlRenderer* owner = nullptr;
        SDL_Texture* texture = nullptr;
        Ptr<Texture> hold;
    };
    Upload* uploadFor(Texture* texture);
    Upload* createUpload(Texture* texture);
    void uploadChangedRect(Texture* texture, Upload& upload);
    /// True when the triangle may change a pixel of the output.
    bool changesPixels(const Vertex& a, const Vertex& b, const Vertex& c, BlendMode blend) const;
    /// Fills visibleIndices_ with the indices of the triangles that may change a pixel.
    void collectVisibleIndices(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                               BlendMode blend);
    void flush();
    void releaseUnused();
    void destroyUpload(Texture* texture, Upload& upload);
    void createFrameTexture();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool owns_;
    FrameTarget target_;
    SDL_Texture* frame_ = nullptr;
    bool framePending_ = false; ///< a frame drawn straight to the window and not presented yet
    int width_ = 0;
    int height_ = 0;
    std::string driverName_;
    std::unordered_map<Texture*, Upload> uploads_;

    // The batch being collected: one texture and one blend mode.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<int> visibleIndices_; ///< scratch of drawTriangles
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool waitEachFrame_ = false;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

} // namespace engine
