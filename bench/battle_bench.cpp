// Game-level benchmarks: the cost of one simulated frame at the heaviest moments of the scripts (median
// and 99th percentile, headless and with software rendering), the headless speed of whole planets as a
// multiple of real time, and the process's peak memory. Each run also leaves a CSV under bench-results/.
//
// How a moment is reached: a seeded battle starts as the menu starts one; the stage manager's own
// beginSpawn schedules the wanted wave (infinityRound is set through its own restart), and the script
// then runs forward headless to the moment. The ship is kept alive by refilling its god time before every
// frame, the invulnerability the game itself grants after a hit; auto-fire is on, so the guns shoot and
// enemies die as in play.

#include "BattleRig.h"
#include "FrameStats.h"

#include "stage/StageManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void reportFrames(benchmark::State& state, const std::string& name, const FrameStats& stats, int peakEnemies,
                  int peakBullets) {
    state.counters["median_ms"] = stats.percentile(50);
    state.counters["p99_ms"] = stats.percentile(99);
    state.counters["max_ms"] = stats.percentile(100);
    state.counters["peak_enemies"] = peakEnemies;
    state.counters["peak_bullets"] = peakBullets;
    state.counters["peak_rss_mb"] = FrameStats::peakMemoryMegabytes();
    FrameStats::writeCsv(name, {{"frames", double(stats.count())},
                                {"median_ms", stats.percentile(50)},
                                {"p99_ms", stats.percentile(99)},
                                {"max_ms", stats.percentile(100)},
                                {"mean_ms", stats.mean()},
                                {"peak_enemies", double(peakEnemies)},
                                {"peak_bullets", double(peakBullets)},
                                {"peak_rss_mb", FrameStats::peakMemoryMegabytes()}});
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
    reportFrames(state, name, stats, peakEnemies, peakBullets);
}

/// A whole planet from the first frame to its stage clear (or ten minutes of game time), headless.
void BM_WholePlanet(benchmark::State& state, _planetid planet) {
    constexpr uint64_t kMaxFrames = 60 * 60 * 10;
    for (auto _ : state) {
        BattleRig rig(planet, kSeed);
        if (!rig.ready()) {
            state.SkipWithError("the battle did not start");
            return;
        }
        FrameStats stats;
        int peakEnemies = 0, peakBullets = 0;
        uint64_t frames = 0;
        auto begin = std::chrono::steady_clock::now();
        for (; frames < kMaxFrames && rig.running(); ++frames) {
            auto start = std::chrono::steady_clock::now();
            rig.frame();
            stats.add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            peakEnemies = std::max(peakEnemies, BattleRig::enemyCount());
            peakBullets = std::max(peakBullets, BattleRig::bulletCount());
        }
        std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(wall.count());
        double gameSeconds = double(frames) / 60.0;
        state.counters["game_s"] = gameSeconds;
        state.counters["x_realtime"] = gameSeconds / wall.count();
        state.counters["cleared"] = rig.running() ? 0 : 1;
        std::string name = "planet" + std::to_string(int(planet) + 1) + "_whole";
        reportFrames(state, name, stats, peakEnemies, peakBullets);
        FrameStats::writeCsv(name + "_speed", {{"game_s", gameSeconds},
                                               {"wall_s", wall.count()},
                                               {"x_realtime", gameSeconds / wall.count()},
                                               {"peak_rss_mb", FrameStats::peakMemoryMegabytes()}});
    }
}

constexpr _planetid kWholePlanets[] = {PLANET_1, PLANET_5, PLANET_9, PLANET_13, PLANET_16};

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
    for (_planetid planet : kWholePlanets) {
        std::string name = "BM_WholePlanet/planet" + std::to_string(int(planet) + 1);
        benchmark::RegisterBenchmark(name.c_str(), BM_WholePlanet, planet)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    return 0;
}

const int registered = registerAll();

} // namespace
