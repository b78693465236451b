#include "engine/render/headless/OffscreenRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {

constexpr const char* VIDEO_DRIVER = "offscreen";
constexpr const char* RENDER_DRIVER = "opengl";

/// Starts SDL video on the offscreen driver and loads OpenGL once; both then stay up for the life
/// of the process, because Mesa does not tear down cleanly (the leak checker reports what its
/// unloading leaves behind) and loading it again costs tens of milliseconds per renderer.
bool startVideo() {
    static bool started = false;
    if (started) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (!current || std::strcmp(current, VIDEO_DRIVER) != 0) {
            Log::warn("[render] offscreen rendering unavailable: SDL video already runs the \"%s\" driver",
                      current ? current : "?");
            return false;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, VIDEO_DRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warn("[render] offscreen rendering unavailable: SDL video driver \"%s\": %s", VIDEO_DRIVER,
                  SDL_GetError());
        return false;
    }
    // SDL unloads the GL library with the last GL window; this extra load keeps it for good.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::warn("[render] offscreen rendering unavailable: no OpenGL library: %s", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

int renderDriverIndex() {
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, RENDER_DRIVER) == 0) return i;
    }
    return -1;
}

} // namespace

std::unique_ptr<SdlRenderer> OffscreenRenderer::create(int width, int height,
                                                       SdlRenderer::FrameTarget target) {
    if (!startVideo()) return nullptr;
    int index = renderDriverIndex();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (index >= 0) {
        window = SDL_CreateWindow("quillfire", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    }
    if (window) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        Log::warn(
            "[render] offscreen rendering unavailable: no \"%s\" renderer on the \"%s\" video driver: %s",
            RENDER_DRIVER, VIDEO_DRIVER, index < 0 ? "driver not built in" : SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return nullptr;
    }
    auto made = std::make_unique<SdlRenderer>(window, renderer, true, target);
    made->setWaitForEachFrame(true);
    return made;
}

bool OffscreenRenderer::isAvailable() {
    static const bool available = [] {
        auto probe = create(16, 16);
        return probe != nullptr;
    }();
    return available;
}

} // namespace engine
