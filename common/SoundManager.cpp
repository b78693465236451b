/*
 * Plays music and effects through the shared audio backend, gated by two switches and one timer
 * per throttled effect. Each named play method supplies a file name to one of three helpers:
 * playMusic, playEffect or playThrottled. The timers advance only through update, so repeats of a
 * throttled effect stay silent while nobody calls it. They also start at zero, which keeps a
 * throttled effect quiet until its interval has first built up.
 */
#include "common/SoundManager.h"

#include "common/ProcessState.h"
#include "engine/audio/Audio.h"

namespace {

// Registered during static initialization; the lambda looks the instance up only when run. The
// reset also clears both switches, so a player's saved choice has to be applied again afterwards.
const ProcessState::Enrolment kFreshSound(ProcessState::Phase::Values,
                                          [] { SoundManager::getInstance().startFresh(); });

constexpr const char* kMusicFiles[] = {"bgm_menu.mp3", "bgm_game.mp3", "bgm_game2.mp3", "bgm_boss.mp3"};
constexpr const char* kEffectFiles[] = {"sp_ready.wav", "menu_back.wav",    "menu_tap.wav",    "emp.wav",
                                        "laser.wav",    "player_shoot.wav", "enemy_shoot.wav", "explode.wav",
                                        "explode2.wav", "explode3.wav",     "enemyHit.wav",    "item.wav",
                                        "warp.wav"};

/// Minimum seconds between two starts of each throttled effect, by SoundManager::Throttle.
constexpr double kMinInterval[SoundManager::THROTTLE_COUNT] = {0.01, 0.08, 0.08, 0.08,
                                                               0.08, 0.08, 0.04, 0.01};

} // namespace

SoundManager& SoundManager::getInstance() {
    static SoundManager instance;
    return instance;
}

void SoundManager::preloadSounds() {
    engine::AudioBackend& audio = engine::Audio::get();
    for (const char* file : kMusicFiles) audio.preloadMusic(file);
    for (const char* file : kEffectFiles) audio.preloadEffect(file);
}

void SoundManager::update(float dt) {
    for (float& timer : timers) timer += dt;
}

void SoundManager::playMusic(const char* file, bool loop) {
    // Returns before touching the backend, so a track already playing carries on; silencing it
    // takes stopCurrentMusic, which ignores the switch.
    if (musicOff) return;
    engine::AudioBackend& audio = engine::Audio::get();
    // One track at a time: the old one stops first, so requesting the current track restarts it.
    if (audio.isMusicPlaying()) audio.stopMusic(false);
    audio.playMusic(file, loop);
}

void SoundManager::playEffect(const char* file) {
    if (effectsOff) return;
    engine::Audio::get().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playThrottled(Throttle which, const char* file) {
    if (effectsOff) return;
    // The interval table must keep the order of Throttle. With 1/60 s frames, a 0.08 s effect is
    // refused after four frames (0.067) and starts after five (0.083). Refused requests are
    // dropped, not queued.
    if (static_cast<double>(timers[which]) < kMinInterval[which]) return;
    engine::Audio::get().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    // Reset only on a real start, so refused calls don't prolong the wait.
    timers[which] = 0.0f;
}

void SoundManager::playMenuMusic() {
    playMusic("bgm_menu.mp3", true);
}
void SoundManager::playGameMusic() {
    playMusic("bgm_game.mp3", false);
}
void SoundManager::playGameMusic2() {
    playMusic("bgm_game2.mp3", true);
}
void SoundManager::playBossFightBgm() {
    playMusic("bgm_boss.mp3", true);
}

void SoundManager::stopCurrentMusic() {
    engine::AudioBackend& audio = engine::Audio::get();
    if (audio.isMusicPlaying()) audio.stopMusic(false);
}

void SoundManager::playSpReady() {
    playEffect("sp_ready.wav");
}
void SoundManager::playWarp() {
    playEffect("warp.wav");
}
void SoundManager::playEmp() {
    playEffect("emp.wav");
}
void SoundManager::playMenuTap() {
    playEffect("menu_tap.wav");
}
void SoundManager::playMenuBack() {
    playEffect("menu_back.wav");
}
void SoundManager::playPlayerFire() {
    playThrottled(THROTTLE_PLAYER_FIRE, "player_shoot.wav");
}
void SoundManager::playPlayerLaser() {
    // Has its own timer, so lasers and bullets don't silence each other.
    playThrottled(THROTTLE_PLAYER_LASER, "laser.wav");
}
void SoundManager::playEnemyFire() {
    playThrottled(THROTTLE_ENEMY_FIRE, "enemy_shoot.wav");
}
void SoundManager::playEnemyHit() {
    playThrottled(THROTTLE_ENEMY_HIT, "enemyHit.wav");
}
void SoundManager::playEnemyDeadNormal() {
    playThrottled(THROTTLE_ENEMY_DEAD, "explode.wav");
}
void SoundManager::playEnemyDeadRock() {
    playThrottled(THROTTLE_ROCK_DEAD, "explode3.wav");
}
void SoundManager::playEnemyDeadPopcorn() {
    playThrottled(THROTTLE_POPCORN_DEAD, "explode2.wav");
}
void SoundManager::playItemPick() {
    playThrottled(THROTTLE_ITEM_PICK, "item.wav");
}
