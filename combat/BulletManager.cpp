/*
 * Builds each bullet a gun, special, drone or enemy fires, and keeps it listed until it is
 * removed. A firing routine creates the bullet, places it, attaches its movement if it has one,
 * and passes it to fireThisBullet, which parents it to the game layer and lists it by side.
 * Travelling shots carry an action that ends in deleteBulletCallback, while homing protons and
 * targeted beams are moved by update frame by frame. Bullets flagged as finished are also
 * collected by update, which queues their deletion as an action on the bullet. Both lists, the
 * shot count and the pink curve live in the single instance, so the delayed callbacks look it up
 * again when they run.
 */
#include "combat/BulletManager.h"

#include "combat/BattleContext.h"
#include "combat/Buddy.h"
#include "combat/Bullet.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "common/ProcessState.h"
#include "common/SoundManager.h"
#include "common/ZelkUtil.h"
#include "engine/base/PortableMath.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// This object exists for the effect of its constructor, which enrols the callback under the
// Objects phase. The manager is looked up inside the lambda, so it is fetched when the callback
// runs.
const ProcessState::Enrolment kFreshBullets(ProcessState::Phase::Objects,
                                            [] { BulletManager::getInstance().startFresh(); });

constexpr float kDegToRad = 0.017453292f;
// Length of a straight flight in scene units. Speed follows from the time passed with it: 3000
// over 1.1 s is about 2727 units per second.
constexpr float kTravel = 3000.0f;
// Units per frame at time scale 1, not per second, because steerHoming ignores the frame time.
constexpr float kHomingSpeed = 33.0f;
// How far past a screen edge a proton without a target may coast before it is finished.
constexpr float kHomingMargin = 50.0f;

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

/// Unit vector along an angle in degrees; round-off below 1e-6 is dropped so axis shots stay exact.
Vec2 direction(float degrees) {
    auto clean = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
    return {clean(PortableMath::cos(degrees * kDegToRad)), clean(PortableMath::sin(degrees * kDegToRad))};
}

/// Green fan pairs: (level needed, left angle, right angle, left rotation).
struct GreenPair {
    int level;
    float leftAngle;
    float rightAngle;
    float leftRotation;
};
// Rows must stay in rising level order, because playerFireGreen stops at the first row above the
// gun's level. The rotation only turns the sprite and the angle sets the path: the first pair
// flies 5 degrees off vertical and is turned by 10.
constexpr GreenPair kGreenPairs[] = {{2, 95, 85, -10}, {3, 100, 80, -20}, {4, 105, 75, -30}};

/// One red shot: (offset x, offset y, angle).
struct RedShot {
    float dx;
    float dy;
    float angle;
};
constexpr RedShot kRedLevel1[] = {{0, 50, 90}};
// From level 2 the rows add up, and this pair replaces the single centre shot of level 1. Level 3
// fires this row and the next, 2 + 2 = 4 shots; level 4 adds seven more for 11. Angles come in
// mirrored pairs around 90, which is straight up.
constexpr RedShot kRedLevel2[] = {{-30, 50, 90}, {30, 50, 90}};
constexpr RedShot kRedLevel3[] = {{0, 30, 64}, {0, 30, 116}};
constexpr RedShot kRedLevel4[] = {{0, 5, 129}, {0, 5, 51}, {0, 5, 103}, {0, 5, 77},
                                  {0, 5, 140}, {0, 5, 40}, {0, 5, 90}};

/// White gun by level 1-4: bomb kind and whether it fires on odd volleys too.
struct WhiteLevel {
    _bullettype bomb;
    bool everyVolley;
};
// Indexed by level - 1, so the order of the rows is the order of the levels.
constexpr WhiteLevel kWhiteLevels[] = {{BULLET_BOMB_SMALL, false},
                                       {BULLET_BOMB_SMALL, true},
                                       {BULLET_BOMB_LARGE, false},
                                       {BULLET_BOMB_LARGE, true}};

