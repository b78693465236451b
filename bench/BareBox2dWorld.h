#pragma once
// A plain Box2D world copied from a battle's physics world, for comparing the game's frame with a bare
// Box2D step over the same bodies.

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>

/// The same bodies, shapes, sensors and masks as a game world, each moving by the velocity that carried
/// it over the game's last frame (no teleports, no engine layer, no contact listener).
class BareBox2dWorld {
  public:
    /// Where each body of the game world stood: call once per frame to get the next copy's velocities.
    using Positions = std::unordered_map<const b2Body*, b2Vec2>;
    static Positions positionsOf(const b2World& world);

    /// Copies `world`; a body's velocity is its move since `before` over `dt` (its own velocity when new).
    BareBox2dWorld(const b2World& world, const Positions& before, float dt);

    /// One step as the game takes it (same iterations, no continuous collision); seconds spent.
    double timedStep(float dt);
    /// `steps` more steps; mean seconds per step. The first timed step never moves a body out of the
    /// broad-phase box Box2D fitted ahead of its motion on the copy's first step; a run of steps also
    /// pays the refits that velocity-driven bodies need every few steps.
    double timedSteps(float dt, int steps);
    int bodyCount() const { return world_->GetBodyCount(); }
    int sensorCount() const { return sensors_; }

  private:
    std::unique_ptr<b2World> world_;
    int sensors_ = 0;
};
