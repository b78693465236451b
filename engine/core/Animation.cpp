/*
 * Turns elapsed time into a sprite frame. An Animation holds the frames, delay and loop count and
 * can be shared; an Animate plays it on one sprite, keeping the sprite's earlier frame and the
 * index last shown. Progress passed to update() is converted to seconds, so that updateTime()
 * alone chooses the frame.
 */
#include "engine/core/Animation.h"

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ptr<Animation> Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops) {
    Ptr<Animation> animation(new Animation());
    for (const Ptr<SpriteFrame>& frame : frames) {
        if (frame) animation->frames_.push_back(frame);
    }
    animation->delay_ = std::max(delayPerUnit, 0.0f);
    animation->loops_ = loops;
    return animation;
}

Ptr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                               unsigned loops) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<Ptr<SpriteFrame>> frames;
    for (const std::string& name : names) {
        // Skipped names close up the list, so the animation gets shorter rather than showing a
        // gap.
        if (cache.hasFrame(name)) {
            frames.emplace_back(cache.getSpriteFrameByName(name));
        } else {
            Log::warn("animation: no sprite frame named %s, skipped", name.c_str());
        }
    }
    return create(frames, delayPerUnit, loops);
}

Ptr<Animate> Animate::create(const Ptr<Animation>& animation) {
    if (!animation) return nullptr;
    Ptr<Animate> animate = makeRef<Animate>();
    animate->animation_ = animation;
    // The length is worked out here, once, so frames and loops should be set on the animation
    // before this call.
    animate->initWithDuration(animation->getDuration() * float(animation->getLoops()));
    return animate;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = Ptr<SpriteFrame>(sprite ? sprite->getSpriteFrame() : nullptr);
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    lastFrame_ = -1;
}

void Animate::update(float t) {
    updateTime(double(t) * duration_);
}

void Animate::updateTime(double seconds) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const std::vector<Ptr<SpriteFrame>>& frames = animation_->getFrames();
    size_t units = frames.size() * animation_->getLoops();
    if (!sprite || units == 0) return;
    double delay = animation_->getDelayPerUnit();
    size_t unit = units - 1;
    // With 4 frames, a delay of 0.1 s and 2 loops, 0.5 s gives unit 5 and so frame 1. The epsilon
    // counts a time rounded just below a boundary as having reached it. At the end, or with a zero
    // delay, the last unit stands.
    if (delay > 0.0 && seconds + TIME_EPSILON < duration_) {
        unit = std::min(unit, size_t(std::floor((std::max(seconds, 0.0) + TIME_EPSILON) / delay)));
    }
    int index = int(unit % frames.size());
    if (index == lastFrame_) return;
    lastFrame_ = index;
    sprite->setSpriteFrame(frames[size_t(index)]);
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    // The manager calls stop() both on completion and on removal, so the frame is restored in
    // either case.
    if (sprite && originalFrame_ && animation_->getRestoreOriginalFrame())
        sprite->setSpriteFrame(originalFrame_);
    originalFrame_.reset();
    ActionInterval::stop();
}

Ptr<Action> Animate::clone() const {
    // The copy shares the Animation but starts with no saved frame or index.
    return create(animation_);
}

} // namespace engine