/// Rainbow sweep, volleys 0-6: beam kind and rotation.
struct RainbowBeam {
    _bullettype beam;
    float rotation;
};
// Indexed by the volley counter. Negative rotations lean left and positive ones right, so the
// sweep runs from left to right.
constexpr RainbowBeam kRainbowBeams[] = {
    {BULLET_LASER_RED, -45}, {BULLET_LASER_ORANGE, -30}, {BULLET_LASER_YELLOW, -15}, {BULLET_LASER_GREEN, 0},
    {BULLET_LASER_BLUE, 15}, {BULLET_LASER_INDIGO, 30},  {BULLET_LASER_VIOLET, 45}};

// Sideways reach of each pink curve. The values mirror around 0, so the outer shots cross in pairs
// and the middle one keeps to a vertical line.
constexpr float kPinkOffsets[] = {-1600, -800, 0, 800, 1600};

/// A point anywhere on the screen. The height is drawn first, as recorded runs did, on every compiler.
Vec2 randomPointOn(const Size& screen) {
    ZelkUtil& util = ZelkUtil::getInstance();
    // Two separate statements fix the order of the draws. As arguments of one function call they
    // could be evaluated in either order, and the same random sequence would give different
    // points.
    float y = util.randomFloat(0.0f, screen.height);
    float x = util.randomFloat(0.0f, screen.width);
    return {x, y};
}

} // namespace

BulletManager& BulletManager::getInstance() {
    // Never destroyed: its bullets must not outlive the engine at process exit.
    static BulletManager* instance = new BulletManager();
    return *instance;
}

// Decides which list a bullet belongs to, both when it is fired and when it is deleted. A listed
// bullet must therefore not change to a kind of the other side, or the deletion would search the
// wrong list.
bool BulletManager::isEnemyBullet(_bullettype type) {
    return type == BULLET_ENEMY || type == BULLET_ENEMY_LASER;
}

bool BulletManager::isLaserType(_bullettype type) {
    // The kind's distance from BULLET_HOVER_LASER picks one bit of the mask. 0x17ff has bits 0 to
    // 10 and bit 12 set, so the kind at distance 11 is not a beam. The range test comes first
    // because shifting by a negative count or by 32 is undefined. Reordering the enum means
    // recomputing the mask.
    int bit = static_cast<int>(type) - BULLET_HOVER_LASER;
    return bit >= 0 && bit < 32 && ((0x17ffu >> bit) & 1u) != 0;
}

void BulletManager::fireThisBullet(Bullet* bullet) {
    if (bullet == nullptr) return;
    // Without a game layer the bullet gets no parent here, but it is still listed, sounded and
    // counted below.
    if (Node* layer = BattleContext::findGameLayer()) layer->addChild(bullet, bullet->getLocalZOrder());
    SoundManager& sound = SoundManager::getInstance();
    _bullettype type = bullet->bulletType;
    if (isEnemyBullet(type)) {
        enemyBullets.emplace_back(bullet);
        if (isLaserType(type))
            sound.playPlayerLaser();
        else
            sound.playEnemyFire();
        return;
    }
    playerBullets.emplace_back(bullet);
    // The shock wave is listed like other ship bullets, but leaves before the shot count and the
    // firing sound.
    if (type == BULLET_EMP_WAVE) return;
    ++shotCount;
    if (isLaserType(type))
        sound.playPlayerLaser();
    else
        sound.playPlayerFire();
}

void BulletManager::deleteBulletCallback(Bullet* bullet) {
    if (bullet == nullptr) return;
    // Erasing the list entry and leaving the parent may drop the other references, so this one
    // keeps the bullet alive until the function ends.
    Ptr<Bullet> hold(bullet);
    auto& list = isEnemyBullet(bullet->bulletType) ? enemyBullets : playerBullets;
    auto it = std::find(list.begin(), list.end(), hold);
    // A second call for the same bullet finds no entry and skips the erase.
    if (it != list.end()) list.erase(it);
    bullet->removeFromParentAndCleanup(true);
}

void BulletManager::startFresh() {
    *this = BulletManager();
}

