#include "BareBox2dWorld.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

namespace {

/// The game's mask rule as a Box2D filter: a pair meets when either pushes or reports.
b2Filter filterOf(const b2Fixture& fixture) {
    b2Filter filter;
    auto* body =
        reinterpret_cast<const engine::PhysicsBody*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
    if (!body) return filter;
    filter.categoryBits = uint16_t(body->getCategoryBitmask());
    filter.maskBits = uint16_t(body->getCollisionBitmask() | body->getContactTestBitmask());
    return filter;
}

} // namespace

BareBox2dWorld::Positions BareBox2dWorld::positionsOf(const b2World& world) {
    Positions positions;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) positions[b] = b->GetPosition();
    return positions;
}

BareBox2dWorld::BareBox2dWorld(const b2World& world, const Positions& before, float dt)
    : world_(std::make_unique<b2World>(world.GetGravity())) {
    world_->SetContinuousPhysics(false);
    for (const b2Body* source = world.GetBodyList(); source; source = source->GetNext()) {
        b2BodyDef def;
        def.type = source->GetType();
        def.position = source->GetPosition();
        def.angle = source->GetAngle();
        def.fixedRotation = source->IsFixedRotation();
        def.gravityScale = source->GetGravityScale();
        // A body made this frame may sit at a freed body's address: a jump of a metre or more is not a move.
        auto found = before.find(source);
        b2Vec2 moved = found != before.end() ? source->GetPosition() - found->second : b2Vec2(1e9f, 0.0f);
        def.linearVelocity = moved.Length() < 1.0f ? (1.0f / dt) * moved : source->GetLinearVelocity();
        b2Body* copy = world_->CreateBody(&def);
        for (const b2Fixture* f = source->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fixture;
            fixture.shape = f->GetShape();
            fixture.density = f->GetDensity();
            fixture.isSensor = f->IsSensor();
            fixture.filter = filterOf(*f);
            copy->CreateFixture(&fixture);
            if (f->IsSensor()) ++sensors_;
        }
    }
    // The first step finds every pair; the timed one is the steady step that follows.
    world_->Step(dt, engine::PhysicsWorld::VELOCITY_ITERATIONS, engine::PhysicsWorld::POSITION_ITERATIONS);
}

double BareBox2dWorld::timedStep(float dt) {
    auto begin = std::chrono::steady_clock::now();
    world_->Step(dt, engine::PhysicsWorld::VELOCITY_ITERATIONS, engine::PhysicsWorld::POSITION_ITERATIONS);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double BareBox2dWorld::timedSteps(float dt, int steps) {
    double total = 0.0;
    for (int i = 0; i < steps; ++i) total += timedStep(dt);
    return steps > 0 ? total / steps : 0.0;
}
