/*
 * Does its whole work in update(), whatever progress is passed in. The factories store their
 * arguments, and clone() hands the same arguments to create() again. Where the work may release
 * the target or the action itself, update() holds a Ptr to it until the work is done.
 */
#include "engine/core/ActionInstant.h"

#include "engine/core/Node.h"

namespace engine {

Ptr<Show> Show::create() {
    return makeRef<Show>();
}

void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}

Ptr<Action> Show::clone() const {
    return create();
}

Ptr<FiniteTimeAction> Show::reverse() const {
    // Hides the target whatever its visibility was before the show.
    return Hide::create();
}

Ptr<Hide> Hide::create() {
    return makeRef<Hide>();
}

void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}

Ptr<Action> Hide::clone() const {
    return create();
}

Ptr<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}

Ptr<Place> Place::create(const Vec2& position) {
    Ptr<Place> action = makeRef<Place>();
    action->position_ = position;
    return action;
}

void Place::update(float t) {
    (void)t;
    if (target_) target_->setPosition(position_);
}

Ptr<Action> Place::clone() const {
    return create(position_);
}

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    Ptr<RemoveSelf> action = makeRef<RemoveSelf>();
    action->cleanup_ = cleanup;
    return action;
}

// The node may lose its last owner here; keep it alive until the call is over.
void RemoveSelf::update(float t) {
    (void)t;
    Ptr<Node> keep(target_);
    if (keep) keep->removeFromParentAndCleanup(cleanup_);
}

Ptr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

Ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    Ptr<CallFunc> action = makeRef<CallFunc>();
    action->function_ = std::move(function);
    return action;
}

// The call may remove the target or stop this action; both stay alive until it returns.
void CallFunc::update(float t) {
    (void)t;
    Ptr<Node> keepTarget(target_);
    // function_ is a member, so losing the action during the call would destroy the function while
    // it runs.
    Ptr<Action> keepSelf(this);
    // An empty std::function would throw when called, so it counts as nothing to do.
    if (function_) function_();
}

Ptr<Action> CallFunc::clone() const {
    // Copies the std::function: values it captured are copied, but captured pointers and
    // references lead to the same objects.
    return create(function_);
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    Ptr<CallFuncN> action = makeRef<CallFuncN>();
    action->function_ = std::move(function);
    return action;
}

void CallFuncN::update(float t) {
    (void)t;
    Ptr<Node> keepTarget(target_);
    Ptr<Action> keepSelf(this);
    // Runs even without a target; the function then gets null.
    if (function_) function_(keepTarget.get());
}

Ptr<Action> CallFuncN::clone() const {
    return create(function_);
}

} // namespace engine