// Drops the manager's references without detaching sprites from their layer. The pink curve is
// left as it is, so it carries on into the next run; startFresh is the call that puts it back.
void BulletManager::reset() {
    playerBullets.clear();
    enemyBullets.clear();
    shotCount = 0;
}

void BulletManager::showBombExplodsion(const Vec2& position, int unused) {
    (void)unused;
    BattleContext::explodeAt(position, ZelkUtil::getInstance().randomInt(2, 4), true);
}

void BulletManager::update(float dt) {
    (void)dt;
    std::vector<Bullet*> removal;
    // Walks a copy, because stretchBeam can hit an enemy in mid-loop and whatever follows from
    // that hit may change the list. The copy also keeps the raw pointers in removal valid until
    // the end of the frame's work.
    std::vector<Ptr<Bullet>> walk = playerBullets;
    for (const Ptr<Bullet>& bullet : walk) {
        if (bullet->finished) {
            removal.push_back(bullet);
            continue;
        }
        // Ring protons are not homing during their flight outwards, so they are left to their
        // action until it sets the flag.
        if (bullet->bulletType == BULLET_PROTON && bullet->homing)
            steerHoming(bullet, removal);
        else if (bullet->bulletType == BULLET_HOVER_LASER || bullet->bulletType == BULLET_LIGHTNING)
            stretchBeam(bullet);
    }
    // Enemy bullets get no steering here. The list itself can be walked, since nothing is erased
    // in this loop.
    for (const Ptr<Bullet>& bullet : enemyBullets)
        if (bullet->finished) removal.push_back(bullet);
    // Deletion is queued as an action on each bullet instead of being done on the spot. Protons
    // fade out for 0.1 s first; other kinds go without a fade.
    for (Bullet* bullet : removal) {
        auto remove =
            CallFunc::create([bullet] { BulletManager::getInstance().deleteBulletCallback(bullet); });
        if (bullet->bulletType == BULLET_PROTON)
            bullet->runAction(Sequence::create({FadeOut::create(0.1f), remove}));
        else
            bullet->runAction(remove);
    }
}

// Moves a proton one step per frame: toward its target while that exists, otherwise on along its
// last step. A lost target is not replaced here.
void BulletManager::steerHoming(Bullet* bullet, std::vector<Bullet*>& removal) {
    if (bullet->isTargetExist()) {
        Vec2 d = bullet->target->getPosition() - bullet->getPosition();
        float length = d.length();
        // A proton exactly on its target has no direction, and dividing by zero length would spoil
        // its position, so it stays put with its old velocity.
        if (length > 0.0f) {
            // The direction is scaled to a fixed step. A target 300 right and 400 up is 500 away,
            // giving (0.6, 0.8) and a step of (19.8, 26.4) at time scale 1. The time scale is
            // multiplied in by hand because this movement is not an action.
            bullet->velocity =
                d / length * kHomingSpeed * Director::getInstance().getScheduler().getTimeScale();
            bullet->setPosition(bullet->getPosition() + bullet->velocity);
        }
        return;
    }
    Size visible = visibleSize();
    const Vec2& p = bullet->getPosition();
    // Zero velocity means the proton never took a step toward a target, so without this test it
    // would hang in place for good. The other tests end it once it is over 50 units outside the
    // screen.
    if (bullet->velocity == Vec2() || p.x < -kHomingMargin || p.x > visible.width + kHomingMargin ||
        p.y < -kHomingMargin || p.y > visible.height + kHomingMargin) {
        bullet->finished = true;
        removal.push_back(bullet);
        return;
    }
    bullet->setPosition(p + bullet->velocity);
}

