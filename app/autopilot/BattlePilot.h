#pragma once
// The autopilot's hand in the battle: steers by dragging, dodges, collects, fires the special and
// warps out of walls it cannot pass.

#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "engine/host/headless/ReplayInput.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Enemy;
class GameScene;
class Player;

/// Looks at the field every frame (ship, enemies, bullets, items, the special ring) and answers
/// with touches only: one finger held down and moved for relative steering, a tap on the ring when
/// the special has recharged and enemies are about, and a double tap to warp when every nearby spot
/// is about to be hit. It predicts each threat's box from its movement since the last frame; a shot
/// seen for the first time moves as the kind of enemy that fired it shoots. The columns under boss
/// parts that fire beams count as dangerous before a beam appears. Near probes it holds its fire.
class BattlePilot {
  public:
    /// One frame of play; sends touches through `input`.
    void step(uint64_t frame, engine::ReplayInput& input);
    /// Double taps made to warp.
    int getWarpTaps() const { return warpTaps_; }

  private:
    /// Something that hurts on contact: its box in layer units, its movement per frame and how much
    /// an overlap with it counts.
    struct Threat {
        engine::Rect box;
        engine::Vec2 velocity;
        float weight = 1.0f;
    };
    void startBattle(GameScene* battle);
    void look(GameScene& battle, const Player& ship);
    engine::Rect boxInLayer(const engine::Node& node) const;
    void addThreat(const engine::Node& node, bool shot, const Player& ship);
    /// Movement since the last frame of a node seen in both frames, else none.
    engine::Vec2 trackedVelocity(const void* node) const;
    void addMuzzle(const Enemy& enemy);
    void addBeamColumn(const Enemy& part);
    engine::Vec2 firstFrameVelocity(const engine::Vec2& at, const Player& ship) const;
    float danger(const engine::Vec2& at, int horizon) const;
    float placePenalty(const engine::Vec2& at) const;
    bool underSleepingProbe(const engine::Vec2& at) const;
    engine::Vec2 goal(const Player& ship) const;
    engine::Vec2 chooseStep(const Player& ship, float& bestDanger) const;
    bool findWarp(const Player& ship, float currentDanger, engine::Vec2& to) const;
    void drag(uint64_t frame, GameScene& battle, const engine::Vec2& shipMove, engine::ReplayInput& input);
    void liftFinger(engine::ReplayInput& input);
    void tapSpecial(uint64_t frame, GameScene& battle, const Player& ship, engine::ReplayInput& input);
    void tap(engine::ReplayInput& input, const engine::Vec2& screenPoint);
    bool nearRing(GameScene& battle, const engine::Vec2& screenPoint) const;

    GameScene* battle_ = nullptr;
    std::unordered_map<const void*, engine::Vec2> lastPositions_;
    std::unordered_map<const void*, engine::Vec2> positions_;
    std::vector<Threat> threats_;
    std::vector<engine::Vec2> beamColumns_; ///< centres of the parts that fire beams downwards
    std::vector<engine::Rect> sleepingProbes_;
    bool turretLeft_ = false;  ///< a turret flies down the left half
    bool turretRight_ = false; ///< a turret flies down the right half
    float shipRadius_ = 40.0f;
    engine::Vec2 area_; ///< upper corner of the area the ship can reach (layer units)
    float topLimit_ = 0.0f;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    uint64_t lastTouchDown_ = 0;
    bool warpPending_ = false;
    engine::Vec2 warpPoint_;
    uint64_t warpFirstTap_ = 0;
    uint64_t lastWarp_ = 0;
    uint64_t lastSpecial_ = 0;
    int warpTaps_ = 0;
    engine::Vec2 goal_;
};
