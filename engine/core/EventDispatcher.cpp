/*
 * Keeps all registered listeners in one list and delivers each event synchronously to those that
 * match. A dispatch opens a Batch for its nesting depth, has collect() fill and sort it, then
 * walks that snapshot, asking canHear() again before each call because an earlier callback may
 * have removed, disabled or paused a later listener. Adding and removing change listeners_, not
 * the snapshot. The registered_ flag and each node's sceneGraphListeners_ count must change
 * together with the list, since early exits rely on them.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

// Each dispatch collects its listeners into a list of its own nesting depth. The lists are kept and
// reused, so a dispatch allocates nothing once warmed up, and a nested dispatch never disturbs the
// list its caller is walking.
class EventDispatcher::Batch {
  public:
    explicit Batch(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {
        size_t depth = static_cast<size_t>(dispatcher.dispatching_++);
        // The vectors sit behind unique_ptr, so growing batches_ for a deeper dispatch leaves the
        // list_ pointers of outer Batches valid.
        if (dispatcher.batches_.size() <= depth)
            dispatcher.batches_.push_back(std::make_unique<std::vector<Delivery>>());
        list_ = dispatcher.batches_[depth].get();
    }
    ~Batch() {
        // Clearing lets go of listeners and nodes, which may free them and run other code. The
        // depth drops only afterwards, so a dispatch started from there gets a different list.
        list_->clear();
        --dispatcher_.dispatching_;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    std::vector<Delivery>& list() { return *list_; }

  private:
    EventDispatcher& dispatcher_;
    std::vector<Delivery>* list_ = nullptr;
};

// A fixed-priority listener has no node, so only registered_ and enabled_ count for it; paused_
// matters to scene-graph listeners alone.
bool EventDispatcher::canHear(const EventListener& listener) {
    if (!listener.registered_ || !listener.enabled_) return false;
    return !listener.node_ || (listener.node_->isRunning() && !listener.paused_);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        Log::print("[engine] event listener is already registered; ignored");
        return;
    }
    if (fixedPriority == 0) {
        Log::print("[engine] fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    listener->fixedPriority_ = fixedPriority;
    listener->node_ = nullptr;
    listener->paused_ = false;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        Log::print("[engine] event listener is already registered; ignored");
        return;
    }
    listener->fixedPriority_ = 0;
    listener->node_ = node;
    listener->paused_ = false;
    listener->registered_ = true;
    // The count lets removal and pausing by node skip the list scan when it is zero. node_ is a
    // plain pointer that keeps nothing alive, so the listener has to be taken out before its node
    // goes away.
    ++node->sceneGraphListeners_;
    listeners_.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom&)> callback) {
    Ptr<EventListenerCustom> listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    // The local Ptr ends here, so the returned pointer rests on the hold in listeners_: unless the
    // caller takes its own, it is good only until the listener is removed.
    return listener.get();
}

// Takes a listener out of the list and hands back the last hold on it: the caller lets go only after
// its own loop, since freeing a listener may free nodes whose clean-up comes back here.
Ptr<EventListener> EventDispatcher::takeAt(size_t index) {
    Ptr<EventListener> listener = std::move(listeners_[index]);
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
    listener->registered_ = false;
    if (listener->node_) {
        --listener->node_->sceneGraphListeners_;
        listener->node_ = nullptr;
    }
    return listener;
}

template <class Match> void EventDispatcher::removeWhere(Match&& match) {
    std::vector<Ptr<EventListener>> removed;
    for (size_t i = 0; i < listeners_.size();) {
        if (match(*listeners_[i])) {
            // The erase moves the next listener into slot i, so the index stays put.
            removed.push_back(takeAt(i));
        } else {
            ++i;
        }
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    removeWhere([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeWhere([&eventName](const EventListener& l) {
        return l.getType() == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom&>(l).getEventName() == eventName;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (node->sceneGraphListeners_ > 0)
        removeWhere([node](const EventListener& l) { return l.node_ == node; });
    if (!recursive) return;
    // Walks a copy that holds the children, because freeing removed listeners can run clean-up
    // code that changes children_ during the loop.
    std::vector<Ptr<Node>> children(node->children_);
    for (Node* child : children) removeEventListenersForTarget(child, true);
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node) return;
    if (node->sceneGraphListeners_ > 0) {
        for (Ptr<EventListener>& listener : listeners_) {
            if (listener->node_ == node) listener->paused_ = paused;
        }
    }
    if (!recursive) return;
    // Only flags are set on the way down and no callback runs, so children_ can be walked
    // directly, without a copy.
    for (Ptr<Node>& child : node->children_) setPausedForTarget(child, true, paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<Ptr<EventListener>> removed;
    // Emptying listeners_ first means that code run while the old listeners are freed, at the end
    // of this function, finds a consistent list. Clearing registered_ also silences those still
    // waiting in a dispatch under way.
    removed.swap(listeners_);
    for (Ptr<EventListener>& listener : removed) {
        listener->registered_ = false;
        if (listener->node_) {
            --listener->node_->sceneGraphListeners_;
            listener->node_ = nullptr;
        }
    }
}

size_t EventDispatcher::getListenerCount() const {
    return listeners_.size();
}

void EventDispatcher::collect(EventListener::Type type, const std::string* customName,
                              std::vector<Delivery>& out) {
    size_t sceneGraph = 0;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* listener = listeners_[i];
        if (listener->type_ != type || !canHear(*listener)) continue;
        if (customName && static_cast<EventListenerCustom*>(listener)->getEventName() != *customName)
            continue;
        Delivery delivery;
        // These holds keep the listener and its node alive until the Batch is cleared, even if a
        // callback removes them.
        delivery.listener = Ptr<EventListener>(listener);
        delivery.node = Ptr<Node>(listener->node_);
        delivery.index = i;
        if (listener->node_) {
            delivery.band = 1;
            ++sceneGraph;
        } else {
            // Priority -5 gives band 0 and order -5, priority 3 gives band 2 and order 3;
            // scene-graph listeners in band 1 fall between them.
            delivery.band = listener->fixedPriority_ < 0 ? 0 : 2;
            delivery.order = listener->fixedPriority_;
        }
        out.push_back(std::move(delivery));
    }
    // A single scene-graph listener has nothing to be ordered against in its band, so the walk
    // over the whole scene is skipped.
    if (sceneGraph > 1) assignDrawingOrder(out);
    if (out.size() > 1) {
        // std::sort is not stable, so the index decides ties: fixed priorities 1, -5, 1 registered
        // in that order are heard as second, first, third.
        std::sort(out.begin(), out.end(), [](const Delivery& a, const Delivery& b) {
            if (a.band != b.band) return a.band < b.band;
            if (a.order != b.order) return a.order < b.order;
            return a.index < b.index;
        });
    }
}

// Numbers the running scene's nodes in drawing order; later-drawn (front-most) nodes hear first.
// Nodes outside the running scene (the outgoing scene of a fade) rank behind all of them.
void EventDispatcher::assignDrawingOrder(std::vector<Delivery>& out) {
    // Clears numbers left by earlier dispatches. A node the walk below does not reach keeps 0,
    // which sorts after the negative orders of numbered nodes.
    for (Delivery& d : out) {
        if (d.node) d.node->eventOrder_ = 0;
    }
    unsigned counter = 0;
    auto number = [&counter](auto& self, Node* node) -> void {
        node->sortChildrenIfNeeded();
        std::vector<Ptr<Node>>& children = node->children_;
        size_t i = 0;
        // Children with negative z are drawn before their parent, so they are numbered first; this
        // split needs children_ sorted. A parent with children at z -1 and z 2 gets 2, the
        // children 1 and 3. Negated, the orders are -2, -1 and -3, so the z 2 child hears first
        // and the z -1 child last.
        for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) self(self, children[i].get());
        node->eventOrder_ = ++counter;
        for (; i < children.size(); ++i) self(self, children[i].get());
    };
    if (Scene* scene = Director::getInstance().getRunningScene()) number(number, scene);
    for (Delivery& d : out) {
        if (d.node) d.order = -static_cast<long>(d.node->eventOrder_);
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, intptr_t data) {
    EventCustom event;
    event.name = eventName;
    event.data = data;
    dispatchEvent(event);
}

void EventDispatcher::dispatchEvent(EventCustom& event) {
    Batch batch(*this);
    collect(EventListener::Type::Custom, &event.name, batch.list());
    for (Delivery& d : batch.list()) {
        if (!canHear(*d.listener)) continue;
        // The reference points into the listener, which the delivery holds, so it stays valid even
        // if the callback removes its own listener.
        const auto& callback = static_cast<EventListenerCustom*>(d.listener.get())->getCallback();
        if (callback) callback(event);
        if (event.stopped) break;
    }
}

void EventDispatcher::dispatchTouches(int phase, const TouchList& touches) {
    using Handler = std::function<void(const TouchList&)> EventListenerTouchAllAtOnce::*;
    static constexpr Handler handlers[] = {
        &EventListenerTouchAllAtOnce::onTouchesBegan,
        &EventListenerTouchAllAtOnce::onTouchesMoved,
        &EventListenerTouchAllAtOnce::onTouchesEnded,
        &EventListenerTouchAllAtOnce::onTouchesCancelled,
    };
    // The phase indexes the handler table, whose entries follow the TOUCH_ constants 0 to 3, so
    // other values must be turned away before the lookup.
    if (phase < TOUCH_BEGAN || phase > TOUCH_CANCELLED) return;
    if (Director::getInstance().isInTransition()) return;
    Batch batch(*this);
    collect(EventListener::Type::TouchAllAtOnce, nullptr, batch.list());
    for (Delivery& d : batch.list()) {
        if (!canHear(*d.listener)) continue;
        const auto& handler = static_cast<EventListenerTouchAllAtOnce*>(d.listener.get())->*handlers[phase];
        if (handler) handler(touches);
        // Swallowing does not depend on the handler being set: a swallowing listener with only
        // onTouchesBegan still keeps moved touches from the listeners after it.
        if (d.listener->swallow_) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (Director::getInstance().isInTransition()) return;
    Batch batch(*this);
    collect(EventListener::Type::Keyboard, nullptr, batch.list());
    for (Delivery& d : batch.list()) {
        if (!canHear(*d.listener)) continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(d.listener.get());
        const auto& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) handler(code);
        if (d.listener->swallow_) break;
    }
}

bool EventDispatcher::dispatchContactBegin(PhysicsContact& contact) {
    bool accepted = true;
    Batch batch(*this);
    collect(EventListener::Type::PhysicsContact, nullptr, batch.list());
    for (Delivery& d : batch.list()) {
        if (!canHear(*d.listener)) continue;
        auto* physics = static_cast<EventListenerPhysicsContact*>(d.listener.get());
        // The callback stands left of && so that each listener able to hear is called even after a
        // rejection; with the operands swapped, the first false would skip the rest. Results true,
        // false, true give false, and with no listeners the contact is accepted.
        if (physics->onContactBegin) accepted = physics->onContactBegin(contact) && accepted;
    }
    return accepted;
}

} // namespace engine
