#pragma once
// Per-frame wall times of a benchmark window, their percentiles, and the small CSV file each
// game-level benchmark leaves under bench-results/.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/// Collects frame times (milliseconds) and writes one CSV row of figures per benchmark.
class FrameStats {
  public:
    /// Records one frame's wall time in milliseconds.
    void add(double milliseconds) { frames_.push_back(milliseconds); }
    /// Number of frames recorded.
    size_t count() const { return frames_.size(); }
    /// The p-th percentile (0-100, nearest rank) in milliseconds; 0 with no frames.
    double percentile(double p) const;
    /// Mean frame time in milliseconds; 0 with no frames.
    double mean() const;

    /// Puts median, p99 and worst frame, the peaks and the memory figures on the benchmark's counters
    /// and writes them to <resultsDirectory>/<name>.csv.
    void report(benchmark::State& state, const std::string& name, int peakEnemies, int peakBullets) const;

    /// Peak resident set size of the process so far, in megabytes (getrusage ru_maxrss).
    static double peakMemoryMegabytes();
    /// Resident set size of the process now, in megabytes (/proc/self/statm); 0 where unreadable.
    static double residentMegabytes();
    /// Folder of the CSV files: $QF_BENCH_RESULTS, else bench-results under the working directory.
    static std::string resultsDirectory();
    /// Writes `figures` as a header line and one value line to <resultsDirectory>/<name>.csv.
    static void writeCsv(const std::string& name, const std::map<std::string, double>& figures);

  private:
    std::vector<double> frames_;
};
