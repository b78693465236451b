#include "engine/base/Entropy.h"

#include <random>

namespace engine {

namespace {

// With no seed set, every seed is read from the random device; with one, a single generator replays them.
struct EntropyState {
    std::optional<uint32_t> seed;
    std::mt19937 generator;
    uint64_t draws = 0;
};

EntropyState& state() {
    static EntropyState instance;
    return instance;
}

} // namespace

uint32_t Entropy::next() {
    EntropyState& s = state();
    ++s.draws;
    if (s.seed) return static_cast<uint32_t>(s.generator());
    std::random_device device;
    return static_cast<uint32_t>(device());
}

void Entropy::seed(uint32_t value) {
    EntropyState& s = state();
    s.seed = value;
    s.generator.seed(value);
    s.draws = 0;
}

void Entropy::useRandomDevice() {
    EntropyState& s = state();
    s.seed.reset();
    s.draws = 0;
}

std::optional<uint32_t> Entropy::currentSeed() {
    return state().seed;
}

uint64_t Entropy::drawCount() {
    return state().draws;
}

} // namespace engine
