// Every sound file of the pack decodes with the mixer the game plays it through: effects as
// WAV chunks, music as MP3 streams of a loopable length.

#include "common/ResourceInventory.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path kPack = QF_ASSET_DIR;

class SoundDecodeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(SoundDecodeTest, EveryEffectLoadsAsAShortChunk) {
    for (const resources::Sound& sound : resources::kSounds) {
        if (sound.music) continue;
        SCOPED_TRACE(sound.name);
        Mix_Chunk* chunk = Mix_LoadWAV((kPack / sound.name).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // 44.1 kHz stereo 16-bit after conversion: 4 bytes a frame. Effects last 0.05-1 s.
        const double seconds = chunk->alen / (44100.0 * 4);
        EXPECT_GT(seconds, 0.04);
        EXPECT_LT(seconds, 1.0);
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SoundDecodeTest, EveryMusicTrackLoadsAsAnMp3Of30To60Seconds) {
    for (const resources::Sound& sound : resources::kSounds) {
        if (!sound.music) continue;
        SCOPED_TRACE(sound.name);
        Mix_Music* music = Mix_LoadMUS((kPack / sound.name).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
        Mix_FreeMusic(music);
    }
}

} // namespace
