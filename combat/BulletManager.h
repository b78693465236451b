#pragma once
// Owner of every live bullet: the firing patterns, the per-frame steering and deferred removal.

#include "common/Enums.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <vector>

class Bullet;
class Enemy;

/// The process-wide bullet owner. Every firing routine builds its bullets here and hands them to
/// fireThisBullet, which adds them to the battle layer and to the list of their side.
class BulletManager {
  public:
    /// The single instance.
    static BulletManager& getInstance();

    /// True for BULLET_ENEMY and BULLET_ENEMY_LASER.
    static bool isEnemyBullet(_bullettype type);
    /// True for the beams: BULLET_HOVER_LASER..BULLET_LIGHTNING and BULLET_ENEMY_LASER.
    static bool isLaserType(_bullettype type);

    /// Puts a bullet into play: battle layer, its side's list, its sound, the shot count.
    void fireThisBullet(Bullet* bullet);
    /// The frame: homing protons, targeted beams, deferred removal of finished bullets.
    void update(float dt);
    /// Unlists (and releases) a bullet and removes it from its parent with clean-up; safe twice.
    void deleteBulletCallback(Bullet* bullet);
    /// Empties both lists and zeroes the shot count (start of a run).
    void reset();
    /// Every field back to its initial value (the pink curve included), as in a new process.
    void startFresh();
    /// A red bomb explosion of random scale 2-4 at a point; the int is unused.
    void showBombExplodsion(const engine::Vec2& position, int unused);

    // Ship guns.
    /// One plasma shot straight up.
    void playerFireBasic(const engine::Vec2& position);
    /// Green gun: plasma fans on volleys 4 and 9, the heavy laser on volley 9 at level 4.
    void playerFireGreen(int level, const engine::Vec2& position, int counter);
    /// Blue gun: a homing proton, a proton ring on volley 9, targeted beams at levels 3-4.
    void playerFireBlue(int level, const engine::Vec2& position, int counter, bool fromGhost);
    /// Red gun: 1, 2, 4 or 11 red shots by level.
    void playerFireRed(int level, const engine::Vec2& position, int counter);
    /// White gun: a small or large bomb, every volley or every other by level.
    void playerFireWhite(int level, const engine::Vec2& position, int counter);
    /// Rainbow gun: plasma on even volleys and a sweep of seven beams over volleys 0-6.
    void playerFireRainbow(const engine::Vec2& position, int counter);

    // Specials.
    /// One lightning bolt at a random enemy (or a random point).
    void PlayerFireLightning(const engine::Vec2& origin);
    /// The white Final Flash beam standing 50 above the origin.
    void PlayerFireGenkiLaser(const engine::Vec2& origin);
    /// Seven red shots rising from below the bottom edge.
    void PlayerFireSteelRainRed();
    /// The EMP shock wave at a position.
    void playerFireEMP(const engine::Vec2& position);

    // Drones.
    /// A targeted beam from the drone at a random enemy (none without a target).
    void buddyFireHoverLaser(const engine::Vec2& origin);
    /// A yellow beam standing up from the origin.
    void buddyFireLaser(const engine::Vec2& origin);
    /// A green beam standing up from the origin.
    void buddyFireGreen(const engine::Vec2& origin);
    /// Five red shots on crossing Bezier curves; sweeps the curve factor.
    void buddyFirePink(const engine::Vec2& origin);

    // Enemies.
    /// Straight down 3000 over 4.5 s.
    void enemyFireNormal(const engine::Vec2& position);
    /// From 120 below, straight down 3000 over 3.6 s.
    void enemyFireFast(const engine::Vec2& position);
    /// Aimed at where the ship is, 3000 units on vertically; `fast` takes 0.39 of the time.
    void enemyFireSniper(const engine::Vec2& start, bool fast);
    /// Down over `duration` while crossing the screen sideways over 4.5 s.
    void enemyFireVertical(const engine::Vec2& position, float duration);
    /// Straight up 3000 over 4.5 s.
    void enemyFireFromBack(const engine::Vec2& position);
    /// A mine from 45 out along `angle` (degrees), 3000 along it over 4.5 s.
    void enemyFireMine(const engine::Vec2& position, float angle);
    /// The boss laser hanging from 80 below a point down across the screen.
    void enemyFireBoss1Laser(const engine::Vec2& point);
    /// A fan of 15 shots around `angle` (degrees).
    void enemyFireBoss1Special(const engine::Vec2& start, float angle);

    /// Aim point and travel time of an aimed shot from `start` at the ship at `ship`.
    struct SniperAim {
        engine::Vec2 point; ///< end of the flight
        float time;         ///< seconds
    };
    /// The aimed shot's geometry. A start level with the ship flies 3000 horizontally toward it
    /// (straight right when exactly on it).
    static SniperAim computeSniperAim(const engine::Vec2& start, const engine::Vec2& ship, bool fast);

    /// Ship-side bullets on the field.
    const std::vector<engine::Ptr<Bullet>>& getPlayerBullets() const { return playerBullets; }
    /// Enemy bullets on the field.
    const std::vector<engine::Ptr<Bullet>>& getEnemyBullets() const { return enemyBullets; }
    /// Ship-side shots fired this run, shock waves excluded.
    int getShotCount() const { return shotCount; }

    /// The pink drone's curve height factor (process-wide).
    float getPinkCurveFactor() const { return static_cast<float>(pinkTenths) / 10.0f; }
    /// The pink drone's curve as the game carries it from run to run: the factor in tenths (1-10) and
    /// the step it moves by next (+1 or -1).
    struct PinkCurve {
        int tenths = 5;
        int step = 1;
    };
    PinkCurve getPinkCurve() const { return {pinkTenths, pinkStep}; }
    void setPinkCurve(PinkCurve curve) {
        pinkTenths = curve.tenths;
        pinkStep = curve.step;
    }

  private:
    BulletManager() = default;
    void fireStraight(Bullet* bullet, const engine::Vec2& delta, float time);
    void fireAngled(_bullettype type, const engine::Vec2& from, float angleDeg, float time, float rotation);
    void fireStandingBeam(_bullettype type, const engine::Vec2& position);
    void fireTargetedBeam(Enemy* target, const engine::Vec2& origin, const engine::Vec2& ship, bool fromGhost,
                          bool fromBuddy);
    void fireProtonRing(const engine::Vec2& position, int count, bool fromGhost);
    void steerHoming(Bullet* bullet, std::vector<Bullet*>& removal);
    void stretchBeam(Bullet* bullet);

    std::vector<engine::Ptr<Bullet>> playerBullets;
    std::vector<engine::Ptr<Bullet>> enemyBullets;
    int shotCount = 0;
    int pinkTenths = 5; ///< the pink curve factor in tenths
    int pinkStep = 1;
};
