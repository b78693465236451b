#pragma once
// Music and sound effects, with the player's switches and per-effect throttles.

#include <array>
#include <string>

/// The one place that plays music and effects, over engine::Audio. Noisy effects are throttled so a
/// storm of shots or deaths starts each sound at most once per interval of battle time.
class SoundManager {
  public:
    /// The single instance.
    static SoundManager& getInstance();

    /// Preloads the four music files, then the thirteen effects.
    void preloadSounds();
    /// Adds dt seconds to every throttle timer (called every running battle frame).
    void update(float dt);

    /// When true, no music call starts a track.
    void setMusicOff(bool off) { musicOff = off; }
    bool isMusicOff() const { return musicOff; }
    /// When true, no effect call plays.
    void setEffectsOff(bool off) { effectsOff = off; }
    bool isEffectsOff() const { return effectsOff; }

    /// "bgm_menu.mp3", looping.
    void playMenuMusic();
    /// "bgm_game.mp3", played once.
    void playGameMusic();
    /// "bgm_game2.mp3", looping.
    void playGameMusic2();
    /// "bgm_boss.mp3", looping.
    void playBossFightBgm();
    /// Stops the current track (its data stays loaded).
    void stopCurrentMusic();

    /// The special weapon became ready.
    void playSpReady();
    /// The ship warped.
    void playWarp();
    /// The EMP special fired.
    void playEmp();
    /// A button was tapped or a special fired.
    void playMenuTap();
    /// A back or cancel button was tapped.
    void playMenuBack();
    /// A ship or drone bullet was fired; at most once per 0.01 s.
    void playPlayerFire();
    /// Any laser was fired; at most once per 0.01 s.
    void playPlayerLaser();
    /// An enemy bullet was fired; at most once per 0.08 s.
    void playEnemyFire();
    /// An enemy or the ship was hit and survived; at most once per 0.08 s.
    void playEnemyHit();
    /// An ordinary enemy died, or the ship lost its last life; at most once per 0.08 s.
    void playEnemyDeadNormal();
    /// A rock or orb died; at most once per 0.08 s.
    void playEnemyDeadRock();
    /// A popcorn, kamikaze or tri enemy died; at most once per 0.08 s.
    void playEnemyDeadPopcorn();
    /// An item or coin was picked up; at most once per 0.04 s.
    void playItemPick();

    /// The throttled effects, indexing the timers.
    enum Throttle : int {
        THROTTLE_PLAYER_FIRE,
        THROTTLE_ENEMY_FIRE,
        THROTTLE_ENEMY_HIT,
        THROTTLE_ENEMY_DEAD,
        THROTTLE_ROCK_DEAD,
        THROTTLE_POPCORN_DEAD,
        THROTTLE_ITEM_PICK,
        THROTTLE_PLAYER_LASER,
        THROTTLE_COUNT
    };
    /// Seconds since the throttled effect last played (tests read it).
    float getThrottleTimer(Throttle which) const { return timers[which]; }

    /// Every field back to its initial value (throttle timers included), as in a new process.
    void startFresh() { *this = SoundManager(); }

  private:
    SoundManager() = default;
    void playMusic(const char* file, bool loop);
    void playEffect(const char* file);
    void playThrottled(Throttle which, const char* file);

    bool musicOff = false;
    bool effectsOff = false;
    std::array<float, THROTTLE_COUNT> timers{};
};
