/*
 * Holds the one backend that the whole process plays through and makes new ones from a table of
 * names. A backend made by createBackend() is heard only once it is handed to setBackend(). An
 * unknown name or a failed start yields a silent backend, so callers need no null check.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/null/NullAudio.h"
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend> openNull() {
    return std::make_unique<NullAudio>(false); // nobody reads its calls
}

/// The backends by name; a backend's opener returns null when it cannot run here.
struct BackendEntry {
    const char* name;
    std::unique_ptr<AudioBackend> (*open)();
};
constexpr BackendEntry BACKENDS[] = {
    {"null", openNull},
    {"sdl_mixer", SdlMixerAudio::open},
};

std::unique_ptr<AudioBackend>& installed() {
    // Built on first use, so get() works before a host has installed a backend.
    static std::unique_ptr<AudioBackend> backend = openNull();
    return backend;
}

} // namespace

AudioBackend& Audio::get() {
    return *installed();
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument puts the silent backend back, which keeps the dereference in get() valid.
    // The previous backend is destroyed here, so references obtained from get() earlier dangle.
    installed() = backend ? std::move(backend) : openNull();
}

std::unique_ptr<AudioBackend> Audio::createBackend(const std::string& name) {
    for (const BackendEntry& entry : BACKENDS) {
        if (name != entry.name) continue;
        if (std::unique_ptr<AudioBackend> backend = entry.open()) return backend;
        Log::warn("[audio] backend \"%s\" could not start; using the null backend (no sound)", entry.name);
        return openNull();
    }
    Log::warn("[audio] unknown backend \"%s\"; using the null backend (no sound)", name.c_str());
    return openNull();
}

} // namespace engine
