/*
 * Starts a screen capture whose file number is the stored share count.
 */
#include "platform/ShareScreenshot.h"

#include "engine/core/Director.h"
#include "progress/BadgeManager.h"

#include <utility>

std::string ShareScreenshot::nextFileName() {
    return "screen" + std::to_string(BadgeManager::getInstance().getSnsCount()) + ".png";
}

void ShareScreenshot::capture(std::function<void(bool, const std::string&)> done) {
    // Read before addSnsCount() raises the count: at 4 this gives screen4.png, the next share
    // screen5.png.
    std::string file = nextFileName();
    engine::Director::getInstance().captureScreen(std::move(done), file);
    BadgeManager::getInstance().addSnsCount();
}
