#pragma once
// One finger on the screen.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

/// A touch: its id and its location now and at the previous event, in scene units (origin bottom
/// left, y up).
class Touch : public Ref {
  public:
    static Ptr<Touch> create(int id, const Vec2& location, const Vec2& previousLocation);
    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setTouchInfo(const Vec2& location);

  protected:
    Touch() = default;

  private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace engine
