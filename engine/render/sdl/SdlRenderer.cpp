#include "engine/render/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Texture pixels are straight (not premultiplied) alpha, so "additive" weights the source colour by
// its alpha before adding it: SDL's ADD mode (src-alpha, one). This is what one/one gives with
// premultiplied pixels, and it keeps transparent texels and opacity fades right.
SDL_BlendMode sdlBlendMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Normal:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_ScaleMode sdlScaleMode(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, bool owns, FrameTarget target)
    : window_(window), renderer_(renderer), owns_(owns), target_(target) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) driverName_ = info.name;
    createFrameTexture();
}

SdlRenderer::~SdlRenderer() {
    // Textures may die while their holds are dropped, and their destructors may call releaseTexture:
    // the registry is emptied first so that call finds nothing.
    std::unordered_map<Texture*, Upload> uploads;
    uploads.swap(uploads_);
    for (auto& [texture, upload] : uploads) {
        SDL_DestroyTexture(upload.texture);
        if (texture->getBackendHandle() == &upload) texture->setBackendHandle(nullptr, nullptr);
    }
    uploads.clear();
    if (frame_) SDL_DestroyTexture(frame_);
    if (owns_) {
        SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
}

void SdlRenderer::createFrameTexture() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) {
        Log::warn("[render] cannot read the output size: %s", SDL_GetError());
        width_ = height_ = 0;
    }
    framePending_ = false;
    if (width_ <= 0 || height_ <= 0 || target_ == FrameTarget::Window) return;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!frame_) {
        // Without a frame texture the window's back buffer is drawn to; readPixels then works
        // between endFrame and present.
        Log::warn("[render] no frame texture (%s); drawing to the window directly", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::resize() {
    flush();
    createFrameTexture();
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    drawCalls_ = 0;
    triangles_ = 0;
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

SdlRenderer::Upload* SdlRenderer::uploadFor(Texture* texture) {
    auto* upload = static_cast<Upload*>(texture->getBackendHandle());
    if (!upload || upload->owner != this) {
        auto found = uploads_.find(texture);
        upload = found != uploads_.end() ? &found->second : createUpload(texture);
        if (!upload) return nullptr;
    }
    if (texture->isBackendDirty()) {
        SDL_SetTextureScaleMode(upload->texture, sdlScaleMode(texture->getFilter()));
        texture->setBackendDirty(false);
    }
    if (texture->getChangedRect().size.width > 0) uploadChangedRect(texture, *upload);
    return upload;
}

SdlRenderer::Upload* SdlRenderer::createUpload(Texture* texture) {
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || texture->getPixels().size() != size_t(w) * size_t(h) * 4) return nullptr;
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        Log::warn("[render] cannot upload a %dx%d texture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdlTexture, nullptr, texture->getPixels().data(), w * 4);
    SDL_SetTextureScaleMode(sdlTexture, sdlScaleMode(texture->getFilter()));
    texture->setBackendDirty(false);
    texture->clearChangedRect();
    Upload& upload = uploads_[texture];
    upload.owner = this;
    upload.texture = sdlTexture;
    upload.hold = Ptr<Texture>(texture);
    // Another renderer's upload keeps the handle; this one is then found through the registry.
    if (!texture->getBackendHandle()) texture->setBackendHandle(&upload, this);
    return &upload;
}

void SdlRenderer::uploadChangedRect(Texture* texture, Upload& upload) {
    const Rect& changed = texture->getChangedRect();
    SDL_Rect area{int(changed.origin.x), int(changed.origin.y), int(changed.size.width),
                  int(changed.size.height)};
    // Queued draws still read the texture as it was.
    if (batchTexture_ == upload.texture) flush();
    const size_t pitch = size_t(texture->getPixelsWide()) * 4;
    const uint8_t* first = texture->getPixels().data() + size_t(area.y) * pitch + size_t(area.x) * 4;
    SDL_UpdateTexture(upload.texture, &area, first, int(pitch));
    texture->clearChangedRect();
}

bool SdlRenderer::changesPixels(const Vertex& a, const Vertex& b, const Vertex& c, BlendMode blend) const {
    // The blending modes weigh the source by its alpha, so a fully transparent triangle leaves the frame
    // as it was; an opaque draw writes even a transparent source.
    if (blend != BlendMode::Opaque && a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return false;
    float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    return right > 0.0f && bottom > 0.0f && left < float(width_) && top < float(height_);
}

void SdlRenderer::collectVisibleIndices(const Vertex* vertices, int vertexCount, const int* indices,
                                        int indexCount, BlendMode blend) {
    visibleIndices_.clear();
    const int count = indices && indexCount > 0 ? indexCount : vertexCount;
    for (int i = 0; i + 2 < count; i += 3) {
        int first = indices && indexCount > 0 ? indices[i] : i;
        int second = indices && indexCount > 0 ? indices[i + 1] : i + 1;
        int third = indices && indexCount > 0 ? indices[i + 2] : i + 2;
        if (first < 0 || second < 0 || third < 0 || first >= vertexCount || second >= vertexCount ||
            third >= vertexCount)
            continue;
        if (!changesPixels(vertices[first], vertices[second], vertices[third], blend)) continue;
        visibleIndices_.insert(visibleIndices_.end(), {first, second, third});
    }
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (vertexCount <= 0) return;
    collectVisibleIndices(vertices, vertexCount, indices, indexCount, blend);
    if (visibleIndices_.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        Upload* upload = uploadFor(texture);
        if (!upload) return;
        sdlTexture = upload->texture;
    }
    if (sdlTexture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = sdlTexture;
        batchBlend_ = blend;
    }
    int base = int(batchVertices_.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        batchVertices_.push_back({{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
    }
    for (int index : visibleIndices_) batchIndices_.push_back(base + index);
}

void SdlRenderer::flush() {
    if (batchIndices_.empty()) return;
    SDL_BlendMode mode = sdlBlendMode(batchBlend_);
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), int(batchVertices_.size()),
                           batchIndices_.data(), int(batchIndices_.size())) != 0) {
        Log::warn("[render] SDL_RenderGeometry failed: %s", SDL_GetError());
    }
    ++drawCalls_;
    triangles_ += int(batchIndices_.size() / 3);
    batchVertices_.clear();
    batchIndices_.clear();
}

void SdlRenderer::setClipRect(const Rect& pixels) {
    flush();
    if (pixels.size.width <= 0 || pixels.size.height <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect clip{int(std::lround(pixels.origin.x)), int(std::lround(pixels.origin.y)),
                  int(std::lround(pixels.size.width)), int(std::lround(pixels.size.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::endFrame() {
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    batchTexture_ = nullptr;
    // SDL queues commands until present or read-back; a headless run that reads nothing back would
    // otherwise pile up every frame in that queue.
    SDL_RenderFlush(renderer_);
    // Nothing paces a renderer without a window: unwaited, the software driver queues frames (and
    // their memory) faster than it draws them.
    if (waitEachFrame_) finish();
    releaseUnused();
    framePending_ = true;
}

void SdlRenderer::releaseUnused() {
    std::vector<Ptr<Texture>> unused;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.hold->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        unused.push_back(std::move(it->second.hold));
        destroyUpload(it->first, it->second);
        it = uploads_.erase(it);
    }
    // The textures die here, after the registry no longer names them.
    unused.clear();
}

void SdlRenderer::destroyUpload(Texture* texture, Upload& upload) {
    SDL_DestroyTexture(upload.texture);
    if (texture->getBackendHandle() == &upload) texture->setBackendHandle(nullptr, nullptr);
}

void SdlRenderer::releaseTexture(Texture* texture) {
    auto found = uploads_.find(texture);
    if (found == uploads_.end()) return;
    if (batchTexture_ == found->second.texture) flush();
    Ptr<Texture> hold = std::move(found->second.hold);
    destroyUpload(texture, found->second);
    uploads_.erase(found);
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    flush();
    if (width_ <= 0 || height_ <= 0) return {};
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    SDL_SetRenderTarget(renderer_, frame_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0) {
        Log::warn("[render] cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    return pixels;
}

void SdlRenderer::finish() {
    flush();
    if (width_ <= 0 || height_ <= 0) return;
    uint8_t pixel[4];
    SDL_Rect corner{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

void SdlRenderer::present() {
    flush();
    // Swapping a back buffer that holds no new frame would show whatever it holds; the window keeps
    // the frame it shows instead.
    if (!hasFrameToPresent()) return;
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    framePending_ = false;
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
}

} // namespace engine
