#pragma once
// A contact between two bodies' shapes, as the contact listener sees it.

#include "engine/physics/PhysicsBody.h"

namespace engine {

/// The two shapes that began to touch. Their bodies' nodes may be removed inside the callback.
class PhysicsContact {
  public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : a_(a), b_(b) {}
    PhysicsShape* getShapeA() const { return a_; }
    PhysicsShape* getShapeB() const { return b_; }

  private:
    PhysicsShape* a_;
    PhysicsShape* b_;
};

} // namespace engine
