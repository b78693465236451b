#pragma once
// A freshly seeded MT19937 that only computes the part of its state the first draws need.

#include <array>
#include <cstdint>
#include <optional>
#include <random>

/// Gives exactly the draws of std::mt19937(seed), for generators that live for a few draws. The first
/// block's draw k depends only on seeded words k, k + 1 and k + 397, so those draws come from a lazily
/// seeded prefix of the state (about 400 steps instead of seeding 624 words and twisting them all);
/// from draw 227 on a full std::mt19937 takes over.
class FreshMt19937 {
  public:
    using result_type = std::mt19937::result_type;

    /// Seeded like std::mt19937(seed).
    explicit FreshMt19937(uint32_t seed) : seed_(seed) { words_[0] = seed; }

    /// Smallest draw.
    static constexpr result_type min() { return std::mt19937::min(); }
    /// Largest draw.
    static constexpr result_type max() { return std::mt19937::max(); }
    /// The next 32-bit draw.
    result_type operator()();

  private:
    /// Draws served from the lazily seeded prefix: draw k reads word k + 397 of the first block.
    static constexpr int kLazyDraws = 624 - 397;

    void seedUpTo(int word);

    uint32_t seed_;
    int draws_ = 0;
    int seeded_ = 1;
    std::array<uint32_t, 624> words_;
    std::optional<std::mt19937> full_;
};
