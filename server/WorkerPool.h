#pragma once
// Verifier threads: each claims a job from the database, plays it in a child process and writes
// the verdict. Several pools (in several server processes) can share one database.

#include "server/RunStore.h"
#include "server/Verifier.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class WorkerPool {
  public:
    /// How long an idle worker waits before looking for jobs again, milliseconds (a submission on
    /// this server wakes it at once).
    static constexpr int IDLE_POLL_MILLISECONDS = 500;

    /// `leaseSeconds`: how long a claim holds before another pool may take the job over.
    WorkerPool(RunStore& store, const Verifier& verifier, int workers, int64_t leaseSeconds,
               std::string name);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// A job was queued: an idle worker looks now.
    void wake();

  private:
    void work(int index);
    /// Plays one claimed job and writes its verdict.
    void verify(const Job& job);

    RunStore& store_;
    const Verifier& verifier_;
    int64_t leaseSeconds_;
    std::string name_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t wakes_ = 0;
    std::vector<std::thread> threads_;
};

} // namespace server
