#include "common/PortableShuffle.h"
#include "common/FreshMt19937.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Recorded runs were shuffled by libstdc++ 12; the game's own shuffle must make the same permutations
// from the same seeds on every build. The stored sequences come from std::shuffle on that library, so
// a clang, libc++ or WebAssembly build checks itself against them.

namespace {

std::vector<uint32_t> shuffled(size_t size, uint32_t seed) {
    std::vector<uint32_t> items(size);
    std::iota(items.begin(), items.end(), 0u);
    FreshMt19937 generator(seed);
    PortableShuffle::shuffle(items, generator);
    return items;
}

uint64_t fnv1a(const std::vector<uint32_t>& items) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t item : items) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (item >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

} // namespace

TEST(PortableShuffle, MatchesTheStoredLibstdcxxPermutations) {
    std::ifstream stored(QF_TEST_DATA_DIR "/shuffle/libstdcxx12-sequences.txt");
    ASSERT_TRUE(stored) << "the stored sequences are missing";
    int checked = 0;
    for (std::string line; std::getline(stored, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        if (line.rfind("fnv ", 0) == 0) {
            std::string tag, hash;
            size_t size = 0;
            uint32_t seed = 0;
            fields >> tag >> size >> seed >> hash;
            EXPECT_EQ(std::stoull(hash, nullptr, 16), fnv1a(shuffled(size, seed))) << line;
        } else {
            size_t size = 0;
            uint32_t seed = 0;
            fields >> size >> seed;
            std::vector<uint32_t> expected(size);
            for (uint32_t& item : expected) fields >> item;
            ASSERT_FALSE(fields.fail()) << "malformed line: " << line;
            EXPECT_EQ(expected, shuffled(size, seed)) << "size " << size << " seed " << seed;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(PortableShuffle, EmptyAndSingleListsDrawNothing) {
    // A draw that is not made leaves every later draw of the run where it was.
    for (size_t size : {0u, 1u}) {
        std::vector<int> items(size, 7);
        std::mt19937 used(42), untouched(42);
        PortableShuffle::shuffle(items, used);
        EXPECT_EQ(used(), untouched()) << "size " << size;
    }
}

#if defined(__GLIBCXX__) && _GLIBCXX_RELEASE == 12 && __SIZEOF_POINTER__ == 8
// On the library it follows, the shuffle also agrees with std::shuffle on lists of objects.
TEST(PortableShuffle, AgreesWithThisLibraryOnStrings) {
    for (uint32_t seed = 1; seed < 300; ++seed) {
        std::vector<std::string> mine(1 + seed % 17), theirs;
        for (size_t i = 0; i < mine.size(); ++i) mine[i] = std::string(i + 20, char('a' + i));
        theirs = mine;
        FreshMt19937 a(seed);
        std::mt19937 b(seed);
        PortableShuffle::shuffle(mine, a);
        std::shuffle(theirs.begin(), theirs.end(), b);
        ASSERT_EQ(mine, theirs) << "seed " << seed;
    }
}
#endif
