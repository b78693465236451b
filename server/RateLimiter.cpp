/*
 * Keeps a token bucket per key and works out its refill from the time passed at each call, so no
 * timer is needed. One mutex guards all buckets.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::allow(const std::string& key) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() >= MAX_KEYS) dropIdle(now);
    auto [entry, added] = buckets_.try_emplace(key, Bucket{double(perMinute_), now});
    Bucket& bucket = entry->second;
    double minutes = std::chrono::duration<double>(now - bucket.updated).count() / 60.0;
    // With perMinute 12, five seconds add one token; the cap stops idle time from saving up a
    // larger burst.
    bucket.tokens = std::min(double(perMinute_), bucket.tokens + minutes * perMinute_);
    bucket.updated = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

// The caller must hold the mutex.
void RateLimiter::dropIdle(std::chrono::steady_clock::time_point now) {
    // A bucket idle for a minute is full again: forgetting it changes nothing.
    for (auto it = buckets_.begin(); it != buckets_.end();)
        it = now - it->second.updated > std::chrono::minutes(1) ? buckets_.erase(it) : std::next(it);
}

} // namespace server
