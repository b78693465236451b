#pragma once
// Audio playback: one music track and fire-and-forget effects.

#include <memory>
#include <string>

namespace engine {

/// An audio backend. Files are looked up through Resources.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    /// Stops the music; with `release` its data is freed too.
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    /// Plays an effect; pitch 1 = normal, pan −1..1, gain 0..1. Returns an id (0 when not played).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    /// The player's master volumes (0..1), applied on top of the game's own volumes; the window
    /// host sets them. Backends without output ignore them.
    virtual void setMasterVolumes(float effects, float music) {
        (void)effects;
        (void)music;
    }
};

/// The process-wide audio backend. Defaults to the null backend until a host installs another.
class Audio {
  public:
    static AudioBackend& get();
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Makes a backend by name: "sdl_mixer" or "null"; falls back to "null" (logged) on failure.
    static std::unique_ptr<AudioBackend> createBackend(const std::string& name);
};

} // namespace engine
