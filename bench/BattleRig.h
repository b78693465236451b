#pragma once
// A real battle, headless, set up the way the menu sets one up, for the game-level benchmarks and the
// endurance run: the game's atlases, a throw-away settings store, null audio, a recording platform
// bridge, a seeded random sequence and auto-fire on.

#include "battle/GameScene.h"
#include "common/Enums.h"
#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "engine/host/headless/HeadlessHost.h"

#include <cstdint>
#include <memory>
#include <string>

/// One headless battle. The ship is kept alive by refilling its god time before every frame (the
/// game's own invulnerability after a hit), so the script runs out whatever reaches the ship.
class BattleRig {
  public:
    /// Starts a battle on `planet` with every random draw replayed from `seed`.
    BattleRig(_planetid planet, uint32_t seed);
    ~BattleRig();
    BattleRig(const BattleRig&) = delete;
    BattleRig& operator=(const BattleRig&) = delete;

    /// True when the battle scene was built and runs.
    bool ready() const { return layer_ != nullptr; }
    /// Drops the scheduled first wave and schedules the wave after `wavesToSkip` markers instead,
    /// counting those markers as reached (the stage manager's own beginSpawn).
    void skipWaves(int wavesToSkip);
    /// Drops the scheduled first round of the infinity list and starts round `round` from its first wave
    /// (the stage manager's own restart, which builds the list one round harder each time).
    void startInfinityRound(int round);
    /// One 1/60 s frame with the ship kept alive.
    void frame();
    /// Frames for `seconds` of game time.
    void runSeconds(double seconds);
    /// Draws every frame from now on with the offscreen OpenGL renderer; false when unavailable.
    bool enableRendering();
    /// Waits for the offscreen renderer to finish the frames drawn so far (nothing without one).
    void finishDrawing();
    /// True while the battle runs (not cleared, not over).
    bool running() const;

    /// The battle layer.
    GameScene* layer() const { return layer_; }
    /// The headless host driving the frames.
    engine::HeadlessHost& host() { return *host_; }
    /// Enemies on the field now.
    static int enemyCount();
    /// Bullets of both sides on the field now.
    static int bulletCount();

  private:
    void dropScheduledSpawns();

    std::string dataDir_;
    std::unique_ptr<engine::HeadlessHost> host_;
    engine::Ptr<engine::Scene> scene_;
    engine::Ptr<GameScene> layer_;
};
