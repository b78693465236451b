/*
 * Mixes tones into one float buffer and turns it into 16-bit samples. add() sums each tone onto
 * what is already there, so tones can overlap and the sum may pass 1. The filters and normalise()
 * rework the whole buffer in place and so belong after the last add(). pcm16() clamps whatever
 * still exceeds full scale.
 */
#include "tools/assetgen/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

Synth::Synth(int sampleRate, float seconds)
    : sampleRate_(sampleRate), samples_(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.0f) {}

float noteHz(int midiNote) {
    // Twelve steps double the frequency: note 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

void Synth::add(const Tone& t) {
    const auto first = static_cast<size_t>(std::max(0.0f, t.start) * sampleRate_);
    const auto count = static_cast<size_t>(t.length * sampleRate_);
    const float dt = 1.0f / sampleRate_;
    // holdPhase starts full so that noise draws a level on its first sample instead of opening
    // with zeros.
    float phase = 0, held = 0, holdPhase = 1;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float time = i * dt, progress = time / t.length;
        // Equal time steps multiply the pitch by equal factors, so both ends must be above zero.
        float hz = t.startHz * std::pow(t.endHz / t.startHz, progress);
        if (t.vibratoDepth > 0)
            hz *= 1.0f + t.vibratoDepth * std::sin(2 * std::numbers::pi_v<float> * t.vibratoHz * time);
        // Summing small steps, rather than multiplying hz by time, keeps the wave unbroken while
        // the pitch moves.
        phase += hz * dt;
        phase -= std::floor(phase);
        float v = 0;
        switch (t.wave) {
        case Wave::Pulse:
            v = phase < t.duty ? 1.0f : -1.0f;
            break;
        case Wave::Triangle:
            v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            break;
        case Wave::Saw:
            v = 2.0f * phase - 1.0f;
            break;
        case Wave::Sine:
            v = std::sin(2 * std::numbers::pi_v<float> * phase);
            break;
        case Wave::Noise:
            holdPhase += hz * dt;
            if (holdPhase >= 1) {
                holdPhase -= std::floor(holdPhase);
                // A xorshift step; a zero state would stay zero, hence the non-zero seed. The
                // state carries over, so a later noise tone continues the sequence.
                noiseState_ ^= noiseState_ << 13, noiseState_ ^= noiseState_ >> 17,
                    noiseState_ ^= noiseState_ << 5;
                held = static_cast<float>(noiseState_ & 0xffff) / 32767.5f - 1.0f;
            }
            v = held;
            break;
        }
        const float attack = t.attack > 0 ? std::min(1.0f, time / t.attack) : 1.0f;
        const float decay = t.curve <= 0 ? 1.0f : std::pow(std::max(0.0f, 1.0f - progress), t.curve);
        // A 3 ms fade at the very end avoids clicks on held notes.
        const float tail = std::min(1.0f, (t.length - time) / 0.003f);
        samples_[first + i] += v * t.volume * attack * decay * tail;
    }
}

void Synth::lowPass(float cutoffHz) {
    const float rc = 1.0f / (2 * std::numbers::pi_v<float> * cutoffHz), dt = 1.0f / sampleRate_;
    const float a = dt / (rc + dt);
    float y = 0;
    for (float& s : samples_) s = y += a * (s - y);
}

void Synth::highPass(float cutoffHz) {
    const float rc = 1.0f / (2 * std::numbers::pi_v<float> * cutoffHz), dt = 1.0f / sampleRate_;
    const float a = rc / (rc + dt);
    float previousIn = 0, y = 0;
    for (float& s : samples_) {
        // A constant input cancels in s - previousIn, so y shrinks by the factor a each sample and
        // the offset dies away.
        y = a * (y + s - previousIn);
        previousIn = s;
        s = y;
    }
}

void Synth::normalise(float peak) {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::fabs(s));
    // Silence would otherwise divide by zero.
    if (top <= 0) return;
    for (float& s : samples_) s *= peak / top;
}

std::vector<int16_t> Synth::pcm16() const {
    std::vector<int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_)
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

} // namespace assetgen
