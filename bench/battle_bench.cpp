// Game-level benchmarks: the cost of one simulated frame at the heaviest moments of the scripts (median
// and 99th percentile, headless and with software rendering) and the process's peak memory. Each run also
// leaves a CSV under bench-results/.
//
// How a moment is reached: a seeded battle starts as the menu starts one; the stage manager's own
// beginSpawn schedules the wanted wave (infinityRound is set through its own restart), and the script
// then runs forward headless to the moment. The ship is kept alive by refilling its god time before every
// frame, the invulnerability the game itself grants after a hit; auto-fire is on, so the guns shoot and
// enemies die as in play.

#include "BareBox2dWorld.h"
#include "BattleRig.h"
#include "FrameStats.h"

#include "combat/Player.h"
#include "engine/physics/PhysicsBody.h"
#include "stage/StageManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeed = 20240611;

/// A heavy moment of a script: the wave to start at, the game time to run into it, the frames to measure.
struct Moment {
    const char* name;
    _planetid planet;
    int infinityRound; ///< 0 in conquest mode
    int wavesToSkip;   ///< -1: the densest wave of the list, found when the round is built
    double leadIn;     ///< seconds into the wave; -1 with wavesToSkip -1
    double window;     ///< seconds measured
};

constexpr Moment kMoments[] = {
    {"planet5_333_popcorns", PLANET_5, 0, 0, 113.5, 6.0},  // 333 popcorns from 114 s in 4 s
    {"planet9_kamikaze_storm", PLANET_9, 0, 4, 16.5, 6.0}, // wave 5: three kami streams from 17 s
    {"planet13_hovers", PLANET_13, 0, 0, 84.0, 6.0},       // six hover columns at once from 81 s
    {"planet16_finale", PLANET_16, 0, 0, 94.0, 12.0},      // 225 popcorns, orb columns, second bosses
    {"infinity_round7_densest", PLANET_INFINITY, 7, -1, -1, 6.0},
};

/// Where in the current infinity list the most enemies spawn within `window` seconds.
struct Densest {
    int wave = 0;
    double start = 0.0;
    int spawns = 0;
};

Densest findDensest(const std::vector<ObjectSpawn>& list, double window) {
    constexpr double bucket = 0.25;
    Densest best;
    std::map<int, int> perBucket;
    int wave = 0;
    auto closeWave = [&] {
        auto width = static_cast<int>(window / bucket);
        for (const auto& [first, unused] : perBucket) {
            int total = 0;
            for (auto it = perBucket.find(first); it != perBucket.end() && it->first < first + width; ++it)
                total += it->second;
            if (total > best.spawns) best = {wave, first * bucket, total};
        }
        perBucket.clear();
    };
    for (const ObjectSpawn& entry : list) {
        if (entry.spawnType == SPAWN_ENEMY && !entry.isEndless())
            for (int k = 0; k < entry.spawnCount(); ++k)
                ++perBucket[static_cast<int>((entry.time + k * entry.interval) / bucket)];
        if (entry.isWaveMarker()) {
            closeWave();
            ++wave;
        }
    }
    closeWave();
    return best;
}

/// Starts the moment's battle and runs it up to the first measured frame; false when it cannot.
bool reach(BattleRig& rig, const Moment& moment, benchmark::State& state) {
    if (!rig.ready()) return false;
    double leadIn = moment.leadIn;
    if (moment.infinityRound > 0) {
        rig.startInfinityRound(moment.infinityRound);
        Densest densest =
            findDensest(StageManager::getInstance()->spawnLists[PLANET_INFINITY], moment.window);
        rig.skipWaves(densest.wave);
        leadIn = std::max(0.0, densest.start - 0.5);
        state.counters["wave"] = densest.wave + 1;
        state.counters["lead_in_s"] = leadIn;
    } else if (moment.wavesToSkip > 0) {
        rig.skipWaves(moment.wavesToSkip);
    }
    rig.runSeconds(leadIn);
    return rig.running();
}

/// Measures the frames of one moment; each benchmark iteration is one frame.
void BM_MomentFrame(benchmark::State& state, const Moment& moment, bool rendered) {
    BattleRig rig(moment.planet, kSeed);
    if (!reach(rig, moment, state)) {
        state.SkipWithError("the battle did not reach the moment");
        return;
    }
    if (rendered && !rig.enableRendering()) {
        state.SkipWithError("offscreen OpenGL renderer unavailable");
        return;
    }
    FrameStats stats;
    int peakEnemies = 0, peakBullets = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        rig.frame();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        stats.add(spent.count() * 1000.0);
        peakEnemies = std::max(peakEnemies, BattleRig::enemyCount());
        peakBullets = std::max(peakBullets, BattleRig::bulletCount());
    }
    std::string name = std::string("frame_") + moment.name + (rendered ? "_rendered" : "_headless");
    stats.report(state, name, peakEnemies, peakBullets);
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// A busy battle frame through the offscreen OpenGL renderer, drawing included: each iteration simulates
/// and draws one frame at planet 5's 333 popcorns and waits until Mesa has drawn it. cpu_ms counts every
/// thread of the process (Mesa draws on its own threads).
void BM_BusyRenderedFrame(benchmark::State& state) {
    const Moment& moment = kMoments[0];
    BattleRig rig(moment.planet, kSeed);
    if (!reach(rig, moment, state)) {
        state.SkipWithError("the battle did not reach the moment");
        return;
    }
    if (!rig.enableRendering()) {
        state.SkipWithError("offscreen OpenGL renderer unavailable");
        return;
    }
    rig.frame(); // uploads the textures
    rig.finishDrawing();
    FrameStats wall, cpu;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = processCpuSeconds();
        rig.frame();
        rig.finishDrawing();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        wall.add(spent.count() * 1000.0);
        cpu.add((processCpuSeconds() - cpuBegin) * 1000.0);
    }
    state.counters["median_ms"] = wall.percentile(50);
    state.counters["p99_ms"] = wall.percentile(99);
    state.counters["cpu_median_ms"] = cpu.percentile(50);
    FrameStats::writeCsv("busy_rendered_frame_planet5", {{"median_ms", wall.percentile(50)},
                                                         {"p99_ms", wall.percentile(99)},
                                                         {"cpu_median_ms", cpu.percentile(50)},
                                                         {"cpu_mean_ms", cpu.mean()}});
}

