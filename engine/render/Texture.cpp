/*
 * Builds textures as tightly packed RGBA8 pixels held in memory, either from a caller's buffer or
 * by decoding an image file through SDL_image. File loading and flattening both end in
 * createWithPixels, so one size check covers them. Later edits touch only memory: writePixels
 * grows a changed rectangle and setFilter raises a dirty flag, both left for the renderer to read
 * and reset.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>

namespace engine {

Ptr<Texture> Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::print("[texture] %dx%d pixels expected, %zu bytes given", width, height, rgba.size());
        return nullptr;
    }
    return Ptr<Texture>(new Texture(width, height, std::move(rgba)));
}

Ptr<Texture> Texture::createFromFile(const std::string& path) {
    std::string bytes, problem;
    if (!RegularFile::read(path, bytes, problem)) {
        Log::warn("[texture] cannot load %s: %s", path.c_str(), problem.c_str());
        return nullptr;
    }
    // The final 1 makes SDL_image close the stream even when decoding fails. The stream reads
    // straight from `bytes`, which must outlive this call.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) {
        Log::warn("[texture] cannot load %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::warn("[texture] cannot convert %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> pixels(row * size_t(height));
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while pixels_ has no
    // padding between rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    Ptr<Texture> texture = createWithPixels(width, height, std::move(pixels));
    if (texture) texture->path_ = path;
    return texture;
}

Ptr<Texture> Texture::flattenedOver(const Color3B& backdrop, uint8_t opacity) const {
    std::vector<uint8_t> flat(pixels_.size());
    const uint8_t under[3] = {backdrop.r, backdrop.g, backdrop.b};
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        // Rounded as unorm8 blending rounds: the alpha once, then each channel's mix.
        unsigned alpha = (unsigned(pixels_[i + 3]) * opacity + 127) / 255;
        // For example, pixel alpha 128 at opacity 128 gives alpha 64; a channel of 200 over a
        // backdrop of 100 then becomes (200 * 64 + 100 * 191 + 127) / 255 = 125.
        for (size_t k = 0; k < 3; ++k)
            flat[i + k] =
                uint8_t((unsigned(pixels_[i + k]) * alpha + unsigned(under[k]) * (255 - alpha) + 127) / 255);
        flat[i + 3] = 255;
    }
    Ptr<Texture> texture = createWithPixels(width_, height_, std::move(flat));
    if (texture) texture->setFilter(filter_);
    return texture;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture::~Texture() {
    if (backendHandle_ && backendOwner_) backendOwner_->releaseTexture(this);
}

void Texture::writePixels(int x, int y, int width, int height, const uint8_t* rgba) {
    // A rectangle that crosses an edge is dropped whole, not clipped.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_) return;
    const size_t row = size_t(width) * 4;
    for (int k = 0; k < height; ++k)
        std::memcpy(pixels_.data() + (size_t(y + k) * size_t(width_) + size_t(x)) * 4, rgba + row * size_t(k),
                    row);
    Rect written{float(x), float(y), float(width), float(height)};
    // Zero width means nothing is pending, so the union below must not stretch to the origin.
    if (changed_.size.width <= 0) {
        changed_ = written;
        return;
    }
    // The bounding box of both writes: 4x4 at (10,10) and 2x8 at (20,12) give 12x10 at (10,10),
    // including untouched pixels between them.
    float left = std::min(changed_.origin.x, written.origin.x);
    float top = std::min(changed_.origin.y, written.origin.y);
    float right = std::max(changed_.origin.x + changed_.size.width, written.origin.x + written.size.width);
    float bottom = std::max(changed_.origin.y + changed_.size.height, written.origin.y + written.size.height);
    changed_ = Rect(left, top, right - left, bottom - top);
}

void Texture::setFilter(TextureFilter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    backendDirty_ = true;
}

} // namespace engine
