/*
 * Runs per-frame node updates and keyed interval timers from one call per frame. Requests made
 * between ticks change per-target records and two entry lists; a tick merges the waiting updates
 * into the sorted list, runs the updates, then the timers, then erases removed timers. While
 * callbacks run, removal only marks entries, so the loops can keep walking by index. The records
 * tie the lists together through their sequence numbers, timer counts and pause and dead flags.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// Each target with entries (or a pause) has a record. Entries point at their record, so pausing or
// dropping a target is one lookup however many entries it has; entries of a dropped record are
// skipped and swept out after the tick.
struct Scheduler::Impl {
    // Entries share ownership of this record, so its flags stay readable after the map has let it
    // go. The timer count covers timers not yet marked removed and must match them, because a
    // record counts as idle only at zero.
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;
        uint64_t updateSeq = 0; ///< the live per-frame entry's sequence number, 0 = none
        int updatePriority = 0;
        size_t timers = 0;
    };
    using TargetPtr = std::shared_ptr<Target>;

    struct Update {
        TargetPtr target;
        int priority = 0;
        uint64_t seq = 0;
        // Rescheduling gives the record a new number, so an older entry no longer matches. If an
        // entry has number 5 and a priority change makes the record's number 9, entry 5 is stale
        // and entry 9 runs.
        bool live() const { return !target->dead && target->updateSeq == seq; }
        bool operator<(const Update& o) const {
            return priority != o.priority ? priority < o.priority : seq < o.seq;
        }
    };

    struct Timer {
        TargetPtr target;
        std::string key;
        std::function<void(float)> callback;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        unsigned repeatsLeft = 0;
        bool forever = false;
        bool delayPending = false;
        bool removed = false;
    };

    std::unordered_map<const Node*, TargetPtr> targets;
    std::vector<Update> updates; ///< sorted by priority, then scheduling order
    std::vector<Update> pendingUpdates;
    std::vector<Update> mergeScratch;
    std::vector<std::unique_ptr<Timer>> timers; ///< in scheduling order; Timer objects never move
    uint64_t nextSeq = 1;
    // Counts above zero only tell the next merge or sweep that there is something to erase; stale
    // entries may be in either update list.
    size_t staleUpdates = 0;
    size_t removedTimers = 0;
    bool ticking = false;

    Target* find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? nullptr : it->second.get();
    }

    const TargetPtr& obtain(Node* node) {
        TargetPtr& slot = targets[node];
        if (!slot) {
            slot = std::make_shared<Target>();
            slot->node = node;
        }
        return slot;
    }

    // Once the map entry is gone, only entries or a caller's own pointer keep the record alive, so
    // don't touch the target after this unless one of them holds it.
    void drop(Target& target) {
        target.dead = true;
        targets.erase(target.node);
    }

    // A paused record stays even without entries, so that the pause also covers whatever is
    // scheduled later.
    void dropIfIdle(Target& target) {
        if (!target.dead && !target.paused && target.updateSeq == 0 && target.timers == 0) drop(target);
    }

    Timer* findTimer(const Node* node, const std::string& key) const {
        for (const auto& timer : timers) {
            if (!timer->removed && timer->target->node == node && !timer->target->dead && timer->key == key)
                return timer.get();
        }
        return nullptr;
    }

    // Outside a tick the sweep may destroy the timer, so the reference must not be used after this
    // returns. The count drops before the idle check, which would otherwise still see this timer.
    void removeTimer(Timer& timer) {
        if (timer.removed) return;
        timer.removed = true;
        ++removedTimers;
        --timer.target->timers;
        dropIfIdle(*timer.target);
        sweepTimersIfWorthIt();
    }

    // Outside a tick, removals are swept in batches so that cleaning up many nodes stays linear.
    void sweepTimersIfWorthIt() {
        // With 100 timers the sweep starts at the 65th removal; with 200 it waits for the 101st.
        if (!ticking && removedTimers > 64 && removedTimers * 2 > timers.size()) sweepTimers();
    }

    void sweepTimers() {
        if (removedTimers == 0) return;
        std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
        removedTimers = 0;
    }

    void mergePendingUpdates() {
        if (staleUpdates > 0) {
            // Erasing keeps the order of the rest, so the list is still sorted for the merge
            // below.
            std::erase_if(updates, [](const Update& u) { return !u.live(); });
            staleUpdates = 0;
        }
        if (pendingUpdates.empty()) return;
        std::erase_if(pendingUpdates, [](const Update& u) { return !u.live(); });
        std::sort(pendingUpdates.begin(), pendingUpdates.end());
        mergeScratch.clear();
        std::merge(updates.begin(), updates.end(), pendingUpdates.begin(), pendingUpdates.end(),
                   std::back_inserter(mergeScratch));
        updates.swap(mergeScratch);
        mergeScratch.clear();
        pendingUpdates.clear();
    }

    void runUpdates(float dt) {
        // Scheduling during a tick appends to the pending list, not this one, so the size and the
        // entry reference hold while callbacks run.
        for (size_t i = 0, n = updates.size(); i < n; ++i) {
            const Update& entry = updates[i];
            if (!entry.live() || entry.target->paused) continue;
            Ptr<Node> hold(entry.target->node);
            hold->update(dt);
        }
    }

    // Advances one timer; returns the dt to hand to its callback, or a negative value when it does
    // not fire this frame.
    static float advance(Timer& timer, float dt) {
        // Time left over counts towards the next call: with interval 0.5, elapsed 0.4 and dt 0.3,
        // the sum 0.7 fires with 0.5 and leaves 0.2. A long frame still fires once, and the
        // surplus is used up in later frames.
        timer.elapsed += dt;
        if (timer.delayPending) {
            if (timer.elapsed < timer.delay) return -1.0f;
            timer.delayPending = false;
            // The overshoot goes into the first interval: a delay of 1.0 reached at 1.2 leaves
            // 0.2. An every-frame timer starts from zero instead, so its next call gets just that
            // frame's dt.
            timer.elapsed = timer.interval > 0.0f ? timer.elapsed - timer.delay : 0.0f;
            return timer.delay;
        }
        if (timer.interval <= 0.0f) {
            float fired = timer.elapsed;
            timer.elapsed = 0.0f;
            return fired;
        }
        if (timer.elapsed < timer.interval) return -1.0f;
        timer.elapsed -= timer.interval;
        return timer.interval;
    }

    void runTimers(float dt) {
        // A callback may grow the vector, so the size is fixed up front and the timer is reached
        // through its own heap pointer, which reallocation does not move.
        for (size_t i = 0, n = timers.size(); i < n; ++i) {
            Timer* timer = timers[i].get();
            if (timer->removed || timer->target->paused) continue;
            float fired = advance(*timer, dt);
            if (fired < 0.0f) continue;
            TargetPtr record = timer->target;
            Ptr<Node> hold(record->node);
            timer->callback(fired);
            // The callback may have unscheduled or replaced this very timer; the object still
            // exists because sweeping waits for the end of the tick.
            if (timer->removed || timer->forever) continue;
            // The count is tested before it is lowered, so a repeat of 2 gives three calls: 2
            // becomes 1, 1 becomes 0, and the third call removes the timer.
            if (timer->repeatsLeft == 0) {
                removeTimer(*timer);
            } else {
                --timer->repeatsLeft;
            }
        }
    }
};

std::shared_ptr<Scheduler::Impl> Scheduler::makeImpl() {
    return std::make_shared<Impl>();
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) return;
    Impl& m = *impl_;
    const Impl::TargetPtr& record = m.obtain(target);
    if (record->updateSeq != 0) {
        if (record->updatePriority == priority) return;
        // The entry with the old priority stays in its list, no longer live, until the next merge
        // erases it.
        ++m.staleUpdates;
    }
    record->updatePriority = priority;
    record->updateSeq = m.nextSeq++;
    m.pendingUpdates.push_back({record, priority, record->updateSeq});
}

void Scheduler::unscheduleUpdate(Node* target) {
    Impl& m = *impl_;
    Impl::Target* record = m.find(target);
    if (!record || record->updateSeq == 0) return;
    record->updateSeq = 0;
    ++m.staleUpdates;
    m.dropIfIdle(*record);
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (!target || !callback) return;
    Impl& m = *impl_;
    // Scheduling a key again replaces its timer (the new one starts counting afresh).
    if (Impl::Timer* existing = m.findTimer(target, key)) m.removeTimer(*existing);
    auto timer = std::make_unique<Impl::Timer>();
    // The record is fetched only after the old timer is gone, since removing a target's last timer
    // can drop its record.
    timer->target = m.obtain(target);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->delayPending = delay > 0.0f;
    timer->forever = repeat == Node::REPEAT_FOREVER;
    timer->repeatsLeft = repeat;
    ++timer->target->timers;
    m.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    Impl& m = *impl_;
    if (Impl::Timer* timer = m.findTimer(target, key)) m.removeTimer(*timer);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return impl_->findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Impl& m = *impl_;
    auto it = m.targets.find(target);
    if (it == m.targets.end()) return;
    // This copy keeps the record alive through the drop at the end, even when no entry refers to
    // it.
    Impl::TargetPtr record = it->second;
    if (record->timers > 0) {
        for (auto& timer : m.timers) {
            if (timer->target == record && !timer->removed) {
                timer->removed = true;
                ++m.removedTimers;
            }
        }
        record->timers = 0;
    }
    if (record->updateSeq != 0) {
        record->updateSeq = 0;
        ++m.staleUpdates;
    }
    // Dropping the record forgets a pause too, so entries scheduled for the target later start
    // unpaused.
    m.drop(*record);
    m.sweepTimersIfWorthIt();
}

void Scheduler::unscheduleAll() {
    Impl& m = *impl_;
    for (auto& [node, record] : m.targets) record->dead = true;
    m.targets.clear();
    for (auto& timer : m.timers) timer->removed = true;
    m.removedTimers = m.timers.size();
    m.staleUpdates = m.updates.size();
    m.pendingUpdates.clear();
    // During a tick the loops are still walking both lists, so entries are only marked here and
    // erased by the sweep and the next merge.
    if (!m.ticking) {
        m.timers.clear();
        m.updates.clear();
        m.removedTimers = 0;
        m.staleUpdates = 0;
    }
}

void Scheduler::pauseTarget(Node* target) {
    // Creates a record if there is none, so a target can be paused before anything is scheduled on
    // it.
    if (target) impl_->obtain(target)->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    Impl& m = *impl_;
    if (Impl::Target* record = m.find(target)) {
        // The pause must be cleared first, because a paused record never counts as idle.
        record->paused = false;
        m.dropIfIdle(*record);
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const Impl::Target* record = impl_->find(target);
    return record && record->paused;
}

void Scheduler::update(float dt) {
    // Holds the state for the whole tick, even if a callback destroys the scheduler itself.
    std::shared_ptr<Impl> keep = impl_;
    Impl& m = *keep;
    // A nested call from a callback does nothing, as a second tick would merge and sweep lists the
    // outer one is walking.
    if (m.ticking) return;
    float scaled = dt * timeScale_;
    m.mergePendingUpdates();
    m.ticking = true;
    m.runUpdates(scaled);
    m.runTimers(scaled);
    m.ticking = false;
    m.sweepTimers();
}

} // namespace engine
