#include "engine/host/web/LateSounds.h"

#include "engine/base/Resources.h"

#include <emscripten.h>

namespace engine {

namespace {

/// The one wrapper the page's arrivals reach (the host installs a single audio backend).
LateSounds* current = nullptr;

// Asks the page for an effect's file, which it fetches after the first frame.
// clang-format off
EM_JS(void, qf_request_late_effect, (const char* file), {
    if (Module.quillfireLateEffect) Module.quillfireLateEffect(UTF8ToString(file));
});
// clang-format on

} // namespace

LateSounds::LateSounds(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    current = this;
}

LateSounds::~LateSounds() {
    if (current == this) current = nullptr;
}

void LateSounds::arrived(const std::string& file) {
    if (current) current->onArrived(file);
}

void LateSounds::preloadMusic(const std::string& file) {
    if (Resources::exists(file)) backend_->preloadMusic(file);
}

void LateSounds::preloadEffect(const std::string& file) {
    if (Resources::exists(file)) {
        backend_->preloadEffect(file);
    } else if (lateEffects_.insert(file).second) {
        qf_request_late_effect(file.c_str());
    }
}

unsigned LateSounds::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (lateEffects_.count(file)) return 0; // not arrived yet: nothing plays, as with every channel busy
    return backend_->playEffect(file, loop, pitch, pan, gain);
}

void LateSounds::playMusic(const std::string& file, bool loop) {
    paused_ = false;
    if (!Resources::exists(file)) {
        backend_->stopMusic(false);
        waiting_ = file;
        waitingLoops_ = loop;
        return;
    }
    waiting_.clear();
    backend_->playMusic(file, loop);
}

void LateSounds::stopMusic(bool release) {
    waiting_.clear();
    backend_->stopMusic(release);
}

void LateSounds::pauseMusic() {
    paused_ = true;
    backend_->pauseMusic();
}

void LateSounds::resumeMusic() {
    paused_ = false;
    backend_->resumeMusic();
}

void LateSounds::onArrived(const std::string& file) {
    if (lateEffects_.erase(file)) {
        backend_->preloadEffect(file);
        return;
    }
    if (file != waiting_) return;
    waiting_.clear();
    backend_->playMusic(file, waitingLoops_);
    if (paused_) backend_->pauseMusic();
}

} // namespace engine

// The page's call once a sound's file (an effect or a music track) is in the pack's folder.
extern "C" EMSCRIPTEN_KEEPALIVE void quillfire_sound_arrived(const char* file) {
    engine::LateSounds::arrived(file);
}
