// The SDL_mixer backend on SDL's dummy audio driver, with a sine written by the test.
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"

#include "engine/storage/TempDirectory.h"

#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// WAV stores numbers with the low byte first. Shifting instead of copying memory gives that order
// on any host: 0x1234 is written as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

/// Writes a mono 16-bit PCM WAV of a 440 Hz sine.
void writeSine(const std::string& path, int rate, float seconds) {
    // 22050 Hz for 0.3 s makes 6615 samples, or 13230 bytes at two bytes each.
    const uint32_t frames = uint32_t(rate * seconds);
    const uint32_t bytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make the 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (uint32_t i = 0; i < frames; ++i)
        put16(out, uint16_t(int16_t(12000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
}

/// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // `name` is kept as a pointer, so it must outlive the object, as the string literals here do.
    // The old value is copied because setenv can invalidate what getenv returned. had_ separates a
    // variable that was unset from one that was empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class SdlMixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::setBackend(nullptr); // no other backend holds the device
        writeSine(sine, 22050, 0.3f);
        backend = Audio::createBackend("sdl_mixer");
        mixer = dynamic_cast<SdlMixerAudio*>(backend.get());
        ASSERT_NE(mixer, nullptr) << "the dummy driver must open";
    }

    // Member order matters. The driver variable is set before the backend opens the device in
    // SetUp and restored only after the backend is destroyed, and `dir` has to exist before `sine`
    // is built from it. `mixer` only borrows the object that `backend` owns.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    TempDirectory dir;
    std::string sine = dir.file("sine.wav");
    std::unique_ptr<AudioBackend> backend;
    SdlMixerAudio* mixer = nullptr;
};

} // namespace

TEST_F(SdlMixerAudioTest, MusicPlaysPausesResumesAndStops) {
    mixer->playMusic(sine, true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->pauseMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    mixer->resumeMusic();
    EXPECT_TRUE(mixer->isMusicPlaying());

    mixer->stopMusic(false);
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_EQ(mixer->cachedMusicCount(), 1u) << "kept for the next play";
    mixer->playMusic(sine, false);
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic(true);
    EXPECT_EQ(mixer->cachedMusicCount(), 0u);
}

// The volume that reaches SDL_mixer is the product of the game's volume and the master, so 0.5 ×
// 0.5 gives a quarter. setMasterVolumes takes effects first and music second. Passing -1 to the
// Mix functions reads a volume without changing it.
TEST_F(SdlMixerAudioTest, MasterVolumesScaleTheGamesOwnVolumes) {
    mixer->setMusicVolume(0.5f);
    mixer->setMasterVolumes(1.0f, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    mixer->setMusicVolume(1.0f); // the game's music switch, under the same master
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    mixer->setMasterVolumes(0.25f, 0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    mixer->setEffectsVolume(1.0f);
    ASSERT_NE(mixer->playEffect(sine, true, 1.0f, 0.0f, 1.0f), 0u);
    int playing = -1;
    // playEffect returns an id of its own rather than a channel, so the channel is found by
    // looking for one that is busy. The effect loops, which keeps it playing during the search.
    for (int c = 0; c < SdlMixerAudio::CHANNELS && playing < 0; ++c)
        if (Mix_Playing(c)) playing = c;
    ASSERT_GE(playing, 0);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 4);
    mixer->stopAllEffects();
}

TEST_F(SdlMixerAudioTest, PitchedEffectIsResampledOncePerRoundedPitch) {
    EXPECT_NE(mixer->playEffect(sine, false, 1.5f, -0.5f, 0.8f), 0u);
    // 1.52 rounds to the same cached pitch as 1.5, so this call adds no new entry; only the
    // unpitched play below adds the second one.
    EXPECT_NE(mixer->playEffect(sine, false, 1.52f, 0.5f, 1.0f), 0u);
    EXPECT_NE(backend->playEffect(sine), 0u);
    EXPECT_EQ(mixer->cachedEffectCount(), 2u) << "pitch 1 and pitch 1.5";

    size_t normal = mixer->cachedEffectBytes(sine, 1.0f);
    size_t raised = mixer->cachedEffectBytes(sine, 1.5f);
    ASSERT_GT(normal, 0u);
    // Playing 1.5 times faster needs 1 / 1.5 of the samples. The 2 % margin leaves room for
    // rounding in the resampler.
    EXPECT_NEAR(double(raised), normal / 1.5, normal * 0.02) << "a higher pitch plays shorter";

    mixer->playEffect(sine, true, 0.0f, 2.0f, 3.0f); // out-of-range values are clamped
    // The pitch of 0 is cached as 0.05, which would stretch the sound about 20 times; the check
    // asks for more than 10.
    EXPECT_GT(mixer->cachedEffectBytes(sine, 0.05f), normal * 10);
    mixer->stopAllEffects();
}

// A missing file yields id 0 or silence and leaves no entry behind, so the effect count stays at
// 1.
TEST_F(SdlMixerAudioTest, PreloadCachesAndMissingFilesAreSkipped) {
    mixer->preloadEffect(sine);
    mixer->preloadMusic(sine);
    EXPECT_EQ(mixer->cachedEffectCount(), 1u);
    EXPECT_EQ(mixer->cachedMusicCount(), 1u);

    EXPECT_EQ(backend->playEffect(dir.file("missing.wav")), 0u);
    mixer->playMusic(dir.file("missing.mp3"), true);
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_EQ(mixer->cachedEffectCount(), 1u);
}

// An unknown driver name makes opening the device fail. The caller still gets a usable backend,
// just a silent one.
TEST(SdlMixerAudioFallback, NoDeviceGivesTheNullBackend) {
    Audio::setBackend(nullptr);
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::unique_ptr<AudioBackend> backend = Audio::createBackend("sdl_mixer");
    EXPECT_NE(dynamic_cast<NullAudio*>(backend.get()), nullptr);
}
