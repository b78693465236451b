#include "platform/PlatformBridge.h"

#include "common/GameEvents.h"
#include "platform/DesktopPlatformBridge.h"

#include <deque>
#include <mutex>

namespace {

// Messages posted by host threads, waiting for the main loop.
struct MessageQueue {
    std::mutex mutex;
    std::deque<std::string> names;
};

MessageQueue& queue() {
    static MessageQueue instance;
    return instance;
}

std::unique_ptr<PlatformBridge>& current() {
    static std::unique_ptr<PlatformBridge> bridge;
    return bridge;
}

} // namespace

PlatformBridge& PlatformBridge::getInstance() {
    std::unique_ptr<PlatformBridge>& bridge = current();
    if (!bridge) bridge = std::make_unique<DesktopPlatformBridge>();
    return *bridge;
}

void PlatformBridge::setInstance(std::unique_ptr<PlatformBridge> bridge) {
    current() = std::move(bridge);
}

void PlatformBridge::showUnityAd() {
    sendEvent("Video Ad", "Unity", "", 0);
    playUnityAd();
}

void PlatformBridge::postAdWatched() {
    MessageQueue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.names.emplace_back(game_events::kAdWatched);
}

void PlatformBridge::drainMainThreadMessages(
    const std::function<void(const std::string& eventName)>& deliver) {
    std::deque<std::string> pending;
    {
        MessageQueue& q = queue();
        std::lock_guard<std::mutex> lock(q.mutex);
        pending.swap(q.names);
    }
    // Delivered outside the lock so a handler may post again (it then arrives at the next drain).
    for (const std::string& name : pending) deliver(name);
}
