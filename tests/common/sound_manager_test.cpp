// SoundManager: music loop flags and restarts, the player's switches, and the effect throttles.
#include "common/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts a fresh recording NullAudio behind engine::Audio for each test. SoundManager is a singleton
// that outlives the tests, so its switches and throttle timers must be brought to a known state
// every time.
class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudio>();
        // Taken before the move, which empties the unique_ptr. The raw pointer serves only while
        // this backend stays installed.
        audio = backend.get();
        engine::Audio::setBackend(std::move(backend));
        sound().setMusicOff(false);
        sound().setEffectsOff(false);
        // Ten seconds is far beyond the longest interval tested here, 0.08 s, so effects played by
        // an earlier test cannot block this one.
        sound().update(10.0f); // every throttle open
    }
    void TearDown() override {
        sound().setMusicOff(false);
        sound().setEffectsOff(false);
        engine::Audio::setBackend(std::make_unique<engine::NullAudio>());
    }
    static SoundManager& sound() { return SoundManager::getInstance(); }
    size_t plays(const char* file) const { return audio->count("playEffect", file); }

    engine::NullAudio* audio = nullptr;
};

TEST_F(SoundManagerTest, FiftyDeathsInOneFrameStartOneSound) {
    for (int i = 0; i < 50; ++i) sound().playEnemyDeadNormal();
    EXPECT_EQ(plays("explode.wav"), 1u);
    // One frame is about 0.017 s, still inside the 0.08 s interval, so the next request is dropped
    // as well.
    sound().update(1.0f / 60.0f);
    sound().playEnemyDeadNormal();
    EXPECT_EQ(plays("explode.wav"), 1u);
}

// One throttled effect: the method that requests it, the file it should start and the least time
// in seconds between two starts.
struct ThrottleCase {
    void (SoundManager::*play)();
    const char* file;
    float interval;
};

class ThrottleTest : public SoundManagerTest, public ::testing::WithParamInterface<ThrottleCase> {};

