/*
 * Plays music and effects through SDL_mixer from caches of loaded sounds. A play call resolves the
 * file name to a full path, takes the sound from its cache or loads it on a miss, and hands it to
 * the mixer. Effects at other pitches are derived from the decoded original, in whatever sample
 * format the device reported when it was opened. On float devices the finished mix then runs
 * through the limiter on the mixer's thread. Cached sounds and the limiter are used by the mixer
 * through raw pointers, so playback has to stop before they are freed.
 */
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

/// Pitch 1 in pitch steps.
constexpr int UNITY_STEPS = 20;
// Keeps the two constants in step: if PITCH_STEP changed alone, pitch 1 would round to another
// step count and normal playback would be resampled. The margin allows for 0.05 being inexact in
// float.
static_assert(UNITY_STEPS * SdlMixerAudio::PITCH_STEP > 0.999f &&
              UNITY_STEPS * SdlMixerAudio::PITCH_STEP < 1.001f);

// Maps 0..1 onto the mixer's integer scale, so 0.5 gives 64 of 128; anything outside is clamped.
int mixerVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

/// Channel gains for a pan of −1 (left) .. 1 (right); the centre leaves both sides at full volume.
std::pair<Uint8, Uint8> panGains(float pan) {
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto gain = [](float g) { return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, g))); };
    // Only the side away from the pan is lowered: a pan of 0.5 gives 128 on the left and 255 on
    // the right.
    return {gain(1.0f - p), gain(1.0f + p)};
}

} // namespace

std::unique_ptr<AudioBackend> SdlMixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("[audio] SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    // Float samples: the mixer sums channels without clipping, and the limiter after the mix brings
    // the sum under full scale.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        Log::warn("[audio] no audio device could be opened: %s", Mix_GetError());
        // Balances the successful init above, since no backend exists yet whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may settle on other values than those requested. The reported ones decide whether
    // the limiter can run and how effects are resampled.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(CHANNELS);
    Log::print("[audio] SDL_mixer on \"%s\": %d Hz, %d channels, %s samples", SDL_GetCurrentAudioDriver(),
               frequency, channels, format == AUDIO_F32SYS ? "float" : "16-bit");
    // The constructor is private, so std::make_unique could not call it.
    auto backend = std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(frequency, format, channels));
    backend->installLimiter();
    return backend;
}

SdlMixerAudio::SdlMixerAudio(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

void SdlMixerAudio::installLimiter() {
    if (format_ != AUDIO_F32SYS) {
        Log::warn("[audio] the device did not take float samples: the mix is not limited");
        return;
    }
    limiter_ = std::make_unique<PeakLimiter>(frequency_, channels_);
    // The callback holds a bare pointer to the limiter, so limiter_ must stay alive until the
    // destructor unregisters it. Bytes become frames by dividing by sample size and channel count:
    // 8192 bytes of stereo float are 1024 frames.
    Mix_SetPostMix(
        [](void* limiter, Uint8* stream, int bytes) {
            auto* samples = reinterpret_cast<float*>(stream);
            auto* self = static_cast<PeakLimiter*>(limiter);
            self->process(samples, static_cast<size_t>(bytes) / sizeof(float) / self->channels());
        },
        limiter_.get());
}

// The order matters: the callback is removed while the limiter still exists, and playback halts
// before the sounds it reads are freed. The sample vectors and music bytes are members, so they
// outlive the chunks and tracks pointing into them.
SdlMixerAudio::~SdlMixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_) Mix_FreeChunk(entry.second.chunk);
    for (auto& entry : music_) Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudio::resolve(const std::string& file) {
    std::string path = Resources::fullPathFor(file);
    // The path is tested first, so only names that were not found enter missing_; insert reports
    // whether the name is new.
    if (path.empty() && missing_.insert(file).second)
        Log::warn("[audio] sound file not found: %s", file.c_str());
    return path;
}

int SdlMixerAudio::pitchSteps(float pitch) {
    // 1.23 / 0.05 is 24.6 and gives 25 steps. The minimum of one keeps a zero or negative pitch
    // from becoming a zero or negative divisor in resampled.
    return std::max(1, static_cast<int>(std::lround(pitch / PITCH_STEP)));
}

size_t SdlMixerAudio::cachedEffectBytes(const std::string& file, float pitch) const {
    auto it = effects_.find({Resources::fullPathFor(file), pitchSteps(pitch)});
    return it == effects_.end() ? 0 : it->second.chunk->alen;
}

