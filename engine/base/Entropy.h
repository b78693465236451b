#pragma once
// Source of 32-bit seeds for every random draw of the game.

#include <cstdint>
#include <optional>

namespace engine {

/// Hands out 32-bit seeds. By default each seed comes from the operating system's random device;
/// after seed(N) they come from a Mersenne-Twister seeded with N, so a run replays bit for bit.
class Entropy {
  public:
    /// Next 32-bit seed.
    static uint32_t next();
    /// Makes the sequence reproducible from `value`.
    static void seed(uint32_t value);
    /// Back to the operating system's random device.
    static void useRandomDevice();
    /// The seed set with seed(), if any.
    static std::optional<uint32_t> currentSeed();
    /// Number of seeds handed out since the last seed()/useRandomDevice() (for replay hashing).
    static uint64_t drawCount();
};

} // namespace engine
