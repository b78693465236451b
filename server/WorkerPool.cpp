/*
 * Keeps a fixed set of threads that claim queued runs from the store, have them verified and write
 * the outcome back. A worker that gets a job verifies it and claims again at once; with no job it
 * sleeps until wake(), shutdown or the poll interval. The destructor sets the stop flag, wakes the
 * sleepers and joins, so a job in progress is finished first.
 */
#include "server/WorkerPool.h"

#include "server/Limits.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <unistd.h>

namespace server {

WorkerPool::WorkerPool(RunStore& store, const Verifier& verifier, int workers, int64_t leaseSeconds,
                       std::string name)
    : store_(store), verifier_(verifier), leaseSeconds_(leaseSeconds), name_(std::move(name)) {
    // The threads use the other members at once, which is why threads_ is declared last and so
    // built after them.
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex although it is atomic: otherwise a worker between its check and its
        // sleep could miss the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
    }
    wake_.notify_one();
}

void WorkerPool::work(int index) {
    std::string worker = name_ + "/" + std::to_string(index);
    while (!stopping_) {
        std::optional<Job> job;
        try {
            job = store_.claimJob(worker, leaseSeconds_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillfire-server: %s cannot claim a job: %s\n", worker.c_str(), e.what());
        }
        if (job) {
            verify(*job);
            continue;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        uint64_t seen = wakes_;
        // The timeout also finds jobs queued by other processes, and those whose wake() came
        // between the claim and this lock.
        wake_.wait_for(lock, std::chrono::milliseconds(IDLE_POLL_MILLISECONDS),
                       [&] { return stopping_ || wakes_ != seen; });
    }
}

void WorkerPool::verify(const Job& job) {
    try {
        if (job.attempts > limits::VERIFY_ATTEMPTS) {
            // Its verifiers kept stopping before they finished (their server died with them).
            store_.finishRefused(job, "the run could not be verified: its verifier stopped " +
                                          std::to_string(limits::VERIFY_ATTEMPTS) + " times");
            return;
        }
        Verdict verdict = verifier_.verify(job.replay);
        if (verdict.kind == Verdict::Kind::Refused) {
            store_.finishRefused(job, verdict.reason);
        } else if (verdict.kind == Verdict::Kind::Failed) {
            std::fprintf(stderr, "quillfire-server: run %lld, try %d: %s\n", (long long)job.id, job.attempts,
                         verdict.reason.c_str());
            store_.finishFailed(job, verdict.reason, limits::VERIFY_ATTEMPTS,
                                "the run could not be verified: " + verdict.reason);
        } else {
            // A missing count becomes 0. A value of the wrong type throws, so nothing is written
            // and the handler below logs it.
            nlohmann::json summary = nlohmann::json::parse(verdict.summary);
            VerifiedRun result;
            result.cleared = summary.value("outcome", "") == "stage_clear";
            result.kills = summary.value("kills", int64_t(0));
            result.coins = summary.value("coins", int64_t(0));
            result.frames = summary.value("frames", int64_t(0));
            result.summary = verdict.summary;
            result.path = verdict.path;
            store_.finishVerified(job, result);
        }
    } catch (const std::exception& e) {
        // The claim lapses and the job is taken again.
        std::fprintf(stderr, "quillfire-server: run %lld: %s\n", (long long)job.id, e.what());
    }
}

} // namespace server
