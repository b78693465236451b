// The action manager with a battle-sized crowd: 5,000 nodes, each running the kind of actions enemies
// and bullets run (an endless eased back-and-forth move, a spin, a repeating wait-and-call).

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int NODES = 5000;

/// 5,000 nodes in the running scene with three running actions each.
class ActionCrowd {
  public:
    ActionCrowd() {
        Director& director = Director::getInstance();
        director.reset();
        scene = Scene::create();
        for (int i = 0; i < NODES; ++i) {
            Ptr<Node> node = Node::create();
            node->setPosition(float(i % 1100), float(i / 1100 * 200));
            scene->addChild(node);
            Ptr<MoveBy> out = MoveBy::create(1.0f + float(i % 7) * 0.1f, Vec2(40, -60));
            node->runAction(RepeatForever::create(Sequence::create(
                {EaseInOut(out, 2.0f), EaseInOut(MoveBy::create(1.0f, Vec2(-40, 60)), 2.0f)})));
            node->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
            node->runAction(RepeatForever::create(
                Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { ++calls; })})));
        }
        director.runWithScene(scene);
        director.mainLoop(1.0f / 60.0f);
    }
    ~ActionCrowd() { Director::getInstance().reset(); }

    Ptr<Scene> scene;
    long calls = 0;
};

void BM_ActionsFiveThousandNodes(benchmark::State& state) {
    ActionCrowd crowd;
    ActionManager& actions = Director::getInstance().getActionManager();
    for (auto _ : state) actions.update(1.0f / 60.0f);
    state.counters["actions"] = double(actions.getRunningActionCount());
    benchmark::DoNotOptimize(crowd.calls);
}
BENCHMARK(BM_ActionsFiveThousandNodes)->Unit(benchmark::kMicrosecond);

} // namespace
