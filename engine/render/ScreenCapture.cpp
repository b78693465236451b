#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace engine {

bool savePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::warn("[capture] cannot save %s: %dx%d pixels expected, %zu bytes given", path.c_str(), width,
                  height, rgba.size());
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warn("[capture] cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Written beside the target and renamed over it: a crash leaves no half picture, and a link
    // planted under the target's name is replaced rather than written through.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    bool saved = fd >= 0 && ::close(fd) == 0 && IMG_SavePNG(surface, temporary.c_str()) == 0;
    if (!saved)
        Log::warn("[capture] cannot save %s: %s", path.c_str(),
                  fd < 0 ? std::strerror(errno) : IMG_GetError());
    else if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::warn("[capture] cannot save %s: %s", path.c_str(), std::strerror(errno));
        saved = false;
    }
    if (!saved && fd >= 0) ::unlink(temporary.c_str());
    SDL_FreeSurface(surface);
    return saved;
}

bool captureRendererToPng(Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> pixels = renderer.readPixels();
    if (pixels.empty()) {
        Log::warn("[capture] cannot save %s: the renderer has no frame to read", path.c_str());
        return false;
    }
    return savePng(path, renderer.getOutputWidth(), renderer.getOutputHeight(), pixels);
}

} // namespace engine
