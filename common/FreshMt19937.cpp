/*
 * Produces MT19937 draws one at a time, seeding state words just ahead of need, then hands over to
 * a standard generator.
 */
#include "common/FreshMt19937.h"

void FreshMt19937::seedUpTo(int word) {
    for (; seeded_ <= word; ++seeded_) {
        uint32_t previous = words_[seeded_ - 1];
        words_[seeded_] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(seeded_);
    }
}

FreshMt19937::result_type FreshMt19937::operator()() {
    if (draws_ >= kLazyDraws) {
        if (!full_) {
            full_.emplace(seed_);
            // Skips the 227 draws already given, so the sequence continues unbroken.
            full_->discard(static_cast<unsigned long long>(draws_));
        }
        return (*full_)();
    }
    int k = draws_++;
    // Draw 0 needs words up to 397; the last lazy draw, 226, needs word 623.
    seedUpTo(k + 397);
    // The twist of word k, then the standard tempering.
    uint32_t y = (words_[k] & 0x80000000u) | (words_[k + 1] & 0x7fffffffu);
    uint32_t z = words_[k + 397] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
}
