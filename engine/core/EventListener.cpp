/*
 * Creates the concrete listeners through static factories, since their constructors are protected;
 * each comes back unregistered in a Ptr and hears nothing until it is added to an EventDispatcher.
 */
#include "engine/core/EventListener.h"

namespace engine {

Ptr<EventListenerTouchAllAtOnce> EventListenerTouchAllAtOnce::create() {
    return Ptr<EventListenerTouchAllAtOnce>(new EventListenerTouchAllAtOnce());
}

Ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return Ptr<EventListenerKeyboard>(new EventListenerKeyboard());
}

Ptr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                     std::function<void(EventCustom&)> callback) {
    Ptr<EventListenerCustom> listener(new EventListenerCustom());
    listener->name_ = eventName;
    // An empty callback is accepted here; the dispatcher tests it before calling.
    listener->callback_ = std::move(callback);
    return listener;
}

Ptr<EventListenerPhysicsContact> EventListenerPhysicsContact::create() {
    return Ptr<EventListenerPhysicsContact>(new EventListenerPhysicsContact());
}

} // namespace engine
