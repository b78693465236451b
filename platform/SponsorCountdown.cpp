/*
 * Runs a full-screen countdown and reports the video as watched once the time is up. play() builds
 * the overlay through create() and adds it to the running scene; onEnter() then asks for update()
 * on each frame, which sums the elapsed time, refreshes the number and finally posts the reward
 * and closes. Both the number shown and the moment of the end are derived from that one sum.
 */
#include "platform/SponsorCountdown.h"

#include "common/LogColor.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/OverlayText.h"
#include "platform/PlatformBridge.h"
#include "progress/TextManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kDesignHeight = 1156.0f;
constexpr uint8_t kBackdropAlpha = 255;
constexpr Color3B kTitleColor{0, 255, 255};
constexpr Color3B kCountColor{255, 255, 255};
constexpr Color3B kNetworkColor{120, 130, 140};
/// Frame steps add up to a hair under the whole seconds; this much is forgiven.
constexpr double kTimeSlack = 1e-4;

} // namespace

Ptr<SponsorCountdown> SponsorCountdown::create(const std::string& network) {
    Ptr<SponsorCountdown> countdown(new SponsorCountdown());
    countdown->init();
    countdown->build(network);
    return countdown;
}

SponsorCountdown* SponsorCountdown::play(const std::string& network) {
    Scene* scene = Director::getInstance().getRunningScene();
    // The tag lookup is what prevents two countdowns at once, each of which would post its own
    // reward; it works only while play() adds the overlay under this same tag.
    if (!scene || scene->getChildByTag(kTag)) return nullptr;
    Ptr<SponsorCountdown> countdown = create(network);
    countdown->addToRunningScene(kTag);
    return countdown.get();
}

void SponsorCountdown::build(const std::string& network) {
    Size visible = Director::getInstance().getVisibleSize();
    float scale = visible.height / kDesignHeight;
    addBackdrop(kBackdropAlpha);
    if (Ptr<Label> title =
            Label::createWithTTF(OverlayText::get(OVERLAY_SPONSOR), OverlayText::font(), 44.0f * scale)) {
        title->setColor(kTitleColor);
        title->setPosition(0.5f * visible.width, 0.62f * visible.height);
        addChild(title, 1);
    }
    const std::string digits = TextManager::getInstance().getEnglishFont();
    countLabel = Label::createWithTTF(std::to_string(kSeconds), digits, 140.0f * scale);
    if (countLabel) {
        countLabel->setColor(kCountColor);
        countLabel->setPosition(0.5f * visible.width, 0.48f * visible.height);
        addChild(countLabel, 1);
    }
    if (Ptr<Label> source = Label::createWithTTF(network, digits, 24.0f * scale)) {
        source->setColor(kNetworkColor);
        source->setPosition(0.5f * visible.width, 0.36f * visible.height);
        addChild(source, 1);
    }
}

void SponsorCountdown::onEnter() {
    ModalOverlay::onEnter();
    scheduleUpdate();
}

int SponsorCountdown::secondsLeft() const {
    // Rounds up, so a second stays on screen until it has passed: elapsed 0 shows 5 and elapsed
    // 1.2 shows 4. The clamp keeps 0 from being shown once the time has run out.
    double left = std::ceil(kSeconds - elapsed - kTimeSlack);
    return std::clamp(static_cast<int>(left), 1, kSeconds);
}

void SponsorCountdown::update(float dt) {
    if (finished) return;
    elapsed += dt;
    // The slack ends the countdown on the expected frame: a sum of 4.99995 counts as 5 seconds.
    if (elapsed + kTimeSlack < kSeconds) {
        if (countLabel) countLabel->setString(std::to_string(secondsLeft()));
        return;
    }
    // Set before posting and closing, so an update() that still arrives returns at the top and the
    // reward is posted once.
    finished = true;
    LogColor::green("[INFO] sponsor message watched to the end");
    PlatformBridge::postAdWatched();
    close();
}
