#pragma once
// How long the seeded random-input tests run: a few seconds each in the normal suite, longer under
// `make fuzz`, which sets QF_FUZZ_SCALE (a multiple of every test's normal count); QF_FUZZ_ITERATIONS
// sets an exact count instead, and QF_FUZZ_SEED another seed.

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

/// The iteration count and seed of a fuzz test, and its random source.
class FuzzBudget {
  public:
    /// Cases to run: $QF_FUZZ_ITERATIONS when set, else `normal` times $QF_FUZZ_SCALE (1 by default).
    static int iterations(int normal) {
        int count = number("QF_FUZZ_ITERATIONS");
        if (count > 0) return count;
        int scale = number("QF_FUZZ_SCALE");
        return scale > 0 ? normal * scale : normal;
    }
    /// Base seed: $QF_FUZZ_SEED when set, else a fixed value, so a failure replays.
    static uint32_t seed() {
        const char* wanted = std::getenv("QF_FUZZ_SEED");
        return wanted != nullptr ? static_cast<uint32_t>(std::strtoul(wanted, nullptr, 10)) : 20240611u;
    }
    /// A message naming the seed and case, for assertion output.
    static std::string where(int iteration) {
        return "QF_FUZZ_SEED=" + std::to_string(seed()) + " case " + std::to_string(iteration);
    }

  private:
    static int number(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::atoi(value) : 0;
    }
};
