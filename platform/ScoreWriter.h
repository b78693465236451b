#pragma once
// Leaderboard scores written behind the game: the desktop's local boards take a score the way an
// online games service does, without the frame waiting for the disk.

#include "engine/storage/ScoreTable.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

/// Writes submitted scores into a score table on a thread of its own (each commit waits for the disk).
/// Reads of the table go through table(), which first waits for the scores already submitted, so a
/// board never shows less than was sent. Destruction writes what is still queued. (The web build,
/// which has one thread, writes each score as it is submitted: platform/web/ScoreWriter.cpp.)
class ScoreWriter {
  public:
    /// Writes into `table`, which must outlive this writer.
    explicit ScoreWriter(engine::ScoreTable& table);
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    /// Queues a score for `board`; returns at once.
    void submit(const std::string& board, int64_t score);
    /// The table, once every queued score is in it.
    engine::ScoreTable& table();

  private:
    void run();

    engine::ScoreTable& table_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, int64_t>> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_; // last: starts once everything above is ready
};
