#pragma once
// Sounds that arrive after the game has started: the page fetches them after the first frame.

#include "engine/audio/Audio.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

/// Wraps the browser's audio backend. The sound effects and the music tracks are not in the
/// preloaded pack (the first frame needs neither); the page downloads them once the game draws,
/// the effects first, and writes each into the pack's folder.
/// An effect preloaded before its file is there is asked of the page and loaded when it arrives;
/// until then playing it plays nothing. A track asked for before its file is there is remembered,
/// and starts when it arrives (paused, if the music was paused meanwhile). Everything else goes
/// straight to the backend.
class LateSounds : public AudioBackend {
  public:
    explicit LateSounds(std::unique_ptr<AudioBackend> backend);
    ~LateSounds() override;

    /// Called by the page when a sound's file has been written: an effect is loaded, a track waited
    /// for starts.
    static void arrived(const std::string& file);

    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return backend_->isMusicPlaying(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override { backend_->stopAllEffects(); }
    void setMusicVolume(float volume) override { backend_->setMusicVolume(volume); }
    void setEffectsVolume(float volume) override { backend_->setEffectsVolume(volume); }
    void setMasterVolumes(float effects, float music) override { backend_->setMasterVolumes(effects, music); }

  private:
    void onArrived(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    /// Effects asked for whose files have not arrived yet.
    std::unordered_set<std::string> lateEffects_;
    /// The track asked for whose file has not arrived yet ("" when none), and how it was asked for.
    std::string waiting_;
    bool waitingLoops_ = false;
    bool paused_ = false;
};

} // namespace engine
