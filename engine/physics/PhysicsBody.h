#pragma once
// A rigid body attached to a node: one circle or one box, over Box2D.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/NodeBody.h"

#include <memory>

namespace engine {

class Node;
class PhysicsBody;
class PhysicsWorld;

/// The one shape of a body.
class PhysicsShape {
  public:
    PhysicsBody* getBody() const { return body_; }

  private:
    friend class PhysicsBody;
    PhysicsBody* body_ = nullptr;
};

/// A body of one circle or one box in scene units. Masks (32-bit):
/// - a contact is reported only when each body's category is in the other's contact-test mask;
/// - the bodies push each other apart only when each one's category is in the other's collision mask.
/// Forces accumulate (applyForce adds) and persist every step until resetForces. The node it is set
/// on drives it through NodeBody.
class PhysicsBody : public NodeBody {
  public:
    /// A circle of `radius` centred on the node's anchor, density 1 (mass from area unless set).
    static Ptr<PhysicsBody> createCircle(float radius);
    /// A box of `size` centred on the node's anchor.
    static Ptr<PhysicsBody> createBox(const Size& size);

    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravity_; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotation_; }
    /// Mass in game units (the same numbers the game's tables give).
    void setMass(float mass);
    float getMass() const { return mass_; }
    void setCategoryBitmask(uint32_t bits);
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t bits);
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t bits);
    uint32_t getContactTestBitmask() const { return contactTest_; }
    /// True when this pair's contact-begin is reported: each category is in the other's test mask.
    bool reportsContactWith(const PhysicsBody& other) const {
        return (category_ & other.contactTest_) && (other.category_ & contactTest_);
    }
    /// True when this pair pushes each other apart: each category is in the other's collision mask.
    bool pushesAgainst(const PhysicsBody& other) const {
        return (category_ & other.collision_) && (other.category_ & collision_);
    }
    /// Adds a persistent force (scene units).
    void applyForce(const Vec2& force);
    void resetForces();
    const Vec2& getTotalForce() const { return force_; }
    void applyImpulse(const Vec2& impulse);
    /// Velocity in scene units per second.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    /// Takes the body out of its world (it no longer moves or touches anything).
    void removeFromWorld();
    /// Drops the body's shape: it keeps moving but touches nothing.
    void removeAllShapes();
    bool hasShape() const { return hasShape_; }
    PhysicsShape* getShape() { return hasShape_ ? &shape_ : nullptr; }
    float getCircleRadius() const { return radius_; }
    const Size& getBoxSize() const { return boxSize_; }
    bool isCircle() const { return circle_; }

    PhysicsWorld* getWorld() const { return world_; }

    /// Backend handle (the b2Body), owned by the world.
    void* getBackendBody() const { return backendBody_; }

  protected:
    PhysicsBody();
    ~PhysicsBody() override;
    void enterScene(Scene& scene) override;
    void leaveScene() override;
    void nodeMoved() override;

  private:
    friend class PhysicsWorld;
    PhysicsShape shape_;
    bool hasShape_ = true;
    bool circle_ = true;
    float radius_ = 0.0f;
    Size boxSize_;
    bool dynamic_ = true;
    bool gravity_ = true;
    bool rotation_ = true;
    float mass_ = 0.0f; ///< game units; a new body gets the mass of density 1 per square metre
    uint32_t category_ = 0xffffffffu;
    uint32_t collision_ = 0xffffffffu;
    uint32_t contactTest_ = 0;
    Vec2 force_;
    int tag_ = 0;
    PhysicsWorld* world_ = nullptr;
    void* backendBody_ = nullptr;

    /// Shape area in square metres at the given scale (never zero).
    float areaInMetres(float scaleX, float scaleY) const;
    /// True when the body can push nothing, so its shape only needs an overlap test.
    bool pushesNothing() const { return collision_ == 0 || category_ == 0; }
    /// Applies the masks to the Box2D fixture (sensor flag and re-filtering).
    void refilter();

    // Motion kept while the body is outside a world (scene units per second; degrees per second).
    Vec2 velocity_;
    float angularVelocity_ = 0.0f;

    // Bookkeeping of the world.
    size_t worldIndex_ = 0;
    /// Bumped whenever the body's Box2D contacts may have been destroyed (removal, new shape, new type).
    unsigned generation_ = 0;
    /// What was last exchanged with the node: its local position and rotation, its parent's
    /// node-to-world transform and the Box2D transform that matched them.
    struct Sync {
        bool valid = false;
        Vec2 localPosition;
        float localRotation = 0.0f;
        AffineTransform parent;
        float b2x = 0.0f, b2y = 0.0f, b2angle = 0.0f;
    };
    Sync sync_;
    /// The shape follows the node's scale relative to the scale the node had when the body first
    /// joined a world with it.
    const Node* scaledNode_ = nullptr;
    float attachScaleX_ = 1.0f, attachScaleY_ = 1.0f;
    float shapeScaleX_ = 1.0f, shapeScaleY_ = 1.0f;
};

} // namespace engine