// Re-lays a targeted beam or lightning bolt between its shooter and its target each frame, so it
// follows both as they move. The shooter is the ghost ship, the drone or the ship itself,
// according to the bullet's flags.
void BulletManager::stretchBeam(Bullet* bullet) {
    Player* ship = Player::getInstance();
    if (ship == nullptr) return;
    bool targetAlive = bullet->isTargetExist();
    // The last position is kept, so the beam goes on pointing there after its target is gone.
    if (targetAlive) bullet->targetPosition = bullet->target->getPosition();
    Vec2 origin = bullet->fromGhost ? ship->getGhostShipPosition() : ship->getPosition();
    if (bullet->fromBuddy && ship->buddy) origin = ship->buddy->getPosition();
    Vec2 to = bullet->targetPosition;
    float angle = ZelkUtil::getInstance().getAngle(origin, to);
    float distance = to.distance(origin);
    // The beam is placed by its middle, halfway along the line. Angles count anticlockwise from
    // the right and rotation clockwise from upright, hence 90 - angle. For a target 400 straight
    // above and a base height of 100, the beam sits 200 up with rotation 0 and vertical scale 4.
    bullet->setPosition(origin + direction(angle) * (distance * 0.5f));
    bullet->setRotation(90.0f - angle);
    if (bullet->baseHeight > 0.0f) bullet->setScaleY(distance / bullet->baseHeight);
    // The hit lands on the first frame with a live target, and the flag then keeps later frames
    // from hitting again. A beam already made harmless by its animation deals nothing here.
    if (targetAlive && !bullet->harmless) {
        bullet->target->hitByBullet(bullet->damage, bullet->bulletType);
        bullet->harmless = true;
    }
}

// --- shared tails -------------------------------------------------------------------------------

void BulletManager::fireStraight(Bullet* bullet, const Vec2& delta, float time) {
    // Deletion is the last step of the flight, so the time given also limits how long the bullet
    // lives.
    bullet->runAction(Sequence::create({MoveBy::create(time, delta), CallFunc::create([bullet] {
                                            BulletManager::getInstance().deleteBulletCallback(bullet);
                                        })}));
    fireThisBullet(bullet);
}

// angleDeg sets the path, with 90 up and 270 down, while rotation only turns the sprite. When the
// bullet can't be created, the shot is silently skipped.
void BulletManager::fireAngled(_bullettype type, const Vec2& from, float angleDeg, float time,
                               float rotation) {
    auto bullet = Bullet::create(type);
    if (!bullet) return;
    bullet->setPosition(from);
    bullet->setRotation(rotation);
    fireStraight(bullet, direction(angleDeg) * kTravel, time);
}

// No movement or end callback is attached here, so the beam stays listed until its finished flag
// is set and update removes it.
void BulletManager::fireStandingBeam(_bullettype type, const Vec2& position) {
    auto beam = Bullet::create(type);
    if (!beam) return;
    beam->setPosition(position);
    fireThisBullet(beam);
}

// Lays out the beam for its first moment; from then on stretchBeam recomputes it from the live
// positions. The target must not be null, which both callers check.
void BulletManager::fireTargetedBeam(Enemy* target, const Vec2& origin, const Vec2& ship, bool fromGhost,
                                     bool fromBuddy) {
    auto beam = Bullet::create(BULLET_HOVER_LASER);
    if (!beam) return;
    beam->fromGhost = fromGhost;
    beam->fromBuddy = fromBuddy;
    float angle = ZelkUtil::getInstance().getAngle(origin, target->getPosition());
    float distance = ship.distance(target->getPosition());
    beam->setScaleX(6.0f);
    // Measured before the rotation is set, because the bounding box of a tilted sprite no longer
    // gives the beam's own length.
    float height = beam->getBoundingBox().size.height;
    if (height > 0.0f) beam->setScaleY(distance / height);
    beam->setRotation(90.0f - angle);
    beam->setPosition(origin + direction(angle) * (distance * 0.5f));
    beam->targetPosition = target->getPosition();
    beam->setTargetEnemy(target);
    fireThisBullet(beam);
}

// --- ship guns ----------------------------------------------------------------------------------

void BulletManager::playerFireBasic(const Vec2& position) {
    fireAngled(BULLET_PLASMA, position, 90, 1.1f, 0);
}

