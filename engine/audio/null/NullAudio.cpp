/*
 * Tracks just enough music state to answer isMusicPlaying() and currentMusic() without making a
 * sound. Playback calls reach record() before they change that state, so a releasing stop still
 * logs the track it stopped.
 */
#include "engine/audio/null/NullAudio.h"

#include <utility>

namespace engine {

void NullAudio::preloadMusic(const std::string& file) {
    record({"preloadMusic", file});
}

void NullAudio::preloadEffect(const std::string& file) {
    record({"preloadEffect", file});
}

void NullAudio::playMusic(const std::string& file, bool loop) {
    record({"playMusic", file, loop});
    music_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void NullAudio::stopMusic(bool release) {
    record({"stopMusic", music_, release});
    musicPlaying_ = false;
    musicPaused_ = false;
    if (release) music_.clear();
}

void NullAudio::pauseMusic() {
    record({"pauseMusic", music_});
    if (musicPlaying_) musicPaused_ = true;
}

void NullAudio::resumeMusic() {
    record({"resumeMusic", music_});
    musicPaused_ = false;
}

unsigned NullAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    record({"playEffect", file, loop, pitch, pan, gain});
    // Ids advance even when nothing is recorded, so callers never take the silent effect for one
    // that was dropped.
    return nextId_++;
}

void NullAudio::stopAllEffects() {
    record({"stopAllEffects", ""});
}

void NullAudio::record(Call call) {
    if (recording_) calls_.push_back(std::move(call));
}

size_t NullAudio::count(const std::string& op, const std::string& file) const {
    size_t n = 0;
    // After playEffect was recorded twice for a.wav and once for b.wav, the count is 3 without a
    // file and 2 for a.wav.
    for (const Call& call : calls_)
        if (call.op == op && (file.empty() || call.file == file)) ++n;
    return n;
}

} // namespace engine
