#pragma once
// Per-frame wall times of a benchmark window, their percentiles, and the small CSV file each
// game-level benchmark leaves under bench-results/.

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

    /// Peak resident set size of the process so far, in megabytes (getrusage ru_maxrss).
    static double peakMemoryMegabytes();
    /// Folder of the CSV files: $QF_BENCH_RESULTS, else bench-results under the working directory.
    static std::string resultsDirectory();
    /// Writes `figures` as a header line and one value line to <resultsDirectory>/<name>.csv.
    static void writeCsv(const std::string& name, const std::map<std::string, double>& figures);

  private:
    std::vector<double> frames_;
};
