/*
 * Keeps a body's settings and motion in scene units and mirrors them to a Box2D body while the
 * body is in a world. Setters store the value first and then update the live backend, so values
 * set earlier still count when PhysicsWorld::addBody builds the Box2D body from these fields. The
 * world fills in and clears the backend pointer, so null means there is nothing live to update.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <numbers>

namespace engine {

namespace {

constexpr float PTM = PhysicsWorld::PTM_RATIO;
/// Mass per square metre of a body whose mass is never set.
constexpr float DEFAULT_DENSITY = 1.0f;
/// Smallest half-extent or radius in metres: Box2D cannot give a zero-area shape a mass.
constexpr float MIN_EXTENT = b2_linearSlop;

b2Body* backendOf(const PhysicsBody& body) {
    return static_cast<b2Body*>(body.getBackendBody());
}

b2Vec2 toMetres(const Vec2& v) {
    return {v.x / PTM, v.y / PTM};
}

} // namespace

PhysicsBody::PhysicsBody() {
    shape_.body_ = this;
}

PhysicsBody::~PhysicsBody() {
    // The world's list holds a plain pointer to this body, so it must be dropped here.
    if (world_) world_->removeBody(this);
}

Ptr<PhysicsBody> PhysicsBody::createCircle(float radius) {
    Ptr<PhysicsBody> body(new PhysicsBody());
    body->circle_ = true;
    body->radius_ = radius;
    body->mass_ = DEFAULT_DENSITY * body->areaInMetres(1.0f, 1.0f);
    return body;
}

Ptr<PhysicsBody> PhysicsBody::createBox(const Size& size) {
    Ptr<PhysicsBody> body(new PhysicsBody());
    body->circle_ = false;
    body->boxSize_ = size;
    body->mass_ = DEFAULT_DENSITY * body->areaInMetres(1.0f, 1.0f);
    return body;
}

// Uses the same clamps as PhysicsWorld::createFixture, so mass divided by this area is the density
// that gives exactly that mass. The clamps also keep the divisor above zero. A circle follows
// scaleX only. A 2 m by 1 m box has half-extents 1 and 0.5, so 4 * 1 * 0.5 = 2.
float PhysicsBody::areaInMetres(float scaleX, float scaleY) const {
    if (circle_) {
        float r = std::max(radius_ * scaleX / PTM, MIN_EXTENT);
        return std::numbers::pi_v<float> * r * r;
    }
    float hx = std::max(boxSize_.width * scaleX * 0.5f / PTM, MIN_EXTENT);
    float hy = std::max(boxSize_.height * scaleY * 0.5f / PTM, MIN_EXTENT);
    return 4.0f * hx * hy;
}

void PhysicsBody::setDynamic(bool dynamic) {
    dynamic_ = dynamic;
    if (b2Body* b = backendOf(*this)) {
        // Changing the type destroys the body's contacts.
        b->SetType(dynamic ? b2_dynamicBody : b2_kinematicBody);
        // Makes dispatchContacts skip contacts recorded before the change, whose b2Contact may be
        // gone.
        ++generation_;
    }
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravity_ = enable;
    if (b2Body* b = backendOf(*this)) b->SetGravityScale(enable ? 1.0f : 0.0f);
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotation_ = enable;
    if (b2Body* b = backendOf(*this)) b->SetFixedRotation(!enable);
}

void PhysicsBody::setMass(float mass) {
    // Box2D rejects a negative density; a massless dynamic body gets Box2D's default of 1.
    mass_ = std::max(mass, 0.0f);
    b2Body* b = backendOf(*this);
    if (!b || !b->GetFixtureList()) return;
    // Mass 6 on 2 square metres gives density 3. SetDensity alone leaves the body's mass as it
    // was, hence the reset after it.
    b->GetFixtureList()->SetDensity(mass_ / areaInMetres(shapeScaleX_, shapeScaleY_));
    b->ResetMassData();
}

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    refilter();
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    refilter();
}

void PhysicsBody::setContactTestBitmask(uint32_t bits) {
    contactTest_ = bits;
    refilter();
}

void PhysicsBody::refilter() {
    b2Body* b = backendOf(*this);
    if (!b) return;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        // Category and collision mask both decide the sensor flag, so it is recomputed on every
        // mask change.
        f->SetSensor(pushesNothing());
        f->Refilter();
    }
}

void PhysicsBody::applyForce(const Vec2& force) {
    // Only summed here; PhysicsWorld::applyForces passes the total to Box2D on each step.
    force_ += force;
    if (b2Body* b = backendOf(*this)) b->SetAwake(true);
}

void PhysicsBody::resetForces() {
    force_ = Vec2();
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    if (b2Body* b = backendOf(*this)) {
        b->ApplyLinearImpulseToCenter(toMetres(impulse), true);
    } else if (mass_ > 0.0f) {
        // Impulse 10 on mass 2 adds 5 to the velocity; zero mass is skipped to avoid dividing by
        // it.
        velocity_ += impulse / mass_;
    }
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    velocity_ = velocity;
    if (b2Body* b = backendOf(*this)) {
        b->SetLinearVelocity(toMetres(velocity));
        b->SetAwake(true);
    }
}

Vec2 PhysicsBody::getVelocity() const {
    if (b2Body* b = backendOf(*this)) {
        b2Vec2 v = b->GetLinearVelocity();
        return {v.x * PTM, v.y * PTM};
    }
    // Current only outside a world: steps don't update velocity_, and removeBody copies the live
    // value back.
    return velocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // Node rotation is clockwise, Box2D's angle counter-clockwise. Box2D's fixed rotation only stops
    // torques, so a body without rotation takes no spin either.
    b2Body* b = backendOf(*this);
    if (b && rotation_) {
        b->SetAngularVelocity(-degreesToRadians(degreesPerSecond));
        b->SetAwake(true);
    }
}

void PhysicsBody::enterScene(Scene& scene) {
    if (world_) return;
    if (PhysicsWorld* world = scene.getPhysicsWorld()) world->addBody(this);
}

void PhysicsBody::leaveScene() {
    removeFromWorld();
}

void PhysicsBody::nodeMoved() {
    if (world_) world_->syncBodyFromNode(this);
}

void PhysicsBody::removeFromWorld() {
    if (world_) world_->removeBody(this);
}

void PhysicsBody::removeAllShapes() {
    // Must be cleared first, since rebuildShape creates a new fixture while it is set.
    hasShape_ = false;
    if (world_) world_->rebuildShape(this);
}

} // namespace engine
