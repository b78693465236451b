// Whole runs, frame by frame: every planet from its first frame to its stage clear, and every infinity
// round 1-7 from its first wave to the start of the next round, headless and with software-rendered
// frames. Each run reports the median, 99th percentile and worst frame (the worst is the hitch a
// player would see), its speed as a multiple of real time and the memory held after the run.

#include "BattleRig.h"
#include "FrameStats.h"

#include "stage/StageManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr uint64_t kMaxFrames = 60 * 60 * 10; // ten minutes of game time
constexpr int kInfinityRounds = 7;

/// One run: a conquest planet, or one round of the infinity list.
struct Run {
    _planetid planet;
    int infinityRound; ///< 0 in conquest mode
};

std::string runName(const Run& run) {
    return run.infinityRound > 0 ? "infinity_round" + std::to_string(run.infinityRound)
                                 : "planet" + std::to_string(int(run.planet) + 1);
}

/// True while the run goes on: the battle runs and, in infinity mode, the round has not restarted.
bool runGoesOn(const BattleRig& rig, const Run& run) {
    if (!rig.running()) return false;
    return run.infinityRound == 0 || StageManager::getInstance()->infinityRound == run.infinityRound;
}

void BM_WholeRun(benchmark::State& state, Run run, bool rendered) {
    for (auto _ : state) {
        FrameStats stats;
        int peakEnemies = 0, peakBullets = 0;
        uint64_t frames = 0;
        std::chrono::duration<double> wall{};
        bool ended = false;
        {
            BattleRig rig(run.planet, kSeed);
            if (!rig.ready()) {
                state.SkipWithError("the battle did not start");
                return;
            }
            if (run.infinityRound > 0) rig.startInfinityRound(run.infinityRound);
            if (rendered && !rig.enableRendering()) {
                state.SkipWithError("offscreen OpenGL renderer unavailable");
                return;
            }
            auto begin = std::chrono::steady_clock::now();
            for (; frames < kMaxFrames && runGoesOn(rig, run); ++frames) {
                auto start = std::chrono::steady_clock::now();
                rig.frame();
                stats.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                              .count());
                peakEnemies = std::max(peakEnemies, BattleRig::enemyCount());
                peakBullets = std::max(peakBullets, BattleRig::bulletCount());
            }
            wall = std::chrono::steady_clock::now() - begin;
            ended = !runGoesOn(rig, run);
        }
        state.SetIterationTime(wall.count());
        double gameSeconds = double(frames) / 60.0;
        state.counters["game_s"] = gameSeconds;
        state.counters["x_realtime"] = gameSeconds / wall.count();
        state.counters["ended"] = ended ? 1 : 0;
        // Measured after the rig is gone: what a torn-down battle leaves held.
        stats.report(state, "whole_" + runName(run) + (rendered ? "_rendered" : "_headless"), peakEnemies,
                     peakBullets);
    }
}

int registerAll() {
    for (bool rendered : {false, true}) {
        auto add = [rendered](const Run& run) {
            std::string name = "BM_WholeRun/" + runName(run) + (rendered ? "/rendered" : "/headless");
            benchmark::RegisterBenchmark(name.c_str(), BM_WholeRun, run, rendered)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        };
        for (int planet = PLANET_1; planet <= PLANET_16; ++planet) add({_planetid(planet), 0});
        for (int round = 1; round <= kInfinityRounds; ++round) add({PLANET_INFINITY, round});
    }
    return 0;
}

const int registered = registerAll();

} // namespace
