/*
 * Combines actions into larger ones that run in order, side by side, a set number of times or
 * without end. Each composite receives its elapsed seconds in updateTime, works out which parts
 * are due, and gives them local time. A part is started before its first update and stopped after
 * its last, and a part that ends gets its full duration first, so a long frame skips no end state.
 * A null target_ is the sign that the composite was stopped.
 */
#include "engine/core/ActionComposite.h"

#include "engine/core/ActionInterval.h"

#include <algorithm>
#include <limits>

namespace engine {

// Every part is driven with its exact time (double) from the composite's own elapsed time, never by
// summing rounded progress values. After each call into a part the composite checks whether it was
// stopped meanwhile (a call-back may stop its own action or remove its node) and then returns at once.

namespace {

// The temporary Ptr from clone() lives until the returned Ptr has taken its own hold, so the copy
// is not freed in between. The cast relies on clone() returning the same type as its source.
template <class T> Ptr<T> cloneOf(const T* action) {
    return Ptr<T>(static_cast<T*>(action->clone().get()));
}

std::vector<Ptr<FiniteTimeAction>> withoutNulls(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    std::vector<Ptr<FiniteTimeAction>> out;
    for (const Ptr<FiniteTimeAction>& a : actions) {
        if (a) out.push_back(a);
    }
    return out;
}

std::vector<Ptr<FiniteTimeAction>> clonesOf(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    std::vector<Ptr<FiniteTimeAction>> out;
    for (const Ptr<FiniteTimeAction>& a : actions) out.push_back(cloneOf(a.get()));
    return out;
}

} // namespace

// --- Sequence ---------------------------------------------------------------------------------

Ptr<Sequence> Sequence::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return create(std::vector<Ptr<FiniteTimeAction>>(actions));
}

