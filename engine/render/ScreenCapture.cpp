#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::print("[capture] cannot save %s: %dx%d pixels expected, %zu bytes given", path.c_str(), width,
                   height, rgba.size());
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::print("[capture] cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::print("[capture] cannot save %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

bool captureRendererToPng(Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> pixels = renderer.readPixels();
    if (pixels.empty()) {
        Log::print("[capture] cannot save %s: the renderer has no frame to read", path.c_str());
        return false;
    }
    return savePng(path, renderer.getOutputWidth(), renderer.getOutputHeight(), pixels);
}

} // namespace engine
