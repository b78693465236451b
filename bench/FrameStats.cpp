/*
 * Turns recorded frame times into percentiles and a mean, and publishes them with the process's
 * memory use. The report gathers its figures in one map, copies some to the benchmark's counters
 * and hands the whole map to the CSV writer. That writer and the memory readings use no recorded
 * frames, so they also work without an instance.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sys/resource.h>
#include <unistd.h>

double FrameStats::percentile(double p) const {
    if (frames_.empty()) return 0.0;
    // Sorts a copy, so the recorded frames keep their order; each call pays for a fresh sort.
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank counts from 1: with 360 frames, p = 99 gives ceil(356.4) = 357, so index 356.
    // The clamp lifts p = 0, whose rank is 0, to the smallest frame.
    auto rank = static_cast<size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double FrameStats::mean() const {
    if (frames_.empty()) return 0.0;
    return std::accumulate(frames_.begin(), frames_.end(), 0.0) / double(frames_.size());
}

// The kernel's figure never falls, so a benchmark run later in the same process also carries the
// peak of earlier ones.
double FrameStats::peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double FrameStats::residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    // Both fields count pages, not bytes: 25,600 resident pages of 4,096 bytes make 100 MB.
    if (!(statm >> total >> resident)) return 0.0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void FrameStats::report(benchmark::State& state, const std::string& name, int peakEnemies,
                        int peakBullets) const {
    std::map<std::string, double> figures = {{"frames", double(count())},
                                             {"median_ms", percentile(50)},
                                             {"p99_ms", percentile(99)},
                                             {"max_ms", percentile(100)},
                                             {"mean_ms", mean()},
                                             {"peak_enemies", double(peakEnemies)},
                                             {"peak_bullets", double(peakBullets)},
                                             {"peak_rss_mb", peakMemoryMegabytes()},
                                             {"rss_mb", residentMegabytes()}};
    // The frame count and the mean go only to the CSV.
    for (const char* key :
         {"median_ms", "p99_ms", "max_ms", "peak_enemies", "peak_bullets", "peak_rss_mb", "rss_mb"})
        state.counters[key] = figures[key];
    writeCsv(name, figures);
}

std::string FrameStats::resultsDirectory() {
    const char* wanted = std::getenv("QF_BENCH_RESULTS");
    return wanted != nullptr && *wanted != '\0' ? wanted : "bench-results";
}

void FrameStats::writeCsv(const std::string& name, const std::map<std::string, double>& figures) {
    std::error_code ignored;
    // The error code overload keeps a failed folder creation from throwing.
    std::filesystem::create_directories(resultsDirectory(), ignored);
    std::ofstream out(resultsDirectory() + "/" + name + ".csv");
    std::string header = "benchmark", values = name;
    // One pass over the map builds both lines, so each value stays under its key; columns come out
    // in alphabetical order.
    for (const auto& [key, value] : figures) {
        header += "," + key;
        values += "," + std::to_string(value);
    }
    out << header << "\n" << values << "\n";
}
