#pragma once
// Token buckets keyed by a player or an address: a burst of `perMinute`, refilled evenly.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
  public:
    /// Buckets kept before idle full ones are dropped.
    static constexpr size_t MAX_KEYS = 100000;

    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    /// Takes one token from `key`'s bucket; false when it is empty (the caller answers 429).
    bool allow(const std::string& key);

  private:
    struct Bucket {
        double tokens = 0.0;
        std::chrono::steady_clock::time_point updated;
    };
    void dropIdle(std::chrono::steady_clock::time_point now);

    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace server
