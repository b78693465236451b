// Every sound file of the pack decodes with the mixer the game plays it through: effects as
// WAV chunks, music as MP3 streams of a loopable length.

#include "common/ResourceInventory.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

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

/// An effect's samples as written (before the mixer resamples them), full scale ±1.
std::vector<double> samplesOf(const std::string& name) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    EXPECT_NE(SDL_LoadWAV((kPack / name).c_str(), &spec, &buffer, &bytes), nullptr)
        << name << ": " << SDL_GetError();
    if (buffer == nullptr) return {};
    EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
    std::vector<double> samples(pcm, pcm + bytes / 2);
    for (double& sample : samples) sample /= 32768.0;
    SDL_FreeWAV(buffer);
    return samples;
}

/// The loudest sample of an effect, dB below full scale.
double peakDbOf(const std::string& name) {
    double peak = 1.0 / 32768.0;
    for (double sample : samplesOf(name)) peak = std::max(peak, std::fabs(sample));
    return 20.0 * std::log10(peak);
}

TEST_F(SoundDecodeTest, EveryEffectIsCentredOnSilence) {
    // An offset does not sound, but it adds up across overlapping effects and pushes the mix to one
    // side of the limiter.
    for (const resources::Sound& sound : resources::kSounds) {
        if (sound.music) continue;
        const std::vector<double> samples = samplesOf(sound.name);
        ASSERT_FALSE(samples.empty()) << sound.name;
        const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
        EXPECT_NEAR(mean, 0.0, 0.005) << sound.name;
    }
}

TEST_F(SoundDecodeTest, EffectsLeaveHeadroomAndTheFrequentOnesSitUnderTheKills) {
    for (const resources::Sound& sound : resources::kSounds) {
        if (sound.music) continue;
        const double db = peakDbOf(sound.name);
        EXPECT_LE(db, -6.0) << sound.name << " leaves room for the music and other effects";
        EXPECT_GE(db, -24.0) << sound.name << " is still heard";
    }
    // A shot or a hit can start many times a second; a kill is the louder event.
    const double kill = peakDbOf("explode.wav");
    for (const char* frequent : {"player_shoot.wav", "enemy_shoot.wav", "enemyHit.wav", "laser.wav"})
        EXPECT_LE(peakDbOf(frequent), kill - 4.0) << frequent;
}

TEST_F(SoundDecodeTest, EveryMusicTrackLoadsAsAnMp3OfAtLeastNinetySeconds) {
    for (const resources::Sound& sound : resources::kSounds) {
        if (!sound.music) continue;
        SCOPED_TRACE(sound.name);
        Mix_Music* music = Mix_LoadMUS((kPack / sound.name).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        const double seconds = Mix_MusicDuration(music);
        // Planets last about two minutes: a track is long enough not to be heard looping at once.
        EXPECT_GE(seconds, 90.0);
        EXPECT_LE(seconds, 150.0);
        Mix_FreeMusic(music);
    }
}

TEST_F(SoundDecodeTest, TheMusicPlayedOnceOutlastsTheLongestPlanetThatStartsIt) {
    // "bgm_game.mp3" does not loop. The autopilot's longest run from its cue to the stage clear is
    // planet 10's, 128 s (seeds 1-4); the end panel that follows gets 10 s more.
    constexpr double kLongestPlanetSeconds = 128.0;
    constexpr double kEndPanelSeconds = 10.0;
    Mix_Music* music = Mix_LoadMUS((kPack / "bgm_game.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(music), kLongestPlanetSeconds + kEndPanelSeconds);
    Mix_FreeMusic(music);
}

} // namespace
