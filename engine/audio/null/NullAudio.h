#pragma once
// The do-nothing audio backend; records what it was asked when tests want it to.

#include "engine/audio/Audio.h"

#include <string>
#include <vector>

namespace engine {

/// Plays nothing; records every call when made recording (the default, for tests). The game's own
/// null backend records nothing, so a long headless run does not grow a call list without end.
class NullAudio : public AudioBackend {
  public:
    /// A backend that keeps its calls in calls() when `recording`.
    explicit NullAudio(bool recording = true) : recording_(recording) {}
    struct Call {
        std::string op;    ///< "preloadMusic", "playMusic", "stopMusic", "playEffect", …
        std::string file;  ///< file, if any
        bool flag = false; ///< loop for play calls, release for stopMusic
        float pitch = 1, pan = 0, gain = 1;
    };
    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    /// Number of recorded calls of `op` (optionally for one file).
    size_t count(const std::string& op, const std::string& file = "") const;
    const std::string& currentMusic() const { return music_; }

  private:
    void record(Call call);

    bool recording_ = true;
    std::vector<Call> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

} // namespace engine
