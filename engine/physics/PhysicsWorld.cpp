#include "engine/physics/PhysicsWorld.h"

#include "engine/base/PortableMath.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <unordered_set>
#include <vector>

// Box2D times every step, island and phase for b2World::GetProfile, which the engine never reads; each
// reading is a clock call, seven per island and so thousands per step in a crowded battle. The library
// is built without its timer (cmake/Box2d.cmake) and takes these: no clock is read and every profile
// time reads 0.
b2Timer::b2Timer() {} // its clock fields (which differ by platform) are never read
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace engine {

namespace {

constexpr float PTM = PhysicsWorld::PTM_RATIO;
/// Earth's gravity until the scene sets its own (scene units per second squared).
constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.8f * PTM};
/// Smallest radius or half-extent in metres (see PhysicsBody::areaInMetres).
constexpr float MIN_EXTENT = b2_linearSlop;

b2Vec2 toMetres(const Vec2& v) {
    return {v.x / PTM, v.y / PTM};
}

PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetUserData().pointer);
}

b2Body* backendOf(const PhysicsBody* body) {
    return static_cast<b2Body*>(body->getBackendBody());
}

/// A node's scale relative to its scale when the body joined it (1 when that was 0).
float relativeScale(float now, float atAttach) {
    return atAttach != 0.0f ? std::fabs(now / atAttach) : 1.0f;
}

bool sameTransform(const AffineTransform& p, const AffineTransform& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

/// Clockwise rotation (degrees) of a node-to-world transform.
float clockwiseDegrees(const AffineTransform& t) {
    if (t.b == 0.0f && t.a > 0.0f) return 0.0f;
    return -radiansToDegrees(PortableMath::atan2(t.b, t.a));
}

/// Node-to-world transform of `node`'s parent: the space the node's position is given in.
AffineTransform parentToWorld(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform() : AffineTransform{};
}

/// Caches the last parent's transform: the bodies of a frame mostly share one parent layer.
class ParentTransformCache {
  public:
    const AffineTransform& get(const Node* node) {
        const Node* parent = node->getParent();
        if (!valid_ || parent != parent_) {
            transform_ = parentToWorld(node);
            parent_ = parent;
            valid_ = true;
        }
        return transform_;
    }
    void invalidate() { valid_ = false; }

  private:
    bool valid_ = false;
    const Node* parent_ = nullptr;
    AffineTransform transform_;
};

} // namespace

/// The Box2D world with the game's mask rules as its contact filter and listener. Contact begins are
/// only recorded during the step (Box2D is locked then) and delivered after it.
struct PhysicsWorld::Impl : public b2ContactFilter, public b2ContactListener {
    /// A reportable contact-begin, holding both bodies and nodes until it is delivered.
    struct Begun {
        b2Contact* contact;
        Ptr<PhysicsBody> a, b;
        Ptr<Node> nodeA, nodeB;
        unsigned generationA, generationB;
    };

    explicit Impl(const Vec2& g) : world(toMetres(g)), gravity(g) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
        // No time-of-impact sub-stepping: the game's fast bodies are moved by actions (teleported each
        // frame, which continuous collision cannot follow anyway), and in a crowd of thousands of
        // bodies the sub-steps cost more than the rest of the step.
        world.SetContinuousPhysics(false);
    }

    // Box2D asks again whenever a fixture is re-filtered, so mask changes take effect.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const PhysicsBody& a = *bodyOf(fa);
        const PhysicsBody& b = *bodyOf(fb);
        return a.pushesAgainst(b) || a.reportsContactWith(b);
    }

    void BeginContact(b2Contact* contact) override {
        PhysicsBody* a = bodyOf(contact->GetFixtureA());
        PhysicsBody* b = bodyOf(contact->GetFixtureB());
        if (!a->reportsContactWith(*b)) return;
        begun.push_back({contact, Ptr<PhysicsBody>(a), Ptr<PhysicsBody>(b), Ptr<Node>(a->getNode()),
                         Ptr<Node>(b->getNode()), a->generation_, b->generation_});
    }

    void EndContact(b2Contact* contact) override {
        if (!rejected.empty()) rejected.erase(contact);
    }

    // Box2D re-enables every contact before this call, so a report-only pair is disabled each step.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        bool push = bodyOf(contact->GetFixtureA())->pushesAgainst(*bodyOf(contact->GetFixtureB()));
        if (!push || (!rejected.empty() && rejected.count(contact))) contact->SetEnabled(false);
    }

    b2World world;
    Vec2 gravity;
    std::vector<PhysicsBody*> bodies;
    std::vector<Begun> begun;
    /// Touching contacts a listener rejected: they push nothing until they end.
    std::unordered_set<b2Contact*> rejected;
    bool stepping = false;
    bool writingBack = false;
};

