// The scene graph's per-frame paths with a battle-sized crowd of 5,000 nodes: the draw walk (with a
// renderer that only counts), the scheduler's per-frame updates and a touch dispatch that orders
// scene-graph listeners.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int NODES = 5000;
// Has to divide NODES evenly, or the integer division below would create fewer sprites than the
// item counts claim; here each group gets 100.
constexpr int GROUPS = 50;

/// Accepts draw calls and only counts their vertices.
class CountingRenderer : public Renderer {
  public:
    int getOutputWidth() const override { return 540; }
    int getOutputHeight() const override { return 960; }
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture*, const Vertex*, int vertexCount, const int*, int, BlendMode) override {
        // The running total gives the draw walk a result that the benchmark can hand to
        // DoNotOptimize.
        vertices += vertexCount;
    }
    void endFrame() override {}
    std::vector<uint8_t> readPixels() override { return {}; }
    void releaseTexture(Texture*) override {}
    long vertices = 0;
};

/// A node with a trivial per-frame update.
class Mover : public Sprite {
  public:
    static Ptr<Mover> make(Texture* texture) {
        Ptr<Mover> mover(new Mover());
        mover->initWithTexture(texture);
        return mover;
    }
    // Changes the position on every call, so each update does real work on the node: at 1/60 s a
    // step, 60 updates raise the sprite by about one unit.
    void update(float dt) override { setPositionY(getPositionY() + dt); }
};

/// 5,000 rotated sprites in 50 groups, each with a per-frame update, in the running scene.
class Crowd {
  public:
    Crowd() {
        Director& director = Director::getInstance();
        director.reset();
        // Matches the output size that CountingRenderer reports, though the renderer is never
        // given to the director.
        director.setFrameSize({540, 960});
        director.setDesignResolutionSize(1100, 1156);
        texture = Texture::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
        scene = Scene::create();
        for (int g = 0; g < GROUPS; ++g) {
            Ptr<Node> group = Node::create();
            // Z-orders cycle through 0, 1, 2, so groups are not added in z-order; the sprites
            // within each group do the same with 0 to 4.
            scene->addChild(group, g % 3);
            for (int i = 0; i < NODES / GROUPS; ++i) {
                Ptr<Mover> mover = Mover::make(texture);
                // Sprites stand 11 units apart and groups 23 apart. The largest values, 99 * 11 =
                // 1089 and 49 * 23 = 1127, stay inside the 1100 x 1156 field, so neither modulo
                // wraps at these counts.
                mover->setPosition(float(i * 11 % 1100), float(g * 23 % 1156));
                mover->setRotation(float(i * 7 % 360));
                group->addChild(mover, i % 5);
                mover->scheduleUpdate();
            }
        }
        director.runWithScene(scene);
    }
    // The body runs before the members are released, so the director is reset while this object
    // still holds the scene and texture.
    ~Crowd() { Director::getInstance().reset(); }

    Ptr<Texture> texture;
    Ptr<Scene> scene;
};

void BM_VisitFiveThousandSprites(benchmark::State& state) {
    Crowd crowd;
    CountingRenderer renderer;
    DrawContext root;
    // The context is built by hand and the scene visited directly, which leaves the director's own
    // frame work, such as scheduler updates, out of the measurement.
    root.renderer = &renderer;
    root.transform = Director::getInstance().getSceneToPixelTransform();
    for (auto _ : state) crowd.scene->visit(root);
    benchmark::DoNotOptimize(renderer.vertices);
    // Counts sprites only; the 50 group nodes are walked too but not included in the rate.
    state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_VisitFiveThousandSprites)->Unit(benchmark::kMicrosecond);

void BM_SchedulerFiveThousandUpdates(benchmark::State& state) {
    Crowd crowd;
    Scheduler& scheduler = Director::getInstance().getScheduler();
    // Calls the scheduler alone, without drawing. Positions keep drifting upwards from one
    // iteration to the next, as nothing puts them back.
    for (auto _ : state) scheduler.update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_SchedulerFiveThousandUpdates)->Unit(benchmark::kMicrosecond);

void BM_TouchDispatchOrdersSceneGraphListeners(benchmark::State& state) {
    Crowd crowd;
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    int heard = 0;
    for (int g = 0; g < 4; ++g) {
        auto listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesMoved = [&heard](const TouchList&) { ++heard; };
        // Each listener is tied to a different group node, so their order depends on where those
        // nodes stand in the scene graph rather than on a fixed number.
        dispatcher.addEventListenerWithSceneGraphPriority(listener, crowd.scene->getChildren()[size_t(g)]);
    }
    // One touch and one list serve all iterations, so the loop times dispatching and not their
    // creation.
    Ptr<Touch> touch = Touch::create(0, {10, 10}, {10, 10});
    TouchList touches{touch.get()};
    for (auto _ : state) dispatcher.dispatchTouches(EventDispatcher::TOUCH_MOVED, touches);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_TouchDispatchOrdersSceneGraphListeners)->Unit(benchmark::kMicrosecond);

} // namespace
