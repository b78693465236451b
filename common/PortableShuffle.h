#pragma once
// The game's shuffle, the same on every compiler and standard library.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

/// Shuffles with a 32-bit generator exactly as libstdc++ 12's std::shuffle does on a 64-bit target:
/// the same draws, in the same order, mapped onto the same swap positions. The standard leaves
/// std::shuffle's algorithm to each library (libc++ makes other swaps from the same draws), so a run
/// would not replay on another build; recorded runs were made with libstdc++, hence its algorithm.
class PortableShuffle {
  public:
    /// Shuffles `items` with `generator`, whose draws span all of [0, 2^32 - 1]. Lists of up to
    /// 65535 items (all the game has) pick two swap positions per draw, longer ones one per draw.
    template <class T, class Generator> static void shuffle(std::vector<T>& items, Generator& generator) {
        static_assert(Generator::min() == 0 && Generator::max() == 0xffffffffu, "a full 32-bit generator");
        const uint64_t size = items.size();
        if (size == 0) return;
        if (kGeneratorRange / size < size) {
            for (uint64_t i = 1; i < size; ++i) swap(items, i, below(generator, i + 1));
            return;
        }
        uint64_t i = 1;
        // An even count leaves an odd number of swaps: the first one is made on its own.
        if (size % 2 == 0) {
            swap(items, i, below(generator, 2));
            ++i;
        }
        // Two successive swaps share one draw below (i + 1) * (i + 2).
        while (i != size) {
            const uint64_t first = i + 1;
            const uint64_t second = first + 1;
            const uint64_t both = below(generator, first * second);
            swap(items, i++, both / second);
            swap(items, i++, both % second);
        }
    }

    /// A uniform draw in [0, bound), 1 <= bound <= 2^32, as libstdc++'s uniform_int_distribution makes
    /// it from a 32-bit generator: Lemire's multiply-and-shift, drawing again below the threshold.
    template <class Generator> static uint64_t below(Generator& generator, uint64_t bound) {
        if (bound > kGeneratorRange) return uint32_t(generator());
        const uint32_t range = uint32_t(bound);
        uint64_t product = uint64_t(uint32_t(generator())) * range;
        uint32_t low = uint32_t(product);
        if (low < range) {
            const uint32_t threshold = uint32_t(-range) % range;
            while (low < threshold) {
                product = uint64_t(uint32_t(generator())) * range;
                low = uint32_t(product);
            }
        }
        return product >> 32;
    }

  private:
    static constexpr uint64_t kGeneratorRange = 0xffffffffu;

    template <class T> static void swap(std::vector<T>& items, uint64_t a, uint64_t b) {
        using std::swap;
        if (a != b) swap(items[std::size_t(a)], items[std::size_t(b)]);
    }
};
