#include "engine/host/web/LateMusic.h"

#include "engine/base/Resources.h"

#include <emscripten.h>

namespace engine {

namespace {

/// The one wrapper the page's arrivals reach (the host installs a single audio backend).
LateMusic* current = nullptr;

} // namespace

LateMusic::LateMusic(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    current = this;
}

LateMusic::~LateMusic() {
    if (current == this) current = nullptr;
}

void LateMusic::arrived(const std::string& file) {
    if (current) current->onArrived(file);
}

void LateMusic::preloadMusic(const std::string& file) {
    if (Resources::exists(file)) backend_->preloadMusic(file);
}

void LateMusic::playMusic(const std::string& file, bool loop) {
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

void LateMusic::stopMusic(bool release) {
    waiting_.clear();
    backend_->stopMusic(release);
}

void LateMusic::pauseMusic() {
    paused_ = true;
    backend_->pauseMusic();
}

void LateMusic::resumeMusic() {
    paused_ = false;
    backend_->resumeMusic();
}

void LateMusic::onArrived(const std::string& file) {
    if (file != waiting_) return;
    waiting_.clear();
    backend_->playMusic(file, waitingLoops_);
    if (paused_) backend_->pauseMusic();
}

} // namespace engine

// The page's call once a music track's file is in the pack's folder.
extern "C" EMSCRIPTEN_KEEPALIVE void quillfire_music_arrived(const char* file) {
    engine::LateMusic::arrived(file);
}