// Fires the centre shot on every call and adds the fan only on volleys 4 and 9. The level is
// clamped, so 0 behaves like 1. At level 3 the fan loop fires two pairs and breaks at the third,
// for five shots in all.
void BulletManager::playerFireGreen(int level, const Vec2& position, int counter) {
    level = std::clamp(level, 1, 4);
    fireAngled(BULLET_PLASMA, position + Vec2(0, 15), 90, 1.1f, 0);
    if (counter != 4 && counter != 9) return;
    for (const GreenPair& pair : kGreenPairs) {
        if (level < pair.level) break;
        fireAngled(BULLET_PLASMA, position + Vec2(-30, 15), pair.leftAngle, 1.1f, pair.leftRotation);
        fireAngled(BULLET_PLASMA, position + Vec2(30, 15), pair.rightAngle, 1.1f, -pair.leftRotation);
    }
    if (level == 4 && counter == 9) {
        auto beam = Bullet::create(BULLET_LASER_GREEN_HEAVY);
        if (!beam) return;
        // The sprite is placed by its centre, so half its height plus 70 puts its lower edge 70
        // above the given position.
        beam->setPosition(position + Vec2(0, beam->getBoundingBox().size.height * 0.5f + 70));
        fireThisBullet(beam);
    }
}

// Fires up to two things per volley: a homing proton if there is an enemy, then either a ring or a
// targeted beam. The proton and the beam draw their targets separately and may go for different
// enemies.
void BulletManager::playerFireBlue(int level, const Vec2& position, int counter, bool fromGhost) {
    if (level <= 0) return;
    const EnemyField& field = EnemyField::getInstance();
    if (Enemy* target = field.getRandomEnemy(false)) {
        auto proton = Bullet::create(BULLET_PROTON);
        if (proton) {
            proton->setPosition(position);
            proton->fromGhost = fromGhost;
            proton->setTargetEnemy(target);
            // Without this flag update would not steer the proton, and it has no movement action
            // of its own.
            proton->homing = true;
            fireThisBullet(proton);
        }
    }
    if (level >= 2 && counter == 9) {
        // The ring needs no enemy at this point, because its protons choose their targets later.
        fireProtonRing(position, level == 4 ? 18 : 6, fromGhost);
        return;
    }
    // Level 3 fires beams on volleys 1 to 3 and level 4 on volleys 1 to 7. Level 2 has the ring
    // but no beams.
    bool beamVolley =
        (level == 3 && counter >= 1 && counter <= 3) || (level >= 4 && counter >= 1 && counter <= 7);
    if (!beamVolley) return;
    Enemy* target = field.getRandomEnemy(false);
    if (target == nullptr) return;
    Player* ship = Player::getInstance();
    fireTargetedBeam(target, position, ship != nullptr ? ship->getPosition() : position, fromGhost, false);
}

void BulletManager::fireProtonRing(const Vec2& position, int count, bool fromGhost) {
    // Drawn once for the whole ring, so the ring is turned as a unit and its spacing stays even:
    // 60 degrees for 6 protons, 20 for 18.
    float offset = ZelkUtil::getInstance().randomFloat(0.0f, 20.0f);
    for (int i = 0; i < count; ++i) {
        auto proton = Bullet::create(BULLET_PROTON);
        if (!proton) continue;
        float radians = static_cast<float>(i) * (360.0f / static_cast<float>(count)) * kDegToRad + offset;
        Vec2 out(PortableMath::cos(radians) * 130.0f, PortableMath::sin(radians) * 130.0f);
        proton->setPosition(position);
        proton->fromGhost = fromGhost;
        Bullet* raw = proton;
        // Each proton glides 130 units out in 0.7 s and picks its enemy on arrival, so the ring
        // can spread over several targets. If there is no enemy then, its velocity is still zero
        // and steerHoming finishes it on its next pass.
        proton->runAction(
            Sequence::create({EaseOut(MoveTo::create(0.7f, position + out), 2.0f), CallFunc::create([raw] {
                                  raw->homing = true;
                                  raw->setTargetEnemy(EnemyField::getInstance().getRandomEnemy(false));
                              })}));
        fireThisBullet(proton);
    }
}

