// The settings store's write path as a run's end meets it: the run's statistics committed as one
// transaction (with the generation and its sidecar), and the last good copy taken after it. Both run
// on the store's writer thread, behind the frame; these figures are what the disk costs there.

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsTransaction.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

/// A store shaped like a played save (a hundred keys) in a folder of its own, removed afterwards.
class SavedStore {
  public:
    SavedStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfire-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : "";
        Log::setQuiet(true);
        store = Settings::open(folder_ + "/settings.db");
        for (int i = 0; i < 100; ++i) store->setInt("Key" + std::to_string(i), i);
        store->flush();
        store->waitForWrites();
    }
    ~SavedStore() {
        store.reset();
        Log::setQuiet(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::unique_ptr<Settings> store;

  private:
    std::string folder_;
};

// A run's end: kills, coins, deaths, planet and a badge in one transaction, on the disk.
void BM_RunEndCommit(benchmark::State& state) {
    SavedStore saved;
    Settings& store = *saved.store;
    int run = 0;
    for (auto _ : state) {
        {
            SettingsTransaction statistics(store);
            for (const char* key :
                 {"DataKillCount", "DataTotalCoinCount", "DataDeathCount", "DataCurrentPlanet"})
                store.setInt(key, store.getInt(key) + ++run);
            store.setBool("BadgeKillCount", run % 2 == 0);
        }
        store.waitForWrites();
    }
}
BENCHMARK(BM_RunEndCommit)->Unit(benchmark::kMillisecond);

// The same commit followed by the last good copy (VACUUM INTO, synced, renamed into place).
void BM_RunEndCommitAndCopy(benchmark::State& state) {
    SavedStore saved;
    Settings& store = *saved.store;
    int run = 0;
    for (auto _ : state) {
        store.setInt("DataKillCount", ++run);
        store.flush();
        store.keepCopy();
        store.waitForWrites();
    }
}
BENCHMARK(BM_RunEndCommitAndCopy)->Unit(benchmark::kMillisecond);

} // namespace
