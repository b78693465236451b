#pragma once
// Music that arrives after the game has started: the page fetches the tracks after the first frame.

#include "engine/audio/Audio.h"

#include <memory>
#include <string>

namespace engine {

/// Wraps the browser's audio backend. The music tracks are not in the preloaded pack (they are most
/// of its size); the page downloads them once the game draws and writes each into the pack's
/// folder. A track asked for before its file is there is remembered, and starts when it arrives
/// (paused, if the music was paused meanwhile). Everything else goes straight to the backend.
class LateMusic : public AudioBackend {
  public:
    explicit LateMusic(std::unique_ptr<AudioBackend> backend);
    ~LateMusic() override;

    /// Called by the page when a track's file has been written; starts it if it is the one waited for.
    static void arrived(const std::string& file);

    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override { backend_->preloadEffect(file); }
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return backend_->isMusicPlaying(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        return backend_->playEffect(file, loop, pitch, pan, gain);
    }
    void stopAllEffects() override { backend_->stopAllEffects(); }
    void setMusicVolume(float volume) override { backend_->setMusicVolume(volume); }
    void setEffectsVolume(float volume) override { backend_->setEffectsVolume(volume); }
    void setMasterVolumes(float effects, float music) override { backend_->setMasterVolumes(effects, music); }

  private:
    void onArrived(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    /// The track asked for whose file has not arrived yet ("" when none), and how it was asked for.
    std::string waiting_;
    bool waitingLoops_ = false;
    bool paused_ = false;
};

} // namespace engine