void BulletManager::playerFireRed(int level, const Vec2& position, int counter) {
    (void)counter;
    level = std::clamp(level, 1, 4);
    auto volley = [&](const auto& shots) {
        for (const RedShot& shot : shots)
            fireAngled(BULLET_RED, position + Vec2(shot.dx, shot.dy), shot.angle, 0.8f, 0);
    };
    if (level == 1) {
        volley(kRedLevel1);
        return;
    }
    volley(kRedLevel2);
    if (level >= 3) volley(kRedLevel3);
    if (level >= 4) volley(kRedLevel4);
}

void BulletManager::playerFireWhite(int level, const Vec2& position, int counter) {
    // Levels outside 1 to 4 fire nothing instead of being clamped, which also keeps the table
    // index in range.
    if (level < 1 || level > 4) return;
    const WhiteLevel& row = kWhiteLevels[level - 1];
    // Levels 1 and 3 fire only on even volleys.
    if (!row.everyVolley && counter % 2 != 0) return;
    auto bomb = Bullet::create(row.bomb);
    if (!bomb) return;
    bomb->setPosition(position);
    Bullet* raw = bomb;
    bomb->runAction(Sequence::create(
        {EaseIn(MoveBy::create(1.35f, Vec2(0, kTravel)), 1.5f),
         CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
    fireThisBullet(bomb);
}

void BulletManager::playerFireRainbow(const Vec2& position, int counter) {
    if (counter % 2 == 0) playerFireBasic(position);
    // Guards the table index. Later volleys fire no beam, only the plasma shot when the counter is
    // even.
    if (counter < 0 || counter > 6) return;
    const RainbowBeam& row = kRainbowBeams[counter];
    auto beam = Bullet::create(row.beam);
    if (!beam) return;
    beam->setRotation(row.rotation);
    // The beam's centre lies half a screen height out along its own lean. Volley 0 has rotation
    // -45, so the direction is 135 degrees, up and to the left.
    beam->setPosition(position + direction(90.0f - row.rotation) * (visibleSize().height * 0.5f));
    fireThisBullet(beam);
}

// --- specials -----------------------------------------------------------------------------------

void BulletManager::PlayerFireLightning(const Vec2& origin) {
    auto bolt = Bullet::create(BULLET_LIGHTNING);
    if (!bolt) return;
    ZelkUtil& util = ZelkUtil::getInstance();
    Enemy* enemy = EnemyField::getInstance().getRandomEnemy(false);
    Size visible = visibleSize();
    // With no enemy the bolt still strikes somewhere on the screen. It then has no target, so
    // stretchBeam keeps it pointing at this spot and deals no damage.
    Vec2 to = enemy != nullptr ? enemy->getPosition() : randomPointOn(visible);
    bolt->targetPosition = to;
    float angle = util.getAngle(origin, to);
    float distance = origin.distance(to);
    bolt->setScaleX(7.0f);
    // Read before the rotation below, while the box still shows the bolt's own length.
    float height = bolt->getBoundingBox().size.height;
    if (height > 0.0f) bolt->setScaleY(distance / height);
    bolt->setRotation(90.0f - angle);
    bolt->setPosition(origin + direction(angle) * (distance * 0.5f));
    if (enemy != nullptr) bolt->setTargetEnemy(enemy);
    fireThisBullet(bolt);
}

void BulletManager::PlayerFireGenkiLaser(const Vec2& origin) {
    auto beam = Bullet::create(BULLET_LASER_WHITE);
    if (!beam) return;
    beam->setPosition(origin + Vec2(0, beam->getBoundingBox().size.height * 0.5f + 50));
    fireThisBullet(beam);
}

void BulletManager::PlayerFireSteelRainRed() {
    ZelkUtil& util = ZelkUtil::getInstance();
    Size visible = visibleSize();
    for (int i = 0; i < 7; ++i) {
        auto shot = Bullet::create(BULLET_RED);
        if (!shot) continue;
        float h = shot->getBoundingBox().size.height;
        // Starts two sprite heights below the bottom edge, out of view. The move adds those two
        // heights plus the screen height, so the flight ends with the shot's centre at the top
        // edge.
        shot->setPosition(util.randomFloat(0.0f, visible.width), -2.0f * h);
        float wait = util.randomFloat(0.02f, 0.08f);
        float drift = static_cast<float>(util.randomInt(-100, 100));
        Bullet* raw = shot;
        shot->runAction(Sequence::create(
            {DelayTime::create(wait),
             EaseIn(MoveBy::create(0.65f, Vec2(drift, 2.0f * h + visible.height)), 3.0f),
             CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
        // Runs at once for all seven shots, so they are listed, counted and sounded before their
        // short waits are over.
        fireThisBullet(shot);
    }
}

void BulletManager::playerFireEMP(const Vec2& position) {
    auto wave = Bullet::create(BULLET_EMP_WAVE);
    if (!wave) return;
    wave->setPosition(position);
    fireThisBullet(wave);
}

// --- drones -------------------------------------------------------------------------------------

void BulletManager::buddyFireHoverLaser(const Vec2& origin) {
    Enemy* target = EnemyField::getInstance().getRandomEnemy(true);
    if (target == nullptr) return;
    Player* ship = Player::getInstance();
    // The last argument marks the beam as the drone's, which makes stretchBeam follow the drone
    // while the ship has one and the ship otherwise.
    fireTargetedBeam(target, origin, ship != nullptr ? ship->getPosition() : origin, false, true);
}

void BulletManager::buddyFireLaser(const Vec2& origin) {
    // Half a screen height up is where the beam's centre goes, since sprites are placed by their
    // middle.
    fireStandingBeam(BULLET_LASER_YELLOW, origin + Vec2(0, visibleSize().height * 0.5f));
}

void BulletManager::buddyFireGreen(const Vec2& origin) {
    fireStandingBeam(BULLET_LASER_GREEN, origin + Vec2(0, visibleSize().height * 0.5f));
}

void BulletManager::buddyFirePink(const Vec2& origin) {
    // Read once before the loop, so all five shots of a volley share the same factor.
    float g = getPinkCurveFactor();
    for (float a : kPinkOffsets) {
        auto shot = Bullet::create(BULLET_RED);
        if (!shot) continue;
        shot->setPosition(origin);
        Bullet* raw = shot;
        BezierConfig curve{Vec2(0, 0), Vec2(a, kTravel * g), Vec2(-a, kTravel)};
        shot->runAction(Sequence::create(
            {EaseInOut(BezierBy::create(0.56f, curve), 1.1f),
             CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
        fireThisBullet(shot);
    }
    // The factor moves in exact tenths so it turns at 1.0 and below 0.2 without drifting.
    pinkTenths += pinkStep;
    // From the starting 5 the factor climbs to 10, turns, falls to 1 and turns again. The step
    // flips as soon as an end is reached, so 10 must go with -1 and 1 with +1. A curve set from
    // outside has to keep to that: 10 with +1 would go to 11, flip, return to 10, flip again and
    // never get away.
    if (pinkTenths >= 10 || pinkTenths < 2) pinkStep = -pinkStep;
}

// --- enemies ------------------------------------------------------------------------------------

void BulletManager::enemyFireNormal(const Vec2& position) {
    fireAngled(BULLET_ENEMY, position, 270, 4.5f, 0);
}

void BulletManager::enemyFireFast(const Vec2& position) {
    fireAngled(BULLET_ENEMY, position + Vec2(0, -120), 270, 3.6f, 0);
}

void BulletManager::enemyFireFromBack(const Vec2& position) {
    fireAngled(BULLET_ENEMY, position, 90, 4.5f, 0);
}

void BulletManager::enemyFireVertical(const Vec2& position, float duration) {
    auto shot = Bullet::create(BULLET_ENEMY);
    if (!shot) return;
    float width = visibleSize().width;
    // Crosses toward the far side by one full screen width. A start exactly in the middle goes
    // left.
    float across = position.x < width * 0.5f ? width : -width;
    shot->setPosition(position);
    Bullet* raw = shot;
    shot->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(duration, Vec2(0, -kTravel)), MoveBy::create(4.5f, Vec2(across, 0))}),
         CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
    fireThisBullet(shot);
}

void BulletManager::enemyFireMine(const Vec2& position, float angle) {
    auto mine = Bullet::create(BULLET_ENEMY);
    if (!mine) return;
    Vec2 along = direction(angle);
    // The start is already 45 units out, so the flight ends 3045 units from the given position.
    mine->setPosition(position + along * 45.0f);
    Bullet* raw = mine;
    mine->runAction(Sequence::create(
        {EaseIn(MoveBy::create(4.5f, along * kTravel), 1.1f),
         CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
    fireThisBullet(mine);
}

// Extends the line from the start through the ship until it has covered 3000 units vertically, so
// the shot flies on past the ship.
BulletManager::SniperAim BulletManager::computeSniperAim(const Vec2& start, const Vec2& ship, bool fast) {
    Vec2 point;
    if (start.y == ship.y) {
        // Level with the ship there is no vertical run to scale by: fly 3000 straight toward it.
        point = Vec2(start.x + (ship.x < start.x ? -kTravel : kTravel), start.y);
    } else {
        float ty = start.y < ship.y ? start.y + kTravel : start.y - kTravel;
        // Similar triangles: the sideways run grows in the same ratio as the vertical one. From
        // (100, 1000) at a ship at (400, 400), 300 across and 600 down become 1500 across and 3000
        // down, so the point is (1600, -2000).
        float e = std::fabs(start.x - ship.x) * kTravel / std::fabs(start.y - ship.y);
        float tx = start.x > ship.x ? start.x - e : start.x + e;
        point = Vec2(tx, ty);
    }
    // Time grows with the path, so the speed is the same at any slant: 6.5 s for each 3000 units.
    // The path in the example above is about 3354 long and takes about 7.27 s, or about 2.83 s
    // when fast.
    float time = start.distance(point) * 6.5f / kTravel;
    if (fast) time *= 0.39f;
    return {point, time};
}

void BulletManager::enemyFireSniper(const Vec2& start, bool fast) {
    Player* ship = Player::getInstance();
    if (ship == nullptr) return;
    auto shot = Bullet::create(BULLET_ENEMY);
    if (!shot) return;
    // Aimed once at the ship's position at the moment of firing; the shot does not follow later
    // movement.
    SniperAim aim = computeSniperAim(start, ship->getPosition(), fast);
    shot->setPosition(start);
    Bullet* raw = shot;
    shot->runAction(Sequence::create({MoveTo::create(aim.time, aim.point), CallFunc::create([raw] {
                                          BulletManager::getInstance().deleteBulletCallback(raw);
                                      })}));
    fireThisBullet(shot);
}

void BulletManager::enemyFireBoss1Laser(const Vec2& point) {
    auto beam = Bullet::create(BULLET_ENEMY_LASER);
    if (!beam) return;
    // Half the height plus 80 below the point puts the beam's upper edge 80 under it.
    beam->setPosition(point - Vec2(0, beam->getBoundingBox().size.height * 0.5f + 80));
    fireThisBullet(beam);
}

void BulletManager::enemyFireBoss1Special(const Vec2& start, float angle) {
    // Steps of 7 from -50 to 48 give 15 shots. With an angle of 270 the fan runs from 220 to 318
    // degrees, so its middle shot, at 269, lies one degree off the given angle.
    for (int k = -50; k <= 48; k += 7) {
        auto shot = Bullet::create(BULLET_ENEMY);
        if (!shot) continue;
        shot->setPosition(start);
        Bullet* raw = shot;
        shot->runAction(Sequence::create(
            {EaseIn(MoveBy::create(9.0f, direction(angle + static_cast<float>(k)) * kTravel), 1.1f),
             CallFunc::create([raw] { BulletManager::getInstance().deleteBulletCallback(raw); })}));
        fireThisBullet(shot);
    }
}
