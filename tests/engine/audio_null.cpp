// The process-wide audio backend and the recording null backend.
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"

#include <gtest/gtest.h>

using namespace engine;

// The backend is shared by the whole process, so the test begins and ends by dropping whatever is
// installed. Passing null does not leave get() without an object: a NullAudio stands in.
TEST(AudioBackendChoice, NullUntilAnotherIsInstalled) {
    Audio::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullAudio*>(&Audio::get()), nullptr);

    auto recorder = std::make_unique<NullAudio>();
    // Taken before the move, because ownership passes to Audio and `recorder` is empty afterwards.
    NullAudio* installed = recorder.get();
    Audio::setBackend(std::move(recorder));
    EXPECT_EQ(&Audio::get(), installed);
    Audio::get().playEffect("item.wav");
    EXPECT_EQ(installed->count("playEffect", "item.wav"), 1u);

    Audio::setBackend(nullptr);
    EXPECT_NE(&Audio::get(), installed);
}

// createBackend returns a working object even for a name it does not know, so its callers need no
// null check on this path.
TEST(AudioBackendChoice, UnknownNamesFallBackToNull) {
    for (const char* name : {"null", "openal", ""}) {
        std::unique_ptr<AudioBackend> backend = Audio::createBackend(name);
        EXPECT_NE(dynamic_cast<NullAudio*>(backend.get()), nullptr) << name;
    }
}

// Pausing and stopping are different states: resume undoes a pause only. Whether stopMusic keeps
// the track's name depends on its release flag.
TEST(NullAudio, MusicStateFollowsTheCalls) {
    NullAudio audio;
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("bgm_menu.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "bgm_menu.mp3") << "kept without release";
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resume does not restart stopped music";

    audio.playMusic("bgm_game.mp3", false);
    audio.stopMusic(true);
    EXPECT_EQ(audio.currentMusic(), "");
    audio.pauseMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(NullAudio, RecordsEveryCallWithItsArguments) {
    NullAudio audio;
    audio.preloadMusic("bgm_boss.mp3");
    audio.preloadEffect("emp.wav");
    audio.playMusic("bgm_boss.mp3", true);
    unsigned first = audio.playEffect("emp.wav", false, 1.5f, -0.25f, 0.5f);
    unsigned second = audio.playEffect("laser.wav", true, 1.0f, 0.0f, 1.0f);
    audio.stopMusic(true);
    audio.stopAllEffects();

    // The ids must be nonzero, since 0 is what the SDL_mixer backend returns for an effect it
    // could not play, and distinct, so that two running effects can be told apart.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    const std::vector<NullAudio::Call>& calls = audio.calls();
    ASSERT_EQ(calls.size(), 7u);
    const char* ops[] = {"preloadMusic", "preloadEffect", "playMusic",     "playEffect",
                         "playEffect",   "stopMusic",     "stopAllEffects"};
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].op, ops[i]) << i;
    // One `flag` field serves several operations: it holds the loop argument for playMusic and
    // playEffect, and the release argument for stopMusic.
    EXPECT_TRUE(calls[2].flag) << "loop";
    EXPECT_EQ(calls[3].file, "emp.wav");
    EXPECT_FALSE(calls[3].flag);
    EXPECT_FLOAT_EQ(calls[3].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[3].pan, -0.25f);
    EXPECT_FLOAT_EQ(calls[3].gain, 0.5f);
    EXPECT_TRUE(calls[4].flag);
    // stopMusic takes no file name, so the record carries the track that was current at the time
    // of the call, even though the release then clears it.
    EXPECT_EQ(calls[5].file, "bgm_boss.mp3");
    EXPECT_TRUE(calls[5].flag) << "release";

    EXPECT_EQ(audio.count("playEffect"), 2u);
    EXPECT_EQ(audio.count("playEffect", "emp.wav"), 1u);
    EXPECT_EQ(audio.count("playEffect", "item.wav"), 0u);
    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
}
