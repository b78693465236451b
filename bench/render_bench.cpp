// Drawing 2,000 rotated sprites at the battle's 1100 x 1156 through the offscreen OpenGL renderer,
// with and without reading the frame back (the headless screenshot path).

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/headless/OffscreenRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace engine;

namespace {

constexpr int WIDTH = 1100, HEIGHT = 1156;
constexpr int SPRITES = 2000;

/// A soft-edged 32 x 32 disc.
Ptr<Texture> makeDisc() {
    constexpr int size = 32;
    std::vector<uint8_t> rgba(size * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The centre 15.5 lies midway between pixels 0 and 31, which keeps the disc symmetric.
            // A corner pixel gives d of about 1.37 and is fully transparent; pixel (15, 15) gives
            // about 0.04 and alpha 254.
            float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
            // Only the alpha byte is written. Colour stays white, so a sprite's tint shows
            // unchanged.
            rgba[size_t(y * size + x) * 4 + 3] = uint8_t(d >= 1.0f ? 0 : 255.0f * (1.0f - d * d));
        }
    }
    return Texture::createWithPixels(size, size, std::move(rgba));
}

/// The shared scene: sprites scattered at fixed random places, each turned and tinted.
class SpriteField {
  public:
    // Without a renderer the constructor stops before touching the director, and ready() reports
    // false.
    SpriteField() : renderer_(OffscreenRenderer::create(WIDTH, HEIGHT)) {
        if (!renderer_) return;
        Director& director = Director::getInstance();
        director.reset();
        director.setFrameSize(Size(WIDTH, HEIGHT));
        director.setDesignResolutionSize(WIDTH, HEIGHT);
        // The director gets a raw pointer; this object keeps ownership, so the destructor has to
        // detach it before freeing it.
        director.setRenderer(renderer_.get());
        Ptr<Scene> scene = Scene::create();
        Ptr<Texture> disc = makeDisc();
        // The fixed seed repeats the same layout for each benchmark, so the two draw the same
        // picture and their times can be compared.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < SPRITES; ++i) {
            Ptr<Sprite> sprite = Sprite::createWithTexture(disc);
            sprite->setPosition(unit(random) * WIDTH, unit(random) * HEIGHT);
            sprite->setRotation(unit(random) * 360.0f);
            // Scales run from 0.5 to 2, so the 32-pixel disc spans 16 to 64 units.
            sprite->setScale(0.5f + unit(random) * 1.5f);
            sprite->setColor(Color3B{uint8_t(128 + i % 128), uint8_t(255 - i % 128), 200});
            // Every tenth sprite, 200 in all, is additive. Giving these z-order 1 separates them
            // from the 1,800 normal ones at 0, instead of mixing blend modes throughout the list.
            if (i % 10 == 0) sprite->setBlendMode(BlendMode::Additive);
            scene->addChild(sprite, i % 10 == 0 ? 1 : 0);
        }
        director.runWithScene(scene);
        director.mainLoop(0.0f); // the scene starts running and the textures upload
    }
    ~SpriteField() {
        Director& director = Director::getInstance();
        // The order matters: the director lets go of its scene while the renderer still exists,
        // then drops its pointer, and only then is the renderer freed. The comparison leaves a
        // different renderer in place.
        director.reset();
        if (director.getRenderer() == renderer_.get()) director.setRenderer(nullptr);
        renderer_.reset();
    }
    bool ready() const { return renderer_ != nullptr; }
    SdlRenderer& renderer() { return *renderer_; }

  private:
    std::unique_ptr<SdlRenderer> renderer_;
};

void BM_Draw2000Sprites(benchmark::State& state) {
    SpriteField field;
    // This check must come before any use of renderer(), which dereferences the pointer
    // unconditionally.
    if (!field.ready()) {
        state.SkipWithError("offscreen OpenGL renderer unavailable");
        return;
    }
    // Only drawing is timed: building the field and its first main loop happen before, and no game
    // time passes between iterations.
    for (auto _ : state) Director::getInstance().drawScene();
    state.counters["draw_calls"] = field.renderer().getDrawCallCount();
    state.counters["triangles"] = field.renderer().getTriangleCount();
}
BENCHMARK(BM_Draw2000Sprites)->Unit(benchmark::kMillisecond);

void BM_Draw2000SpritesAndReadBack(benchmark::State& state) {
    SpriteField field;
    if (!field.ready()) {
        state.SkipWithError("offscreen OpenGL renderer unavailable");
        return;
    }
    for (auto _ : state) {
        Director::getInstance().drawScene();
        // The pixel vector is created and freed inside the loop, so its allocation counts towards
        // the time along with the read itself.
        std::vector<uint8_t> pixels = field.renderer().readPixels();
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_Draw2000SpritesAndReadBack)->Unit(benchmark::kMillisecond);

} // namespace
