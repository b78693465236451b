/*
 * Animates a node's x scale from the value it has when the action starts to that value times the
 * factor.
 */
#include "combat/WidthScaleBy.h"

#include "engine/core/Node.h"

using namespace engine;

Ptr<WidthScaleBy> WidthScaleBy::create(float duration, float factor) {
    Ptr<WidthScaleBy> action(new WidthScaleBy());
    action->initWithDuration(duration);
    action->factor = factor;
    return action;
}

void WidthScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScale = target->getScaleX();
}

void WidthScaleBy::update(float t) {
    // Linear in t: start 2 and factor 0.5 give 1.5 at t = 0.5.
    if (target_ != nullptr) target_->setScaleX(startScale + (startScale * factor - startScale) * t);
}

Ptr<Action> WidthScaleBy::clone() const {
    return create(getDuration(), factor);
}
