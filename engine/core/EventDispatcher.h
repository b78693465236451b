#pragma once
// Delivers events to listeners synchronously, in priority order.

#include "engine/core/EventListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Dispatches touches, keys, custom events and contacts. Order: negative fixed priorities first
/// (lower first), then scene-graph listeners (front-most node first), then positive fixed priorities.
/// Adding or removing listeners during a dispatch is safe: added ones first hear the next event,
/// removed ones hear nothing more. A dispatch is synchronous and may nest. Scene-graph listeners
/// hear events only while their node is running and not paused. Touches and keys are ignored while
/// the Director runs a fade transition. A touch or key listener set to swallow ends its event's
/// delivery after itself (EventListener::setSwallowEvents).
class EventDispatcher {
  public:
    /// Registers with a fixed priority (must not be 0).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    template <class U> void addEventListenerWithFixedPriority(const Ptr<U>& listener, int fixedPriority) {
        addEventListenerWithFixedPriority(listener.get(), fixedPriority);
    }
    /// Registers ordered by `node`'s place in the scene graph.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    template <class U> void addEventListenerWithSceneGraphPriority(const Ptr<U>& listener, Node* node) {
        addEventListenerWithSceneGraphPriority(listener.get(), node);
    }
    /// Convenience: a custom-event listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom&)> callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    /// Removes the scene-graph listeners of a node (and its children when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    /// Dispatches a custom event to the listeners of its name.
    void dispatchCustomEvent(const std::string& eventName, intptr_t data = 0);
    void dispatchEvent(EventCustom& event);
    void dispatchTouches(int phase, const TouchList& touches);
    void dispatchKey(KeyCode code, bool pressed);
    /// Returns false when a listener rejected the contact.
    bool dispatchContactBegin(PhysicsContact& contact);

    size_t getListenerCount() const;

    /// Touch phases for dispatchTouches.
    static constexpr int TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3;

  private:
    /// One listener due to hear an event, with its node kept alive for the call.
    struct Delivery {
        Ptr<EventListener> listener;
        Ptr<Node> node;
        int band = 0;     ///< 0 negative fixed, 1 scene graph, 2 positive fixed
        long order = 0;   ///< within the band: fixed priority, or minus the drawing order
        size_t index = 0; ///< registration order, for ties
    };
    /// RAII hold on the delivery list of the current nesting depth.
    class Batch;
    void collect(EventListener::Type type, const std::string* customName, std::vector<Delivery>& out);
    static void assignDrawingOrder(std::vector<Delivery>& out);
    static bool canHear(const EventListener& listener);
    Ptr<EventListener> takeAt(size_t index);
    template <class Match> void removeWhere(Match&& match);
    void setPausedForTarget(Node* node, bool recursive, bool paused);

    std::vector<Ptr<EventListener>> listeners_;                   ///< in registration order
    std::vector<std::unique_ptr<std::vector<Delivery>>> batches_; ///< one per nesting depth, reused
    int dispatching_ = 0;
};

} // namespace engine
