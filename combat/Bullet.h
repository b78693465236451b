#pragma once
// Every projectile and beam: the ship's shots, bombs and lasers, drone fire, specials, enemy shots.

#include "combat/Handle.h"
#include "common/Enums.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

class Enemy;

/// One bullet sprite with its kind's look, damage and body. The firing routine places it and gives
/// it its movement; the bullet manager lists, steers and removes it.
class Bullet : public engine::Sprite {
  public:
    /// A bullet of a kind (lightning picks a red, orange or yellow bolt); null when its frame is missing.
    static engine::Ptr<Bullet> create(_bullettype type);
    /// Sprite frame of a kind ("" when unknown); lightning draws one of its three frames at random.
    static std::string getFileName(_bullettype type);

    /// Stores the kind and base height, then sets z-order, look, scale, damage and body.
    void initBullet(_bullettype type);
    /// Aims a homing shot or targeted beam at an enemy (null clears); the enemy records the bullet.
    void setTargetEnemy(Enemy* enemy);
    /// True when the target is set and still in the scene.
    bool isTargetExist() const;
    /// A contact began with another node (null allowed): used up, bomb burst, or small explosion.
    void onContact(engine::Node* other);
    /// One burst of a bomb: damages every live enemy within the blast radius, then the next burst.
    void onBombExplosion();
    /// Off-screen removal and the spent enemy laser's shape removal.
    void update(float dt) override;

    /// Ship beam animation: sets width scale `widthScale` at once; fade 1.8 s, harmless after 0.04 s,
    /// narrowing.
    engine::Ptr<engine::ActionInterval> getDefaultLaserAction(float widthScale);
    /// Enemy beam animation: sets width scale `widthScale` at once; fade 1.9 s, harmless after 0.01 s,
    /// narrowing.
    engine::Ptr<engine::ActionInterval> getEnemyLaserAction(float widthScale);
    /// Lightning animation: flickers in after up to 0.1 s, fade 1.8 s, harmless after 0.05 s.
    engine::Ptr<engine::ActionInterval> getLightningLaserAction();

    engine::Vec2 velocity; ///< homing step, units per frame
    _bullettype bulletType = BULLET_PLASMA;
    bool fromBuddy = false;      ///< a targeted beam drawn from the drone
    int burstsLeft = 1;          ///< explosions a bomb still has to make
    Handle<Enemy> target;        ///< enemy a homing shot or targeted beam aims at
    bool homing = false;         ///< a proton steering toward its target
    bool fromGhost = false;      ///< fired from the ghost ship
    float baseHeight = 0.0f;     ///< unscaled sprite height, for stretching beams
    bool finished = false;       ///< done; the manager removes it next frame
    float damage = 1.0f;         ///< damage per hit
    bool harmless = false;       ///< a beam past its damaging moment
    engine::Vec2 targetPosition; ///< last known target position

  protected:
    Bullet() = default;

    bool bursting = false; ///< a bomb has begun its bursts

  private:
    void applyLook();
    void addBody();
    void removeNow();
    engine::Ptr<engine::ActionInterval> beamAction(float widthScale, float fadeTime, float wait,
                                                   const float (&steps)[3][2], bool setWidth);
};
