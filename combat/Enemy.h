#pragma once
// Every hostile object of a stage: rocks, fighters, turrets, orbs, probes and the two bosses.

#include "combat/Handle.h"
#include "common/Enums.h"
#include "common/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/core/Sprite.h"

#include <string>
#include <vector>

class Bullet;

/// An enemy sprite with a physics body, hit points and its own firing routine. The stage manager
/// creates, moves and removes it; the enemy owns its damage, death and per-frame behaviour.
class Enemy : public engine::Sprite {
  public:
    /// Makes an enemy of a kind at a position, flying a movement id; null when its frame is missing.
    static engine::Ptr<Enemy> create(_enemyid id, const engine::Vec2& position, _moveid moveId);
    /// Makes a boss part at (0, 0) with move id 0 and links it to its boss.
    static engine::Ptr<Enemy> createBossParts(Enemy* boss, _enemyid part);
    /// Sprite frame of a kind ("rock_red_1.png" or "rock_red_2.png" at random for the rock); "" if unknown.
    static std::string getFileName(_enemyid id);

    /// Stores kind and move id, places the enemy and applies its kind's table row and routines.
    void initEnemy(_enemyid id, const engine::Vec2& position, _moveid moveId);
    /// Replaces the body: a circle of `radius` (a box of the bounding box for the second boss).
    void addPhysicsBody(float radius, float mass, int category, int contactMask, int collisionMask,
                        bool dynamic, bool rotationEnabled);
    /// Takes damage from a bullet kind: death sound, shake event and explosion, or a hit flash.
    void hitByBullet(float damage, _bullettype type);
    /// A contact began with another node (null allowed): ship-side bullets that are not harmless hurt.
    void onContact(engine::Node* other);
    /// Removal clean-up: clears homing targets, unlinks a part from its boss, arms a boss left alone.
    void killed();
    /// True for the two bosses' main bodies.
    bool isBossType() const;
    /// True for a boss whose parts are all gone.
    bool isBossAlone() const;
    /// True when some homing bullet or targeted beam has chosen this enemy.
    bool targetLocked() const { return !hoverBullets.empty(); }
    /// Records (and retains) a bullet aiming at this enemy.
    void addHoverBullet(Bullet* bullet);
    /// Keeps a hover enemy facing the ship (every 0.1 s).
    void updateSniper(float dt);

    /// The per-frame behaviour: first-frame starts, parts riding their boss, kamikaze pull, leaving.
    void update(float dt) override;

    // Fire routines; each fires one volley and schedules itself again on this enemy.
    /// Tri: a normal shot, again after 2-4 s.
    void fire();
    /// Disk: a normal shot, again after 0.8-1.5 s.
    void fireRapid();
    /// Yellow: a fast shot, again after 0.3 s.
    void fireRapidLine();
    /// Hover: an aimed shot, again after 1-2 s.
    void fireSniper();
    /// Vertical: a cross-screen shot when its path has a speed, again after 1 s.
    void fireVertical();
    /// Back: two upward shots, again after 0.3 s.
    void fireFromBack();
    /// Probe: one mine of the rotating burst, again after 0.1 s until 18 have flown.
    void fireMine();

    // Bosses.
    /// One decision of the first boss; schedules the next.
    void aiBoss1();
    /// One decision of the second boss; schedules the next.
    void aiBoss2();
    /// The first boss, alone, turns its nose to the ship (every 0.3 s).
    void updateBoss1(float dt);
    /// Second boss popcorn streams, or a gun's aimed fast shots.
    void updateBoss2Fire(float dt);
    /// First boss: a laser from each requested side whose part still lives.
    void fireBoss1Laser(bool left, bool right);
    /// Second boss: the main laser from 70 below its centre.
    void fireBoss2MainGun();
    /// Second boss: one popcorn from its width.
    void fireBoss2Popcorn();

    /// Moves since the first boss last attacked (process-wide).
    static ProcessWide<int> boss1MoveCount;
    /// Moves since the second boss last fired its laser volley (process-wide).
    static ProcessWide<int> boss2MoveCount;

    bool started = false; ///< the first per-frame update has run
    _enemyid enemyId = ENEMY_ROCK;
    _moveid moveId = MOVE_NONE;
    float hp = 0.0f;          ///< hit points; dead at or below 0
    Handle<Enemy> parent;     ///< a part's boss
    Handle<Enemy> laserPart;  ///< second boss: its laser part, null once destroyed
    Handle<Enemy> leftPart;   ///< a boss's left part, null once destroyed
    Handle<Enemy> rightPart;  ///< a boss's right part, null once destroyed
    bool awake = false;       ///< the probe is firing its burst
    float mineAngle = 360.0f; ///< probe burst direction, degrees
    int mineShots = 0;        ///< probe shots in the current burst
    /// Bullets that ever aimed at this enemy. They stay held, and the enemy stays target-locked, for
    /// as long as it lives, even after they are gone from the field: the game intends it.
    std::vector<engine::Ptr<Bullet>> hoverBullets;

    /// This enemy's entry for the handles that link to it.
    const HandleSlot<Enemy>& handleSlot() const { return handleSlot_; }

  protected:
    Enemy() = default;
    ~Enemy() override;

  private:
    HandleSlot<Enemy> handleSlot_{this};

    void firstFrame();
    void followBoss();
    void pullKamikaze();
    void startRoutines();
    void startTriSway();
    void startOrbLoop();
    void wakeProbe();
    void flashHit(_bullettype type);
    void announceDeath(_bullettype type);
    void giveBossItsBody(const Enemy* lastPart);
    void repeatAfter(float seconds, void (Enemy::*routine)());
    void boss1Special(bool alone);
    void boss1Attack(bool alone);
    void boss1Move();
    void moveBossTo(const engine::Vec2& to, float speed, int tag);
    void boss2Move(bool alone);
    void boss2LaserVolley();
    void boss2GunFire();
};
