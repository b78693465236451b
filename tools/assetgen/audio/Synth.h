#pragma once
// A tiny chiptune synthesiser: pulse, triangle, saw, sine and noise voices with envelopes and
// pitch sweeps, mixed into one mono float buffer.

#include <cstdint>
#include <vector>

namespace assetgen {

/// Oscillator shapes.
enum class Wave { Pulse, Triangle, Saw, Sine, Noise };

/// One note or sound event. Times are seconds from the buffer's start; frequencies in hertz.
struct Tone {
    Wave wave = Wave::Pulse;
    float start = 0;        ///< start time, seconds
    float length = 0.1f;    ///< duration, seconds
    float startHz = 440;    ///< pitch at the start (for noise: sample-and-hold rate)
    float endHz = 440;      ///< pitch at the end; sweeps exponentially
    float volume = 0.3f;    ///< peak amplitude 0..1
    float duty = 0.5f;      ///< pulse width 0..1
    float attack = 0.004f;  ///< rise time, seconds
    float curve = 1.0f;     ///< decay shape: 0 holds the level, 1 linear, higher falls faster
    float vibratoHz = 0;    ///< vibrato rate
    float vibratoDepth = 0; ///< vibrato depth, fraction of the pitch
};

/// A mono sample buffer that tones are mixed into.
class Synth {
  public:
    /// A silent buffer of the given length.
    Synth(int sampleRate, float seconds);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

    /// Mixes one tone into the buffer (clipped to its end).
    void add(const Tone& tone);
    /// One-pole low-pass over the whole buffer, softening noise and pulses.
    void lowPass(float cutoffHz);
    /// One-pole high-pass over the whole buffer: takes out the offset that pulses with a duty other
    /// than one half and uneven noise leave, which would push the mix off centre. The filter's tail
    /// carries the offset's balance, so the buffer should end some time constants after the sound.
    void highPass(float cutoffHz);
    /// Scales the buffer so its largest sample is `peak` (no-op when silent).
    void normalise(float peak);
    /// 16-bit PCM samples with rounding and clipping.
    std::vector<int16_t> pcm16() const;

  private:
    int sampleRate_;
    std::vector<float> samples_;
    uint32_t noiseState_ = 0x1234567u;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(int midiNote);

} // namespace assetgen
