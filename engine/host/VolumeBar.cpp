/*
 * Builds a small panel with two bars in the Director's overlay and removes it when its time runs
 * out. root_ doubles as the shown flag: show sets it, addBar needs it, and hide clears it.
 */
#include "engine/host/VolumeBar.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

namespace {

constexpr Color4B kBack{0, 0, 0, 190};
constexpr Color4B kTrack{70, 70, 80, 255};
constexpr Color4B kEffects{255, 170, 40, 255};
constexpr Color4B kMusic{70, 160, 255, 255};
/// Sizes relative to the visible width.
constexpr float kWidth = 0.5f;
constexpr float kBarHeight = 0.025f;
constexpr float kGap = 0.02f;

} // namespace

VolumeBar::~VolumeBar() {
    hide();
}

void VolumeBar::show(int effectsPercent, int musicPercent) {
    // Removing the old panel first means repeated changes replace it instead of stacking, and the
    // countdown restarts.
    hide();
    effectsFill_ = std::clamp(effectsPercent, 0, 100) / 100.0f;
    musicFill_ = std::clamp(musicPercent, 0, 100) / 100.0f;
    Size visible = Director::getInstance().getVisibleSize();
    float w = visible.width;
    // At a visible width of 1000 the panel is 540x110 at x = 230, which puts the 500 wide tracks
    // at x = 250, centred.
    root_ = ColorRect::create(kBack, (kWidth + 2 * kGap) * w, (2 * kBarHeight + 3 * kGap) * w);
    root_->setPosition(0.5f * (1.0f - kWidth) * w - kGap * w, 0.8f * visible.height);
    // At that width the effects bar sits at y = 65 and the music bar at y = 20, inside the panel.
    addBar((2 * kGap + kBarHeight) * w, effectsFill_, kEffects);
    addBar(kGap * w, musicFill_, kMusic);
    Director::getInstance().getOverlay().addChild(root_, 200);
    left_ = SHOW_SECONDS;
}

void VolumeBar::addBar(float y, float fill, const Color4B& colour) {
    float w = Director::getInstance().getVisibleSize().width;
    Ptr<ColorRect> track = ColorRect::create(kTrack, kWidth * w, kBarHeight * w);
    track->setPosition(kGap * w, y);
    // An empty bar gets no fill node, just its track.
    if (fill > 0.0f) track->addChild(ColorRect::create(colour, fill * kWidth * w, kBarHeight * w));
    root_->addChild(track);
}

void VolumeBar::update(float seconds) {
    if (!root_) return;
    left_ -= seconds;
    if (left_ <= 0.0f) hide();
}

void VolumeBar::hide() {
    if (root_) root_->removeFromParent();
    root_ = nullptr;
}

} // namespace engine
