#pragma once
// A picture in memory, uploaded to the renderer on first draw.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// How a texture is sampled when scaled.
enum class TextureFilter { Nearest, Linear };

/// RGBA8 pixels (rows top to bottom) plus the renderer's handle for them. Headless runs that draw
/// nothing never upload, so a texture is cheap there.
class Texture : public Ref {
  public:
    /// A texture from straight (non-premultiplied) RGBA8 pixels, rows top to bottom.
    static Ptr<Texture> createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Decodes an image file (PNG and the other formats SDL_image reads); null on failure (logged).
    static Ptr<Texture> createFromFile(const std::string& path);
    /// This picture as it shows when drawn blended at `opacity` over an opaque `backdrop`: every pixel
    /// opaque, so drawing it with BlendMode::Opaque gives the blended picture without reading the
    /// screen. Same size and filter.
    Ptr<Texture> flattenedOver(const Color3B& backdrop, uint8_t opacity) const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// Replaces a rectangle of pixels (straight RGBA8, rows top to bottom, `width` * 4 bytes each); the
    /// renderer uploads the changed rectangle before the texture's next draw.
    void writePixels(int x, int y, int width, int height, const uint8_t* rgba);
    /// The rectangle changed since the renderer last uploaded (empty when none), and its reset.
    const Rect& getChangedRect() const { return changed_; }
    void clearChangedRect() { changed_ = Rect(); }
    void setFilter(TextureFilter filter);
    TextureFilter getFilter() const { return filter_; }
    const std::string& getPath() const { return path_; }

    /// Renderer-owned handle (for example an SDL_Texture); created lazily by the renderer, which the
    /// texture asks to release it when the texture goes away first.
    void* getBackendHandle() const { return backendHandle_; }
    Renderer* getBackendOwner() const { return backendOwner_; }
    void setBackendHandle(void* handle, Renderer* owner) {
        backendHandle_ = handle;
        backendOwner_ = handle ? owner : nullptr;
    }
    /// True when the filter changed since the handle was made.
    bool isBackendDirty() const { return backendDirty_; }
    void setBackendDirty(bool dirty) { backendDirty_ = dirty; }

  protected:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture() override;

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    TextureFilter filter_ = TextureFilter::Linear;
    std::string path_;
    void* backendHandle_ = nullptr;
    Renderer* backendOwner_ = nullptr;
    bool backendDirty_ = false;
    Rect changed_;
};

} // namespace engine
