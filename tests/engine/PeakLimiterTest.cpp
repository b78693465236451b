// The limiter after the mix: loud sums stay under the ceiling, quiet sound passes untouched.
#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using engine::PeakLimiter;

namespace {

constexpr int RATE = 44100;

/// Stereo frames of a sine of this amplitude and frequency, `seconds` long.
std::vector<float> sine(float amplitude, float hz, float seconds) {
    std::vector<float> out;
    const int frames = int(seconds * RATE);
    for (int i = 0; i < frames; ++i) {
        float v = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / RATE);
        out.push_back(v);
        out.push_back(-v);
    }
    return out;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

float peakOf(const std::vector<float>& samples, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

} // namespace

TEST(PeakLimiterTest, QuietSoundPassesUnchangedButDelayed) {
    PeakLimiter limiter(RATE, 2);
    std::vector<float> in = sine(0.5f, 440, 0.2f);
    std::vector<float> out = in;
    limiter.process(out.data(), out.size() / 2);
    const size_t lag = limiter.lookAheadFrames() * 2;
    for (size_t i = lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag]) << "sample " << i;
    EXPECT_EQ(limiter.currentGain(), 1.0f);
}

TEST(PeakLimiterTest, StackedEffectsNeverReachFullScaleAndTheGainRecovers) {
    // Three loud sounds summed to 2.4 times full scale, with a sudden start, then quiet music.
    std::vector<float> loud = sine(2.4f, 180, 0.5f);
    std::vector<float> in = joined(joined(sine(0.3f, 220, 0.1f), loud), sine(0.3f, 220, 1.0f));
    PeakLimiter limiter(RATE, 2);
    std::vector<float> out = in;
    limiter.process(out.data(), out.size() / 2);

    EXPECT_LE(peakOf(out, 0, out.size()), limiter.ceiling());
    EXPECT_GT(peakOf(out, size_t(0.3f * RATE) * 2, size_t(0.5f * RATE) * 2), 0.9f * limiter.ceiling())
        << "the loud part is brought down to the ceiling, not far below";
    // Half a second after the loud part the quiet music plays at its own level again.
    const size_t late = size_t(1.2f * RATE) * 2;
    EXPECT_NEAR(peakOf(out, late, out.size()), 0.3f, 0.01f);
    EXPECT_NEAR(limiter.currentGain(), 1.0f, 0.01f);
}

TEST(PeakLimiterTest, BlockSizesDoNotChangeTheOutput) {
    std::vector<float> in = joined(sine(1.8f, 300, 0.2f), sine(0.4f, 500, 0.2f));
    std::vector<float> whole = in;
    PeakLimiter one(RATE, 2);
    one.process(whole.data(), whole.size() / 2);
    for (size_t block : {size_t(1), size_t(37), size_t(1024)}) {
        PeakLimiter limiter(RATE, 2);
        std::vector<float> pieces = in;
        for (size_t f = 0; f < pieces.size() / 2; f += block)
            limiter.process(pieces.data() + f * 2, std::min(block, pieces.size() / 2 - f));
        EXPECT_EQ(pieces, whole) << "blocks of " << block << " frames";
    }
}
