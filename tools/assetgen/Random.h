#pragma once
// A small seeded generator whose sequence is the same on every platform and library, so
// that every build draws the same pictures and sounds.

#include <cstdint>

namespace assetgen {

/// Deterministic pseudo-random numbers (SplitMix64).
class Random {
  public:
    /// Starts the sequence from a seed.
    explicit Random(uint64_t seed) : state_(seed) {}

    /// Next raw 64-bit value.
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// Uniform float in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
    /// Uniform float in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    /// Uniform integer in [lo, hi], both included.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    /// True with probability p.
    bool chance(float p) { return unit() < p; }

  private:
    uint64_t state_;
};

/// A stable seed from a name (FNV-1a), so each picture has its own sequence.
constexpr uint64_t seedOf(const char* name) {
    uint64_t h = 1469598103934665603ULL;
    for (; *name != '\0'; ++name) h = (h ^ static_cast<unsigned char>(*name)) * 1099511628211ULL;
    return h;
}

} // namespace assetgen
