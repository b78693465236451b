/*
 * Remembers where a finger went down and shifts its current location into the previous one on each
 * update, so getDelta spans one update.
 */
#include "engine/core/Touch.h"

namespace engine {

Ptr<Touch> Touch::create(int id, const Vec2& location, const Vec2& previousLocation) {
    Ptr<Touch> touch(new Touch());
    touch->id_ = id;
    touch->location_ = location;
    touch->previous_ = previousLocation;
    touch->start_ = location;
    return touch;
}

void Touch::setTouchInfo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

} // namespace engine