PhysicsWorld::PhysicsWorld(Scene* scene) : impl_(std::make_unique<Impl>(DEFAULT_GRAVITY)), scene_(scene) {}

PhysicsWorld::~PhysicsWorld() {
    // The bodies may outlive the world (their nodes hold them); b2World frees their Box2D halves.
    for (PhysicsBody* body : impl_->bodies) {
        body->world_ = nullptr;
        body->backendBody_ = nullptr;
        ++body->generation_;
    }
    impl_->bodies.clear();
    impl_->begun.clear();
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    impl_->gravity = gravity;
    impl_->world.SetGravity(toMetres(gravity));
}

Vec2 PhysicsWorld::getGravity() const {
    return impl_->gravity;
}

int PhysicsWorld::getBodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

std::vector<PhysicsShapeOutline> PhysicsWorld::getShapeOutlines() const {
    std::vector<PhysicsShapeOutline> outlines;
    // Box2D's user data getter is not const: the walk takes the lists as they are and reads only.
    for (b2Body* b = impl_->world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        const b2Transform& at = b->GetTransform();
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            PhysicsShapeOutline outline;
            outline.sensor = f->IsSensor();
            const PhysicsBody* body = bodyOf(f);
            outline.category = body ? body->getCategoryBitmask() : 0;
            if (f->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                b2Vec2 c = b2Mul(at, circle->m_p);
                outline.circle = true;
                outline.centre = {c.x * PTM, c.y * PTM};
                outline.radius = circle->m_radius * PTM;
            } else if (f->GetType() == b2Shape::e_polygon) {
                const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int i = 0; i < 4 && i < box->m_count; ++i) {
                    b2Vec2 p = b2Mul(at, box->m_vertices[i]);
                    outline.box[static_cast<size_t>(i)] = {p.x * PTM, p.y * PTM};
                }
            } else {
                continue;
            }
            outlines.push_back(outline);
        }
    }
    return outlines;
}

void PhysicsWorld::step(float dt) {
    if (impl_->stepping || !(dt > 0.0f)) return;
    impl_->stepping = true;
    pushAllNodes();
    applyForces();
    impl_->world.Step(std::min(dt, MAX_STEP_SECONDS), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    writeBackAll();
    dispatchContacts();
    impl_->stepping = false;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->world_ == this) return;
    if (body->world_) body->world_->removeBody(body);
    if (impl_->world.IsLocked()) return;

    b2BodyDef def;
    def.type = body->dynamic_ ? b2_dynamicBody : b2_kinematicBody;
    def.fixedRotation = !body->rotation_;
    def.gravityScale = body->gravity_ ? 1.0f : 0.0f;
    def.linearVelocity = toMetres(body->velocity_);
    def.angularVelocity = body->rotation_ ? -degreesToRadians(body->angularVelocity_) : 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    if (Node* node = body->node_) {
        AffineTransform parent = parentToWorld(node);
        Vec2 position = parent.apply(node->position_);
        def.position = toMetres(position);
        def.angle = -degreesToRadians(node->rotation_ + clockwiseDegrees(parent));
        if (body->scaledNode_ != node) {
            body->scaledNode_ = node;
            body->attachScaleX_ = node->scaleX_;
            body->attachScaleY_ = node->scaleY_;
        }
    }
    b2Body* b = impl_->world.CreateBody(&def);
    body->backendBody_ = b;
    body->world_ = this;
    body->worldIndex_ = impl_->bodies.size();
    ++body->generation_;
    impl_->bodies.push_back(body);
    if (body->hasShape_) createFixture(body);
    recordSync(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->world_ != this || impl_->world.IsLocked()) return;
    b2Body* b = backendOf(body);
    b2Vec2 v = b->GetLinearVelocity();
    body->velocity_ = {v.x * PTM, v.y * PTM};
    body->angularVelocity_ = -radiansToDegrees(b->GetAngularVelocity());
    // Destroying the body ends its touching contacts (EndContact forgets rejected ones).
    impl_->world.DestroyBody(b);

    std::vector<PhysicsBody*>& bodies = impl_->bodies;
    PhysicsBody* last = bodies.back();
    bodies[body->worldIndex_] = last;
    last->worldIndex_ = body->worldIndex_;
    bodies.pop_back();

    body->world_ = nullptr;
    body->backendBody_ = nullptr;
    body->sync_.valid = false;
    ++body->generation_;
}