// Two steps of 0.6 intervals straddle the limit. For 0.08 s the timer reads 0.048 at the first
// retry, which is refused, and 0.096 at the second, which plays. This also shows that a refused
// request does not restart the timer, or the second retry would still find 0.048.
TEST_P(ThrottleTest, PlaysAtMostOncePerInterval) {
    const ThrottleCase& c = GetParam();
    (sound().*c.play)();
    (sound().*c.play)();
    EXPECT_EQ(plays(c.file), 1u);
    sound().update(c.interval * 0.6f);
    (sound().*c.play)();
    EXPECT_EQ(plays(c.file), 1u);
    sound().update(c.interval * 0.6f);
    (sound().*c.play)();
    EXPECT_EQ(plays(c.file), 2u);
    // The newest entry is the start just caused by the final request; it must carry a false flag
    // and neutral pitch, pan and gain.
    const engine::NullAudio::Call& last = audio->calls().back();
    EXPECT_FALSE(last.flag);
    EXPECT_FLOAT_EQ(last.pitch, 1.0f);
    EXPECT_FLOAT_EQ(last.pan, 0.0f);
    EXPECT_FLOAT_EQ(last.gain, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, ThrottleTest,
    ::testing::Values(ThrottleCase{&SoundManager::playPlayerFire, "player_shoot.wav", 0.01f},
                      ThrottleCase{&SoundManager::playPlayerLaser, "laser.wav", 0.01f},
                      ThrottleCase{&SoundManager::playEnemyFire, "enemy_shoot.wav", 0.08f},
                      ThrottleCase{&SoundManager::playEnemyHit, "enemyHit.wav", 0.08f},
                      ThrottleCase{&SoundManager::playEnemyDeadNormal, "explode.wav", 0.08f},
                      ThrottleCase{&SoundManager::playEnemyDeadRock, "explode3.wav", 0.08f},
                      ThrottleCase{&SoundManager::playEnemyDeadPopcorn, "explode2.wav", 0.08f},
                      ThrottleCase{&SoundManager::playItemPick, "item.wav", 0.04f}));

// No time passes between the calls, so a timer shared by these effects would let only the first
// one through.
TEST_F(SoundManagerTest, ThrottlesAreIndependent) {
    sound().playEnemyDeadNormal();
    sound().playEnemyDeadRock();
    sound().playEnemyDeadPopcorn();
    sound().playEnemyHit();
    EXPECT_EQ(audio->count("playEffect"), 4u);
}

TEST_F(SoundManagerTest, UnthrottledEffectsPlayEveryTime) {
    // Time stands still here too, so any throttle on these effects would leave fewer than three
    // starts.
    for (int i = 0; i < 3; ++i) {
        sound().playSpReady();
        sound().playWarp();
        sound().playEmp();
        sound().playMenuTap();
        sound().playMenuBack();
    }
    for (const char* file : {"sp_ready.wav", "warp.wav", "emp.wav", "menu_tap.wav", "menu_back.wav"})
        EXPECT_EQ(plays(file), 3u) << file;
}

TEST_F(SoundManagerTest, EffectsOffPlaysNothingButTimersRun) {
    sound().playEnemyHit();
    // Drops the start above, which was needed only to set the timer running from zero, so that the
    // count below covers just the muted requests.
    audio->clear();
    sound().setEffectsOff(true);
    sound().playEnemyHit();
    sound().playWarp();
    sound().update(0.1f);
    EXPECT_EQ(audio->count("playEffect"), 0u);
    // Timers count up from the last start. After 0.1 s the 0.08 s interval is over, so the effect
    // plays as soon as the switch is back on, with no further update.
    EXPECT_GE(sound().getThrottleTimer(SoundManager::THROTTLE_ENEMY_HIT), 0.1f);
    sound().setEffectsOff(false);
    sound().playEnemyHit();
    EXPECT_EQ(plays("enemyHit.wav"), 1u);
}

// One music track: the method that starts it, its file and whether it should loop.
struct MusicCase {
    void (SoundManager::*play)();
    const char* file;
    bool loop;
};

class MusicTest : public SoundManagerTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, StartsWithItsLoopFlagAndRestarts) {
    const MusicCase& c = GetParam();
    (sound().*c.play)();
    (sound().*c.play)();
    // Asking for the track that is already playing starts it again rather than being ignored. With
    // two starts and a single stop in total, only one of the starts may stop anything.
    ASSERT_EQ(audio->count("playMusic", c.file), 2u);
    for (const auto& call : audio->calls()) {
        if (call.op == "playMusic") {
            EXPECT_EQ(call.flag, c.loop);
        }
    }
    // The second start stopped the first without releasing it.
    ASSERT_EQ(audio->count("stopMusic"), 1u);
    // The flag means something different for each operation: looping for playMusic, releasing for
    // stopMusic.
    for (const auto& call : audio->calls()) {
        if (call.op == "stopMusic") {
            EXPECT_FALSE(call.flag);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTest,
                         ::testing::Values(MusicCase{&SoundManager::playMenuMusic, "bgm_menu.mp3", true},
                                           MusicCase{&SoundManager::playGameMusic, "bgm_game.mp3", false},
                                           MusicCase{&SoundManager::playGameMusic2, "bgm_game2.mp3", true},
                                           MusicCase{&SoundManager::playBossFightBgm, "bgm_boss.mp3", true}));

TEST_F(SoundManagerTest, MusicOffStartsNothingAndStopStops) {
    sound().playMenuMusic();
    sound().stopCurrentMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    sound().setMusicOff(true);
    // Forgets the menu track's start, so the zero below speaks only for requests made with music
    // off.
    audio->clear();
    sound().playGameMusic2();
    sound().playBossFightBgm();
    EXPECT_EQ(audio->count("playMusic"), 0u);
}

TEST_F(SoundManagerTest, PreloadsMusicThenEffectsInOrder) {
    // Calls recorded during SetUp would shift the indices compared below.
    audio->clear();
    sound().preloadSounds();
    const char* expected[] = {"bgm_menu.mp3", "bgm_game.mp3",     "bgm_game2.mp3",   "bgm_boss.mp3",
                              "sp_ready.wav", "menu_back.wav",    "menu_tap.wav",    "emp.wav",
                              "laser.wav",    "player_shoot.wav", "enemy_shoot.wav", "explode.wav",
                              "explode2.wav", "explode3.wav",     "enemyHit.wav",    "item.wav",
                              "warp.wav"};
    // Checking the size first ends the test before the loop can index past the recorded calls, and
    // rules out extra ones.
    ASSERT_EQ(audio->calls().size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(audio->calls()[i].file, expected[i]);
        // The first four entries are the music tracks; the other thirteen must be loaded as
        // effects.
        EXPECT_EQ(audio->calls()[i].op, i < 4 ? "preloadMusic" : "preloadEffect");
    }
}

} // namespace
