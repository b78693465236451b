#include "engine/render/headless/OffscreenRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {

constexpr const char* VIDEO_DRIVER = "offscreen";
constexpr const char* RENDER_DRIVER = "opengl";

/// Gives back one hold on SDL's video subsystem.
struct VideoHold {
    VideoHold() = default;
    VideoHold(const VideoHold&) = delete;
    VideoHold& operator=(const VideoHold&) = delete;
    ~VideoHold() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// An SdlRenderer that releases the video subsystem after its window is gone (bases are destroyed
/// in reverse order, so SdlRenderer goes first).
class OffscreenSdlRenderer : private VideoHold, public SdlRenderer {
  public:
    OffscreenSdlRenderer(SDL_Window* window, SDL_Renderer* renderer) : SdlRenderer(window, renderer, true) {}
};

bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (!current || std::strcmp(current, VIDEO_DRIVER) != 0) {
            Log::print("[render] offscreen rendering unavailable: SDL video already runs the \"%s\" driver",
                       current ? current : "?");
            return false;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, VIDEO_DRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print("[render] offscreen rendering unavailable: SDL video driver \"%s\": %s", VIDEO_DRIVER,
                   SDL_GetError());
        return false;
    }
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

std::unique_ptr<SdlRenderer> OffscreenRenderer::create(int width, int height) {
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
        Log::print(
            "[render] offscreen rendering unavailable: no \"%s\" renderer on the \"%s\" video driver: %s",
            RENDER_DRIVER, VIDEO_DRIVER, index < 0 ? "driver not built in" : SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<OffscreenSdlRenderer>(window, renderer);
}

bool OffscreenRenderer::isAvailable() {
    static const bool available = [] {
        auto probe = create(16, 16);
        return probe != nullptr;
    }();
    return available;
}

} // namespace engine
