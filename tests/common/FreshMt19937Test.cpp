#include "common/FreshMt19937.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

// The lazily seeded generator must be indistinguishable from std::mt19937: every seeded run of the game
// replays through it.

TEST(FreshMt19937, DrawsMatchTheStandardGeneratorAcrossTheLazyPrefixAndBeyond) {
    for (uint32_t seed : {0u, 1u, 5489u, 20240601u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        FreshMt19937 fresh(seed);
        std::mt19937 reference(seed);
        // 227 draws come from the lazy prefix; the rest cross into the full generator and its next block.
        for (int i = 0; i < 1400; ++i) ASSERT_EQ(fresh(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(FreshMt19937, ShufflesAndDistributionsMatchTheStandardGenerator) {
    for (uint32_t seed = 100; seed < 400; ++seed) {
        std::vector<int> a(10), b(10);
        std::iota(a.begin(), a.end(), 1);
        b = a;
        FreshMt19937 fresh(seed);
        std::mt19937 reference(seed);
        std::shuffle(a.begin(), a.end(), fresh);
        std::shuffle(b.begin(), b.end(), reference);
        ASSERT_EQ(a, b) << "seed " << seed;
        std::uniform_int_distribution<int> pick(0, 6);
        ASSERT_EQ(pick(fresh), pick(reference)) << "seed " << seed;
    }
}