// Keeps the given parts themselves, not copies, and records where each one ends. Durations 1, 0
// and 2 give ends 1, 1 and 3. With no parts the duration is 0.
Ptr<Sequence> Sequence::create(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    Ptr<Sequence> sequence = makeRef<Sequence>();
    sequence->actions_ = withoutNulls(actions);
    double end = 0.0;
    for (const Ptr<FiniteTimeAction>& a : sequence->actions_) {
        end += a->getDuration();
        sequence->ends_.push_back(end);
    }
    sequence->initWithDuration(float(end));
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Progress is turned into seconds so both entry points share one walk. A falling t does not bring
// finished parts back.
void Sequence::update(float t) {
    updateTime(double(t) * duration_);
}

void Sequence::updateTime(double seconds) {
    // One call may pass through several parts. With ends 1, 1 and 3, a first call at 1.5 finishes
    // the first part, runs the instant one, then starts the third at 0.5.
    while (current_ < actions_.size()) {
        FiniteTimeAction* part = actions_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (seconds + TIME_EPSILON < ends_[current_]) {
            // A part may end up to TIME_EPSILON early, which would give the next one a slightly
            // negative time, hence the clamp.
            part->updateTime(std::max(seconds - begin, 0.0));
            return;
        }
        part->updateTime(part->getDuration());
        // If the part stopped this sequence, stop() has already stopped that part too; going on
        // would stop it twice and start the next one without a target.
        if (!target_) return;
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped on finishing, later ones
    // have not started. This must come before the base stop, which clears target_.
    if (target_ && currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Ptr<Action> Sequence::clone() const {
    return create(clonesOf(actions_));
}

Ptr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<Ptr<FiniteTimeAction>> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        Ptr<FiniteTimeAction> r = (*it)->reverse();
        // One part that cannot be reversed makes the whole sequence irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn ------------------------------------------------------------------------------------

Ptr<Spawn> Spawn::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
    return create(std::vector<Ptr<FiniteTimeAction>>(actions));
}

Ptr<Spawn> Spawn::create(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    Ptr<Spawn> spawn = makeRef<Spawn>();
    spawn->actions_ = withoutNulls(actions);
    float longest = 0.0f;
    for (const Ptr<FiniteTimeAction>& a : spawn->actions_) longest = std::max(longest, a->getDuration());
    spawn->initWithDuration(longest);
    // Parts count as finished until the spawn starts, so a stop before that touches none of them.
    spawn->finished_.assign(spawn->actions_.size(), true);
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const Ptr<FiniteTimeAction>& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    updateTime(double(t) * duration_);
}

void Spawn::updateTime(double seconds) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i];
        // Parts end on their own schedule. With durations 1 and 3, a call at 1.2 gives the first
        // exactly 1 and stops it, while the second gets 1.2 and runs on.
        bool ends = seconds + TIME_EPSILON >= part->getDuration();
        part->updateTime(ends ? double(part->getDuration()) : std::max(seconds, 0.0));
        if (!target_) return;
        if (ends) {
            part->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    if (target_) {
        for (size_t i = 0; i < actions_.size(); ++i) {
            if (!finished_[i]) actions_[i]->stop();
        }
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

Ptr<Action> Spawn::clone() const {
    return create(clonesOf(actions_));
}

// A shorter part ran at the start going forward, so it runs at the end going back.
Ptr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<Ptr<FiniteTimeAction>> reversed;
    for (const Ptr<FiniteTimeAction>& a : actions_) {
        Ptr<FiniteTimeAction> r = a->reverse();
        if (!r) return nullptr;
        // In a spawn of 3 seconds, a part of 1 second is reversed behind a delay of 2, so it still
        // ends together with the others.
        float lead = duration_ - a->getDuration();
        if (lead > 0.0f) r = Sequence::create({DelayTime::create(lead), r});
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat -----------------------------------------------------------------------------------

Ptr<Repeat> Repeat::create(const Ptr<FiniteTimeAction>& action, unsigned times) {
    if (!action) return nullptr;
    Ptr<Repeat> repeat = makeRef<Repeat>();
    repeat->inner_ = action;
    repeat->times_ = times;
    // Equal counts mean no round is open, so isDone() is true and stop() leaves the inner action
    // alone until a start resets the count.
    repeat->completed_ = times;
    // Zero times is handled apart because an endless action's infinite duration times 0 would be
    // NaN.
    repeat->initWithDuration(times == 0 ? 0.0f : float(double(action->getDuration()) * times));
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    updateTime(double(t) * duration_);
}

void Repeat::updateTime(double seconds) {
    double round = inner_->getDuration();
    // Round ends come from multiplication, so rounding does not build up. With rounds of 2 seconds
    // and 3 repeats, a call at 4.5 completes two rounds and gives the third 0.5. Rounds of zero
    // length all run in one call.
    while (completed_ < times_ && seconds + TIME_EPSILON >= round * (completed_ + 1)) {
        inner_->updateTime(round);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    double roundStart = completed_ == 0 ? 0.0 : round * completed_; // an endless round gives no NaN
    if (completed_ < times_) inner_->updateTime(std::max(seconds - roundStart, 0.0));
}

void Repeat::stop() {
    if (target_ && completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}

// Counts completed rounds instead of comparing elapsed time, so the action is not done before its
// last round has been finished. Stopping also makes it done.
bool Repeat::isDone() const {
    return completed_ >= times_;
}

Ptr<Action> Repeat::clone() const {
    return create(cloneOf(inner_.get()), times_);
}

Ptr<FiniteTimeAction> Repeat::reverse() const {
    Ptr<FiniteTimeAction> r = inner_->reverse();
    if (!r) return nullptr;
    return create(r, times_);
}

// --- RepeatForever ----------------------------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(const Ptr<ActionInterval>& action) {
    if (!action) return nullptr;
    Ptr<RepeatForever> repeat = makeRef<RepeatForever>();
    repeat->inner_ = action;
    // With an infinite duration the inherited isDone() stays false, and a sequence holding this
    // action never moves past it.
    repeat->initWithDuration(std::numeric_limits<float>::infinity());
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    roundStart_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    ActionInterval::step(dt);
}

void RepeatForever::updateTime(double seconds) {
    double round = inner_->getDuration();
    // A round of zero length would keep the loop below from ending.
    if (round <= TIME_EPSILON) {
        nextRound(round); // one round per frame
        return;
    }
    // Catches up on each round that has passed. With rounds of 2, a start at 4 and a call at 8.5,
    // two rounds complete, roundStart_ becomes 8 and the new round gets 0.5.
    while (seconds - roundStart_ + TIME_EPSILON >= round) {
        if (!nextRound(round)) return;
        roundStart_ += round;
    }
    inner_->updateTime(std::max(seconds - roundStart_, 0.0));
}

// Brings the round to its end state, then stops and restarts the inner action. Returns false if
// that last update stopped this action, so the caller must not touch the inner one again.
bool RepeatForever::nextRound(double round) {
    inner_->updateTime(round);
    if (!target_) return false;
    inner_->stop();
    inner_->startWithTarget(target_);
    return true;
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

Ptr<Action> RepeatForever::clone() const {
    return create(cloneOf(inner_.get()));
}

} // namespace engine