/// The Box2D world under the battle, reached through the ship's body; null without one.
const b2World* gameWorld() {
    Player* ship = Player::getInstance();
    engine::PhysicsBody* body = ship ? ship->getPhysicsBody() : nullptr;
    auto* backend = body ? static_cast<const b2Body*>(body->getBackendBody()) : nullptr;
    return backend ? backend->GetWorld() : nullptr;
}

/// The game's frame at infinity round 7 against a bare Box2D step over a copy of the same bodies, each
/// moving by velocity; each iteration is one game frame, then one bare step on that frame's bodies and
/// a run of six (the steady figure).
void BM_GameFrameVsBareBox2d(benchmark::State& state) {
    const Moment& moment = kMoments[std::size(kMoments) - 1];
    BattleRig rig(moment.planet, kSeed);
    if (!reach(rig, moment, state) || !gameWorld()) {
        state.SkipWithError("the battle did not reach the moment");
        return;
    }
    constexpr float dt = 1.0f / 60.0f;
    FrameStats game, bare, steady;
    int bodies = 0, sensors = 0;
    float profiledMs = 0.0f;
    for (auto _ : state) {
        BareBox2dWorld::Positions before = BareBox2dWorld::positionsOf(*gameWorld());
        auto begin = std::chrono::steady_clock::now();
        rig.frame();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        game.add(spent.count() * 1000.0);
        if (!gameWorld()) continue;
        profiledMs = std::max(profiledMs, gameWorld()->GetProfile().step);
        BareBox2dWorld copy(*gameWorld(), before, dt);
        double first = copy.timedStep(dt);
        bare.add(first * 1000.0);
        constexpr int kSteadySteps = 6;
        steady.add((first + copy.timedSteps(dt, kSteadySteps - 1) * (kSteadySteps - 1)) / kSteadySteps *
                   1000.0);
        bodies = std::max(bodies, copy.bodyCount());
        sensors = std::max(sensors, copy.sensorCount());
    }
    double ratio = bare.percentile(50) > 0 ? game.percentile(50) / bare.percentile(50) : 0.0;
    double steadyRatio = steady.percentile(50) > 0 ? game.percentile(50) / steady.percentile(50) : 0.0;
    state.counters["game_median_ms"] = game.percentile(50);
    state.counters["bare_box2d_median_ms"] = bare.percentile(50);
    state.counters["ratio"] = ratio;
    state.counters["bare_box2d_steady_median_ms"] = steady.percentile(50);
    state.counters["steady_ratio"] = steadyRatio;
    state.counters["peak_bodies"] = bodies;
    state.counters["peak_sensors"] = sensors;
    // Box2D's own step timer: 0 while the engine keeps the library from reading the clock.
    state.counters["box2d_profiled_step_ms"] = profiledMs;
    FrameStats::writeCsv("game_vs_bare_box2d", {{"game_median_ms", game.percentile(50)},
                                                {"bare_box2d_median_ms", bare.percentile(50)},
                                                {"ratio", ratio},
                                                {"bare_box2d_steady_median_ms", steady.percentile(50)},
                                                {"steady_ratio", steadyRatio},
                                                {"peak_bodies", double(bodies)},
                                                {"peak_sensors", double(sensors)}});
}

int registerAll() {
    for (const Moment& moment : kMoments) {
        auto frames = static_cast<int64_t>(moment.window * 60.0);
        for (bool rendered : {false, true}) {
            std::string name =
                std::string("BM_MomentFrame/") + moment.name + (rendered ? "/rendered" : "/headless");
            benchmark::RegisterBenchmark(name.c_str(), BM_MomentFrame, moment, rendered)
                ->Iterations(frames)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_BusyRenderedFrame/planet5_333_popcorns", BM_BusyRenderedFrame)
        ->Iterations(int64_t(kMoments[0].window * 60.0))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GameFrameVsBareBox2d/infinity_round7", BM_GameFrameVsBareBox2d)
        ->Iterations(int64_t(kMoments[std::size(kMoments) - 1].window * 60.0))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = registerAll();

} // namespace