void PhysicsWorld::rebuildShape(PhysicsBody* body) {
    if (!body || body->world_ != this || impl_->world.IsLocked()) return;
    b2Body* b = backendOf(body);
    while (b2Fixture* f = b->GetFixtureList()) b->DestroyFixture(f);
    ++body->generation_;
    if (body->hasShape_) createFixture(body);
}

void PhysicsWorld::createFixture(PhysicsBody* body) {
    if (Node* node = body->node_) {
        body->shapeScaleX_ = relativeScale(node->scaleX_, body->attachScaleX_);
        body->shapeScaleY_ = relativeScale(node->scaleY_, body->attachScaleY_);
    }
    float sx = body->shapeScaleX_, sy = body->shapeScaleY_;
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (body->circle_) {
        circle.m_radius = std::max(body->radius_ * sx / PTM, MIN_EXTENT);
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(body->boxSize_.width * sx * 0.5f / PTM, MIN_EXTENT),
                     std::max(body->boxSize_.height * sy * 0.5f / PTM, MIN_EXTENT));
        def.shape = &box;
    }
    // The density that makes the body's mass the game's mass at this shape's area.
    def.density = body->mass_ / body->areaInMetres(sx, sy);
    // A body that pushes nothing needs only an overlap test: far cheaper than a contact manifold.
    def.isSensor = body->pushesNothing();
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    backendOf(body)->CreateFixture(&def);
}

void PhysicsWorld::followNodeScale(PhysicsBody* body) {
    const Node* node = body->node_;
    float sx = relativeScale(node->scaleX_, body->attachScaleX_);
    float sy = relativeScale(node->scaleY_, body->attachScaleY_);
    if (sx == body->shapeScaleX_ && sy == body->shapeScaleY_) return;
    b2Body* b = backendOf(body);
    b2Fixture* fixture = b->GetFixtureList();
    if (!fixture) return;
    // The shape is resized in place rather than rebuilt, so its touching contacts carry on instead of
    // beginning again on every frame of a scale action.
    body->shapeScaleX_ = sx;
    body->shapeScaleY_ = sy;
    if (body->circle_) {
        fixture->GetShape()->m_radius = std::max(body->radius_ * sx / PTM, MIN_EXTENT);
    } else {
        static_cast<b2PolygonShape*>(fixture->GetShape())
            ->SetAsBox(std::max(body->boxSize_.width * sx * 0.5f / PTM, MIN_EXTENT),
                       std::max(body->boxSize_.height * sy * 0.5f / PTM, MIN_EXTENT));
    }
    fixture->SetDensity(body->mass_ / body->areaInMetres(sx, sy));
    b->ResetMassData();
    b->SetTransform(b->GetPosition(), b->GetAngle()); // refreshes the broad-phase bounds
    b->SetAwake(true);
}

void PhysicsWorld::recordSync(PhysicsBody* body) {
    PhysicsBody::Sync& s = body->sync_;
    s.valid = body->node_ != nullptr;
    if (Node* node = body->node_) {
        s.localPosition = node->position_;
        s.localRotation = node->rotation_;
        s.parent = parentToWorld(node);
    }
    b2Body* b = backendOf(body);
    s.b2x = b->GetPosition().x;
    s.b2y = b->GetPosition().y;
    s.b2angle = b->GetAngle();
}

