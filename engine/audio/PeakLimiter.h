#pragma once
// A peak limiter for the final mix: keeps every sample under a ceiling without hard clipping.

#include <cstddef>

namespace engine {

/// Brings loud passages of an interleaved float stream under `ceiling` (linear, 0..1) with a smooth
/// gain: a short look-ahead lets the gain fall before a peak arrives, and it recovers to 1 over
/// the release time once the stream is quiet again. Frames whose peak stays under the ceiling pass
/// untouched while no reduction is active. State carries from one buffer to the next, so a stream may
/// be fed in blocks of any size; the output lags the input by `lookAheadFrames()`.
class PeakLimiter {
  public:
    /// Ceiling of the output: −0.5 dBFS.
    static constexpr float DEFAULT_CEILING = 0.944f;

    PeakLimiter(int sampleRate, int channels, float ceiling = DEFAULT_CEILING,
                float lookAheadSeconds = 0.0015f, float releaseSeconds = 0.12f);

    /// Limits `frames` frames of `channels` interleaved samples in place.
    void process(float* samples, size_t frames);
    /// Frames by which the output lags the input.
    size_t lookAheadFrames() const { return lookAhead_; }
    /// The gain applied to the last frame written (1 = no reduction).
    float currentGain() const { return gain_; }
    float ceiling() const { return ceiling_; }
    size_t channels() const { return static_cast<size_t>(channels_); }

  private:
    static constexpr size_t MAX_CHANNELS = 8;
    static constexpr size_t MAX_LOOK_AHEAD = 512;

    /// The gain the frame entering the delay line asks for.
    float wantedGain(const float* frame) const;
    /// The lowest wanted gain among the frames in the delay line.
    float lowestWanted() const;

    int channels_;
    float ceiling_;
    size_t lookAhead_;
    float releaseStep_; ///< per-frame growth factor of the gain while recovering
    float gain_ = 1.0f;
    size_t head_ = 0; ///< next slot of the delay line
    float delay_[MAX_LOOK_AHEAD][MAX_CHANNELS] = {};
    float wanted_[MAX_LOOK_AHEAD] = {};
};

} // namespace engine
