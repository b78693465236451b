#pragma once
// Random numbers, chances and direction angles for the whole game.

#include "common/FreshMt19937.h"
#include "common/PortableShuffle.h"
#include "engine/base/Entropy.h"
#include "engine/base/Types.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

/// Stateless random helpers. Every call builds its own MT19937 seeded with one value from
/// engine::Entropy (the OS random device by default, a replayable sequence after Entropy::seed).
class ZelkUtil {
  public:
    /// The single instance.
    static ZelkUtil& getInstance();

    /// Uniform integer in [a, b], both ends included; callers pass a <= b.
    int randomInt(int a, int b);
    /// One 32-bit draw times 2^-32: [0, 1], where a draw near 2^32 rounds to exactly 1.0.
    float randomFloat();
    /// a + randomFloat() * (b - a).
    float randomFloat(float a, float b);
    /// randomFloat() < 0.5.
    bool randomTrueFalse();
    /// True with `percent` % chance; percent is clamped into [0, 100] (100 always, 0 only on a zero draw).
    bool yesWithPercent(float percent);
    /// Direction from `from` to `to` in degrees, in (0, 360]: straight right is 360, straight down 270.
    float getAngle(const engine::Vec2& from, const engine::Vec2& to);

    /// Shuffles `items` with a freshly seeded generator, the same way on every build.
    template <class T> void shuffle(std::vector<T>& items) {
        FreshMt19937 generator(engine::Entropy::next());
        PortableShuffle::shuffle(items, generator);
    }
    /// A uniform pick among a few options: shuffles them and takes the first; T{} for an empty list.
    template <class T> T pickOne(std::vector<T> options) {
        if (options.empty()) return T{};
        shuffle(options);
        return std::move(options.front());
    }

    /// randomInt's mapping of a generator's 32-bit draws onto [a, b] (rejection sampling).
    template <class Generator> static int intFromGenerator(Generator& generator, int a, int b) {
        // Unsigned arithmetic throughout: a range of 2^32 wraps to 0 and means "any draw".
        uint32_t range = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
        uint32_t offset = static_cast<uint32_t>(a);
        if (range == 0) return static_cast<int>(static_cast<uint32_t>(generator()) + offset);
        uint32_t scale = 4294967295u / range;
        uint32_t limit = range * scale;
        uint32_t draw = 0;
        do {
            draw = static_cast<uint32_t>(generator());
        } while (draw >= limit);
        return static_cast<int>(draw / scale + offset);
    }
    /// randomFloat's conversion of one 32-bit draw.
    static float floatFromDraw(uint32_t draw);

  private:
    ZelkUtil() = default;
};
