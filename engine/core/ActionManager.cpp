/*
 * Keeps a table from each node to its running actions, with order_ fixing the sequence in which
 * nodes are stepped. Adding starts an action at once but marks it fresh, so update() passes over
 * it until the purge after a step clears the mark. Removal marks the entry and calls stop();
 * erasing waits until busy_ is back to 0, since a callback can re-enter the manager in the middle
 * of a loop. Table entries carry a serial number that order_ repeats, so a stale order_ item can
 * be told apart and dropped.
 */
#include "engine/core/ActionManager.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

// Erasing is always done outside an update and in two stages: first the holds are moved into a local
// graveyard and the tables are made consistent, then the graveyard lets go. A node or action that
// dies there may call back into the manager (a node's destructor, a call-back's captured nodes) and
// finds it in order.

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Swapped out first, so that a node destructor calling back while the holds are released finds
    // an empty table. The actions are let go without a stop().
    TargetMap doomed;
    doomed.swap(targets_);
    order_.clear();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Keeps the action alive through startWithTarget(), which could remove it again and so drop
    // the table's hold.
    Ptr<Action> keep(action);
    TargetActions* entry = find(target);
    if (!entry) {
        entry = &targets_[target];
        entry->target = Ptr<Node>(target);
        entry->paused = paused;
        // A node purged between updates and then added again gets a new serial while its old item
        // is still in order_. With (node, 1) and (node, 5) both listed, update() matches just the
        // second, so the node is stepped once per frame, in its new place.
        entry->serial = ++nextSerial_;
        order_.emplace_back(target, entry->serial);
    }
    // Listed before it starts, so that a removal made from inside startWithTarget() finds it.
    entry->actions.push_back({keep, true, false});
    action->startWithTarget(target);
}

void ActionManager::removeEntry(Entry& entry) {
    if (entry.removed) return;
    // Marked before stop(), so a removal repeated from inside it returns at once. The action is
    // copied out because stop() can add actions and reallocate the vector that `entry` refers
    // into; `entry` must not be touched after the call.
    entry.removed = true;
    Ptr<Action> action = entry.action;
    action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    ++busy_;
    // The size is read anew on each pass, so an action that a stop() adds to this node is stopped
    // as well.
    for (size_t i = 0; i < entry->actions.size(); ++i) removeEntry(entry->actions[i]);
    --busy_;
    purge(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const Node* target = action->getOriginalTarget();
    TargetActions* entry = find(target);
    if (!entry) return;
    ++busy_;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action == action && !entry->actions[i].removed) {
            removeEntry(entry->actions[i]);
            break;
        }
    }
    --busy_;
    purge(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    ++busy_;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        // Removed entries keep their action, and so their tag, until the sweep; without the first
        // test one of them could use up the single removal.
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag) {
            removeEntry(entry->actions[i]);
            break;
        }
    }
    --busy_;
    purge(target);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    ++busy_;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action->getTag() == tag) removeEntry(entry->actions[i]);
    }
    --busy_;
    purge(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry) return nullptr;
    for (const Entry& e : entry->actions) {
        if (!e.removed && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry) return 0;
    return size_t(std::count_if(entry->actions.begin(), entry->actions.end(),
                                [](const Entry& e) { return !e.removed; }));
}

size_t ActionManager::getRunningActionCount() const {
    size_t count = 0;
    for (const auto& [node, entry] : targets_) count += getNumberOfRunningActionsInTarget(node);
    return count;
}

// A node without actions has no entry, so the pause is not remembered; a later addAction() goes by
// its own `paused` argument.
void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = false;
}

void ActionManager::removeAllActions() {
    // The keys are copied because a stop() may add an action to another node, and inserting into
    // an unordered_map can invalidate its iterators.
    std::vector<const Node*> nodes;
    for (const auto& [node, entry] : targets_) nodes.push_back(node);
    ++busy_;
    for (const Node* node : nodes) {
        TargetActions* entry = find(node);
        if (!entry) continue;
        for (size_t i = 0; i < entry->actions.size(); ++i) removeEntry(entry->actions[i]);
    }
    --busy_;
    // Inside an update() the erasing is left to that update's own purge. Passing false keeps fresh
    // actions waiting.
    if (busy_ == 0) purgeAll(false);
}

// Actions added since the last update (also during this one) are fresh and wait for the next one.
// Map entries are not erased while busy, so the references used here stay valid.
void ActionManager::update(float dt) {
    ++busy_;
    // Nodes that join during this pass are left out. Each pair is copied from order_, which may
    // reallocate when a callback adds one.
    size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        auto [node, serial] = order_[i];
        TargetActions* entry = find(node);
        if (entry && entry->serial == serial) stepTarget(*entry, dt);
    }
    --busy_;
    if (busy_ == 0) purgeAll(true);
}

void ActionManager::stepTarget(TargetActions& entry, float dt) {
    Ptr<Node> keepTarget = entry.target;
    // `paused` is tested before each action, so one that pauses its own node holds back those
    // behind it in the same frame.
    for (size_t k = 0; k < entry.actions.size() && !entry.paused; ++k) {
        if (entry.actions[k].fresh || entry.actions[k].removed) continue;
        Ptr<Action> action = entry.actions[k].action;
        action->step(dt);
        Entry& after = entry.actions[k]; // the vector may have grown meanwhile
        // An action removed during its own step has already had its stop(); the test spares it a
        // second one.
        if (!after.removed && action->isDone()) {
            after.removed = true;
            action->stop();
        }
    }
}

bool ActionManager::sweep(TargetActions& entry, bool clearFresh, std::vector<Ptr<Ref>>& graveyard) {
    std::vector<Entry>& actions = entry.actions;
    for (Entry& e : actions) {
        if (clearFresh) e.fresh = false;
        if (e.removed) graveyard.emplace_back(std::move(e.action));
    }
    std::erase_if(actions, [](const Entry& e) { return e.removed; });
    if (!actions.empty()) return false;
    // This may be the last hold on the node, which must not die before its table entry is erased.
    graveyard.emplace_back(std::move(entry.target));
    return true;
}

void ActionManager::purge(const Node* target) {
    if (busy_ > 0) return;
    std::vector<Ptr<Ref>> graveyard;
    auto it = targets_.find(target);
    if (it != targets_.end() && sweep(it->second, false, graveyard)) targets_.erase(it);
}

void ActionManager::purgeAll(bool clearFresh) {
    // Lives until the function returns, by which time the table and order_ agree again.
    std::vector<Ptr<Ref>> graveyard;
    for (auto it = targets_.begin(); it != targets_.end();) {
        it = sweep(it->second, clearFresh, graveyard) ? targets_.erase(it) : std::next(it);
    }
    std::erase_if(order_, [this](const std::pair<const Node*, uint64_t>& o) {
        const TargetActions* entry = find(o.first);
        return !entry || entry->serial != o.second;
    });
}

} // namespace engine
