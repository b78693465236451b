#pragma once
// Listeners for the event dispatcher.

#include "engine/base/Ref.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace engine {

class Node;
class PhysicsContact;

/// Base of every listener. A listener is either fixed-priority (lower first; it lives until removed)
/// or scene-graph-priority (ordered by its node's drawing order, front first; paused with the node and
/// removed when the node is cleaned up).
class EventListener : public Ref {
  public:
    enum class Type { TouchAllAtOnce, Keyboard, Custom, PhysicsContact };
    Type getType() const { return type_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// The node of a scene-graph-priority listener, else null.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    /// When set on a touch or key listener, the listeners after it hear none of the touch or key
    /// events it hears (an overlay claims the input); custom events stop through EventCustom::stopped.
    void setSwallowEvents(bool swallow) { swallow_ = swallow; }
    bool isSwallowingEvents() const { return swallow_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    bool swallow_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

/// Receives every touch of an event at once.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static Ptr<EventListenerTouchAllAtOnce> create();
    std::function<void(const TouchList&)> onTouchesBegan;
    std::function<void(const TouchList&)> onTouchesMoved;
    std::function<void(const TouchList&)> onTouchesEnded;
    std::function<void(const TouchList&)> onTouchesCancelled;

  protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

/// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
  public:
    static Ptr<EventListenerKeyboard> create();
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

  protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

/// Receives custom events of one name.
class EventListenerCustom : public EventListener {
  public:
    static Ptr<EventListenerCustom> create(const std::string& eventName,
                                           std::function<void(EventCustom&)> callback);
    const std::string& getEventName() const { return name_; }
    const std::function<void(EventCustom&)>& getCallback() const { return callback_; }

  protected:
    EventListenerCustom() : EventListener(Type::Custom) {}

  private:
    std::string name_;
    std::function<void(EventCustom&)> callback_;
};

/// Receives the start of contacts between physics bodies. Return value of onContactBegin: true lets
/// the bodies push each other (when their collision masks allow), false cancels this contact.
class EventListenerPhysicsContact : public EventListener {
  public:
    static Ptr<EventListenerPhysicsContact> create();
    std::function<bool(PhysicsContact&)> onContactBegin;

  protected:
    EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
};

} // namespace engine