Mix_Music* SdlMixerAudio::loadMusic(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    // Music streams from its bytes while it plays, so they are kept until the track is freed.
    std::string bytes, problem;
    if (!RegularFile::read(path, bytes, problem)) {
        Log::warn("[audio] cannot load music %s: %s", path.c_str(), problem.c_str());
        return nullptr;
    }
    // The final 1 makes the mixer close the SDL_RWops wrapper itself, also on failure; the wrapper
    // does not own the bytes.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!music) {
        Log::warn("[audio] cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[path] = music;
    musicBytes_[path] = std::move(bytes);
    return music;
}

Mix_Chunk* SdlMixerAudio::loadEffect(const std::string& file, float pitch) {
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    int steps = pitchSteps(pitch);
    if (auto it = effects_.find({path, steps}); it != effects_.end()) return it->second.chunk;

    // Every pitch starts from the decoded original, which is cached under UNITY_STEPS. A first
    // request at pitch 1.2 therefore adds two entries, 20 and 24 steps, and a later one at 1.21
    // finds the second.
    Mix_Chunk* base = nullptr;
    if (auto it = effects_.find({path, UNITY_STEPS}); it != effects_.end()) {
        base = it->second.chunk;
    } else {
        std::string bytes, problem;
        if (!RegularFile::read(path, bytes, problem)) {
            Log::warn("[audio] cannot load effect %s: %s", path.c_str(), problem.c_str());
            return nullptr;
        }
        // The whole effect is decoded here, so unlike music its file bytes may go when this block
        // ends.
        base = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!base) {
            Log::warn("[audio] cannot load effect %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        effects_[{path, UNITY_STEPS}].chunk = base;
    }
    if (steps == UNITY_STEPS) return base;
    Effect pitched;
    // When resampling fails the effect plays at normal pitch; nothing is cached for this pitch, so
    // the next request tries again.
    if (!resample(base, steps, pitched)) return base;
    // Moving the vector keeps its heap buffer, so the chunk's pointer into the samples stays
    // valid.
    return (effects_[{path, steps}] = std::move(pitched)).chunk;
}

namespace {

/// Reads `in` (`frames` frames of `channels` samples) `pitch` frames per output frame, blending
/// neighbouring frames linearly: the sound gets shorter and every frequency rises by the pitch.
template <class Sample>
std::vector<Sample> resampled(const Sample* in, size_t frames, size_t channels, double pitch) {
    // 1000 frames at pitch 1.25 become 800; a very short sound keeps at least one frame.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
    std::vector<Sample> out(outFrames * channels);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * pitch;
        // Both indexes stop at the last frame, so the tail blends that frame with itself instead
        // of reading past the input. The caller ensures frames is not zero, as frames - 1 would
        // wrap.
        size_t j = std::min(static_cast<size_t>(position), frames - 1);
        size_t k = std::min(j + 1, frames - 1);
        double t = position - static_cast<double>(j);
        for (size_t c = 0; c < channels; ++c) {
            double v = in[j * channels + c] * (1.0 - t) + in[k * channels + c] * t;
            if constexpr (std::is_integral_v<Sample>)
                out[i * channels + c] = static_cast<Sample>(std::lround(v));
            else
                out[i * channels + c] = static_cast<Sample>(v);
        }
    }
    return out;
}

} // namespace

Mix_Chunk* SdlMixerAudio::resample(Mix_Chunk* chunk, int pitchSteps, Effect& into) const {
    // The mixer decodes every effect to the device format: float, or 16-bit where float was refused.
    const size_t sampleBytes = format_ == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
    // A null result makes loadEffect fall back to the unpitched chunk.
    if ((format_ != AUDIO_F32SYS && format_ != AUDIO_S16SYS) || channels_ <= 0) return nullptr;
    const size_t channels = static_cast<size_t>(channels_);
    const size_t frames = chunk->alen / (sampleBytes * channels);
    if (frames == 0) return nullptr;
    const double pitch = static_cast<double>(pitchSteps) / UNITY_STEPS;
    if (format_ == AUDIO_F32SYS) {
        std::vector<float> out =
            resampled(reinterpret_cast<const float*>(chunk->abuf), frames, channels, pitch);
        into.samples.resize(out.size() * sizeof(float));
        std::memcpy(into.samples.data(), out.data(), into.samples.size());
    } else {
        std::vector<int16_t> out =
            resampled(reinterpret_cast<const int16_t*>(chunk->abuf), frames, channels, pitch);
        into.samples.resize(out.size() * sizeof(int16_t));
        std::memcpy(into.samples.data(), out.data(), into.samples.size());
    }
    // The mixer does not copy these samples, so the buffer in `into` must live as long as the
    // chunk.
    into.chunk = Mix_QuickLoad_RAW(into.samples.data(), static_cast<Uint32>(into.samples.size()));
    return into.chunk;
}

void SdlMixerAudio::preloadMusic(const std::string& file) {
    loadMusic(file);
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
    // Only the original is prepared; a first play at another pitch still resamples, but reads no
    // file.
    loadEffect(file, 1.0f);
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
    Mix_Music* music = loadMusic(file);
    if (!music) return;
    // For music, -1 repeats without end and 1 plays once, whereas Mix_PlayChannel counts extra
    // repeats and takes 0 for once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::warn("[audio] cannot play music %s: %s", file.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = music;
}

void SdlMixerAudio::stopMusic(bool release) {
    Mix_HaltMusic();
    // Without release the track stays current, so a later call with release can still free it.
    if (!release || !currentMusic_) return;
    for (auto it = music_.begin(); it != music_.end(); ++it) {
        if (it->second != currentMusic_) continue;
        // The track goes before the bytes it streams from, and the music_ entry goes last because
        // its key is needed to find those bytes.
        Mix_FreeMusic(it->second);
        musicBytes_.erase(it->first);
        music_.erase(it);
        break;
    }
    currentMusic_ = nullptr;
}

void SdlMixerAudio::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudio::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudio::isMusicPlaying() const {
    // Paused music still counts as playing for Mix_PlayingMusic, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* chunk = loadEffect(file, pitch);
    if (!chunk) return 0;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return 0; // every channel busy: the effect is dropped
    // Volume and panning go on the idle channel before it starts, so no sample plays unpanned.
    Mix_Volume(channel, mixerVolume(gain * effectsVolume_ * masterEffects_));
    auto [left, right] = panGains(pan);
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    unsigned id = nextEffectId_++;
    // Zero means "not played", so the counter skips it when it wraps.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    return id;
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_ * masterMusic_));
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    // Merely stored: playEffect reads it for the next effect, and those already sounding keep
    // their volume.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlMixerAudio::setMasterVolumes(float effects, float music) {
    masterEffects_ = std::clamp(effects, 0.0f, 1.0f);
    masterMusic_ = std::clamp(music, 0.0f, 1.0f);
    // Music volume is the product of both settings, so the setters may be called in either order:
    // 0.5 and 0.5 give 32 of 128.
    Mix_VolumeMusic(mixerVolume(musicVolume_ * masterMusic_));
}

} // namespace engine
