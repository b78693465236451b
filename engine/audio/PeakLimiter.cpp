#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling, float lookAheadSeconds,
                         float releaseSeconds)
    : channels_(std::clamp(channels, 1, static_cast<int>(MAX_CHANNELS))),
      ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      lookAhead_(std::clamp<size_t>(static_cast<size_t>(std::lround(lookAheadSeconds * sampleRate)), 1,
                                    MAX_LOOK_AHEAD)),
      releaseStep_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(sampleRate)))) {
    std::fill(std::begin(wanted_), std::end(wanted_), 1.0f);
}

float PeakLimiter::wantedGain(const float* frame) const {
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // One step under the exact ratio, so rounding never lifts the product over the ceiling.
    return peak > ceiling_ ? std::nextafter(ceiling_ / peak, 0.0f) : 1.0f;
}

float PeakLimiter::lowestWanted() const {
    return *std::min_element(wanted_, wanted_ + lookAhead_);
}

void PeakLimiter::process(float* samples, size_t frames) {
    // The gain falls toward the lowest wanted gain ahead over about a quarter of the look-ahead, so a
    // peak is mostly caught by a ramp; the clamp to the leaving frame's own wanted gain makes sure.
    const float attackStep = 1.0f - std::exp(-4.0f / static_cast<float>(lookAhead_));
    for (size_t i = 0; i < frames; ++i) {
        float* frame = samples + i * static_cast<size_t>(channels_);
        float leaving[MAX_CHANNELS];
        std::copy(delay_[head_], delay_[head_] + channels_, leaving);
        const float leavingWanted = wanted_[head_];
        std::copy(frame, frame + channels_, delay_[head_]);
        wanted_[head_] = wantedGain(frame);
        head_ = (head_ + 1) % lookAhead_;

        const float target = lowestWanted();
        gain_ += (target - gain_) * (target < gain_ ? attackStep : releaseStep_);
        const float applied = std::min(gain_, leavingWanted);
        for (int c = 0; c < channels_; ++c) frame[c] = leaving[c] * applied;
    }
}

} // namespace engine
