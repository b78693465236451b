#include "engine/audio/null/NullAudio.h"

namespace engine {

void NullAudio::preloadMusic(const std::string& file) {
    calls_.push_back({"preloadMusic", file});
}

void NullAudio::preloadEffect(const std::string& file) {
    calls_.push_back({"preloadEffect", file});
}

void NullAudio::playMusic(const std::string& file, bool loop) {
    calls_.push_back({"playMusic", file, loop});
    music_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void NullAudio::stopMusic(bool release) {
    calls_.push_back({"stopMusic", music_, release});
    musicPlaying_ = false;
    musicPaused_ = false;
    if (release) music_.clear();
}

void NullAudio::pauseMusic() {
    calls_.push_back({"pauseMusic", music_});
    if (musicPlaying_) musicPaused_ = true;
}

void NullAudio::resumeMusic() {
    calls_.push_back({"resumeMusic", music_});
    musicPaused_ = false;
}

unsigned NullAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    calls_.push_back({"playEffect", file, loop, pitch, pan, gain});
    return nextId_++;
}

void NullAudio::stopAllEffects() {
    calls_.push_back({"stopAllEffects", ""});
}

size_t NullAudio::count(const std::string& op, const std::string& file) const {
    size_t n = 0;
    for (const Call& call : calls_)
        if (call.op == op && (file.empty() || call.file == file)) ++n;
    return n;
}

} // namespace engine
