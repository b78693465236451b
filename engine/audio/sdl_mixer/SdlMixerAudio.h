#pragma once
// The SDL_mixer audio backend: one music stream and mixed effect channels.

#include "engine/audio/Audio.h"
#include "engine/audio/PeakLimiter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

/// Plays music with Mix_PlayMusic and effects on free mixer channels, mixed in float samples and
/// passed through a peak limiter so stacked sounds never clip. Effects are decoded once per file; a
/// pitch other than 1 is made by resampling the decoded effect (SDL_mixer cannot change pitch),
/// cached per file and pitch rounded to PITCH_STEP.
class SdlMixerAudio : public AudioBackend {
  public:
    /// Pitches are rounded to multiples of this before resampling.
    static constexpr float PITCH_STEP = 0.05f;
    /// Mixer channels, i.e. effects that can sound at once.
    static constexpr int CHANNELS = 32;

    /// Opens the audio device (SDL's audio subsystem and the mixer); null when there is none.
    static std::unique_ptr<AudioBackend> open();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    /// Music volume 0..1.
    void setMusicVolume(float volume) override;
    /// Volume 0..1 that every later effect's gain is multiplied by.
    void setEffectsVolume(float volume) override;
    /// Scales the music volume and every later effect's gain.
    void setMasterVolumes(float effects, float music) override;

    /// Decoded effects held, counting each pitch of a file once.
    size_t cachedEffectCount() const { return effects_.size(); }
    /// Bytes of the decoded effect of `file` at `pitch` (after rounding), 0 when it is not cached.
    size_t cachedEffectBytes(const std::string& file, float pitch) const;
    /// Music tracks held.
    size_t cachedMusicCount() const { return music_.size(); }

  private:
    SdlMixerAudio(int frequency, uint16_t format, int channels);
    /// A decoded effect, with the samples of a resampled one (the chunk points into them).
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples; ///< in the device's sample format
    };
    /// Runs the limiter over the final mix (float devices only).
    void installLimiter();
    /// Full path of a sound file; "" (logged once per file) when it is missing.
    std::string resolve(const std::string& file);
    /// Pitch rounded to whole PITCH_STEPs (at least one).
    static int pitchSteps(float pitch);
    _Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadEffect(const std::string& file, float pitch);
    Mix_Chunk* resample(Mix_Chunk* chunk, int pitchSteps, Effect& into) const;

    int frequency_;
    uint16_t format_;
    int channels_;
    std::map<std::string, _Mix_Music*> music_;      ///< by full path
    std::map<std::string, std::string> musicBytes_; ///< each held track's file, which it streams from
    _Mix_Music* currentMusic_ = nullptr;
    std::map<std::pair<std::string, int>, Effect> effects_; ///< by full path and pitch in steps
    std::set<std::string> missing_;                         ///< files already reported missing
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float masterEffects_ = 1.0f;
    float masterMusic_ = 1.0f;
    std::unique_ptr<PeakLimiter> limiter_; ///< works on the mixer's thread, inside its callback
    unsigned nextEffectId_ = 1;
};

} // namespace engine
