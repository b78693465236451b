#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::updateTime(double seconds) {
    if (duration_ <= 0.0f) {
        update(1.0f);
        return;
    }
    // Within the finishing tolerance the action is done: end at exactly 1, or a steep curve such as
    // exponential-out would stop visibly short of its end point.
    if (seconds + TIME_EPSILON >= duration_) {
        update(1.0f);
        return;
    }
    update(float(std::clamp(seconds / duration_, 0.0, 1.0)));
}

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(seconds, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    updateTime(elapsed_);
}

bool ActionInterval::isDone() const {
    return elapsed_ + TIME_EPSILON >= duration_;
}

float ActionInterval::getOvershoot() const {
    if (!isDone()) return 0.0f;
    return float(std::max(elapsed_ - duration_, 0.0));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    updateTime(0.0);
}

// Marked done before the call: the call may stop this very action.
void ActionInstant::updateTime(double seconds) {
    (void)seconds;
    done_ = true;
    update(1.0f);
}

} // namespace engine
