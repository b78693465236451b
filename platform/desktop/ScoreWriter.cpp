/*
 * Moves score writes off the calling thread through a queue guarded by one mutex. submit()
 * appends, run() on the worker takes the entries in order, and table() blocks until nothing is
 * queued or being written; they wake each other through one condition variable.
 */
#include "platform/ScoreWriter.h"

ScoreWriter::ScoreWriter(engine::ScoreTable& table) : table_(table), worker_([this] { run(); }) {}

ScoreWriter::~ScoreWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ScoreWriter::submit(const std::string& board, int64_t score) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(board, score);
    }
    changed_.notify_all();
}

engine::ScoreTable& ScoreWriter::table() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
    return table_;
}

// Takes the queue one score at a time; on stopping it still writes whatever is left.
void ScoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::pair<std::string, int64_t> next = std::move(queue_.front());
        queue_.pop_front();
        // The entry has already left the queue, so only this flag keeps table() waiting for it
        // while the lock is released for the slow write.
        writing_ = true;
        lock.unlock();
        table_.submit(next.first, next.second);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}
