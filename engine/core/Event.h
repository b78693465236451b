#pragma once
// Events: custom events by name with a data word, touches, keys and physics contacts.

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PhysicsContact;

/// Key codes delivered to key listeners.
enum class KeyCode : int {
    Unknown = 0,
    Back = 6, ///< the Android back key; Escape on desktop
    Space = 59,
    Enter = 164,
};

/// A named custom event with one integer data word.
struct EventCustom {
    std::string name;
    intptr_t data = 0;
    /// Set by a listener to keep later listeners from seeing the event.
    bool stopped = false;
};

/// The touches of one all-at-once touch event.
using TouchList = std::vector<Touch*>;

} // namespace engine