void PhysicsWorld::syncBodyFromNode(PhysicsBody* body) {
    if (!body || body->world_ != this || !body->node_ || impl_->writingBack || impl_->world.IsLocked())
        return;
    pushNodeToBody(body, parentToWorld(body->node_));
}

void PhysicsWorld::pushNodeToBody(PhysicsBody* body, const AffineTransform& parent) {
    const Node* node = body->node_;
    PhysicsBody::Sync& s = body->sync_;
    if (s.valid && node->position_ == s.localPosition && node->rotation_ == s.localRotation &&
        sameTransform(parent, s.parent))
        return;
    b2Body* b = backendOf(body);
    Vec2 position = parent.apply(node->position_);
    b->SetTransform(toMetres(position), -degreesToRadians(node->rotation_ + clockwiseDegrees(parent)));
    b->SetAwake(true);
    s.valid = true;
    s.localPosition = node->position_;
    s.localRotation = node->rotation_;
    s.parent = parent;
    s.b2x = b->GetPosition().x;
    s.b2y = b->GetPosition().y;
    s.b2angle = b->GetAngle();
}

void PhysicsWorld::pushAllNodes() {
    ParentTransformCache parents;
    for (PhysicsBody* body : impl_->bodies) {
        if (!body->node_) continue;
        followNodeScale(body);
        pushNodeToBody(body, parents.get(body->node_));
    }
}

void PhysicsWorld::applyForces() {
    for (PhysicsBody* body : impl_->bodies) {
        if (body->force_ == Vec2() || !body->dynamic_) continue;
        backendOf(body)->ApplyForceToCenter(toMetres(body->force_), true);
    }
}

void PhysicsWorld::writeBodyToNode(PhysicsBody* body, const AffineTransform& parent) {
    Node* node = body->node_;
    PhysicsBody::Sync& s = body->sync_;
    b2Body* b = backendOf(body);
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    if (p.x != s.b2x || p.y != s.b2y) node->setPosition(parent.inverse().apply({p.x * PTM, p.y * PTM}));
    if (angle != s.b2angle) node->setRotation(-radiansToDegrees(angle) - clockwiseDegrees(parent));
    s.valid = true;
    s.localPosition = node->position_;
    s.localRotation = node->rotation_;
    s.parent = parent;
    s.b2x = p.x;
    s.b2y = p.y;
    s.b2angle = angle;
}

void PhysicsWorld::writeBackAll() {
    ParentTransformCache parents;
    impl_->writingBack = true;
    for (PhysicsBody* body : impl_->bodies) {
        b2Body* b = backendOf(body);
        if (!body->node_ || !b->IsAwake()) continue;
        const PhysicsBody::Sync& s = body->sync_;
        if (b->GetPosition().x == s.b2x && b->GetPosition().y == s.b2y && b->GetAngle() == s.b2angle)
            continue;
        writeBodyToNode(body, parents.get(body->node_));
        // Moving a node with children may move other bodies' parents.
        if (body->node_->getChildrenCount() > 0) parents.invalidate();
    }
    impl_->writingBack = false;
}

void PhysicsWorld::dispatchContacts() {
    if (impl_->begun.empty()) return;
    std::vector<Impl::Begun> batch;
    batch.swap(impl_->begun);
    // A listener may remove nodes and bodies, or change them; a contact whose body left the world,
    // lost or changed its shape or changed node since the step is no longer delivered.
    auto current = [this](const Impl::Begun& c) {
        return c.a->world_ == this && c.b->world_ == this && c.a->generation_ == c.generationA &&
               c.b->generation_ == c.generationB && c.a->node_ == c.nodeA.get() &&
               c.b->node_ == c.nodeB.get();
    };
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (const Impl::Begun& c : batch) {
        if (!current(c)) continue;
        PhysicsContact contact(&c.a->shape_, &c.b->shape_);
        bool accepted = dispatcher.dispatchContactBegin(contact);
        if (!accepted && current(c)) impl_->rejected.insert(c.contact);
    }
}

} // namespace engine
