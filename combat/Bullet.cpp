/*
 * Creates each bullet from a table row and carries it through contact, bursts and removal. create
 * picks the frame, then initBullet sets the look, the animation and the physics body in that
 * order. From there the animations, contacts and bomb bursts mostly just set flags: harmless marks
 * a beam past its damaging moment, and finished marks a bullet that is done. The per-frame update
 * takes the direct way out through removeNow, for bullets that left the screen or outlived the
 * running battle.
 */
#include "combat/Bullet.h"

#include "combat/BattleContext.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "combat/WidthScaleBy.h"
#include "common/ResourceInventory.h"
#include "common/TuningManager.h"
#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Animation.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"

using namespace engine;

namespace {

/// How a bullet looks and moves on its own.
enum class Look { Still, PlasmaLoop, ProtonLoop, EmpWave, DefaultBeam, EnemyBeam, Lightning };
/// What body a bullet carries; circle radii are multiples of the scaled bounding-box width.
enum class Shape { None, CircleFull, CircleHalf, Box };

/// One row of the bullet kind table.
struct BulletKind {
    Look look;
    float scaleX;
    float scaleY;
    float damage;
    Shape shape;
    int category;
    int contactMask;
    bool dynamic;
    float beamWidth; ///< width scale of the beam animations
    bool fullHeight; ///< the beam's height is stretched to the visible height
};

constexpr int kShip = CATEGORY_PLAYER_BULLET;
constexpr int kEnemy = CATEGORY_ENEMY_BULLET;
/// Kinds without a body carry no bits.
constexpr int kNoBody = 0;

/// Indexed by _bullettype.
constexpr BulletKind kBulletKinds[] = {
    {Look::PlasmaLoop, 3.5f, 3.5f, 10, Shape::CircleFull, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // PLASMA
    {Look::ProtonLoop, 2.5f, 2.5f, 10, Shape::CircleHalf, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // PROTON
    {Look::Still, 3.0f, 3.0f, 3, Shape::CircleFull, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0, false}, // RED
    {Look::Still, 4.0f, 4.0f, 30, Shape::CircleHalf, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // BOMB_SMALL
    {Look::Still, 5.0f, 5.0f, 40, Shape::CircleHalf, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // BOMB_LARGE
    {Look::Still, 0.9f, 0.9f, 30, Shape::CircleHalf, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // YELLOW
    {Look::Still, 0.9f, 0.9f, 30, Shape::CircleHalf, kShip, CONTACT_MASK_PLAYER_BULLET, true, 0,
     false}, // GREEN
    {Look::EmpWave, 1.0f, 1.0f, 0, Shape::CircleHalf, CATEGORY_EMP_WAVE, CONTACT_MASK_EMP_WAVE, false, 0,
     false},                                                                           // EMP_WAVE
    {Look::DefaultBeam, 1, 1, 100, Shape::None, kNoBody, kNoBody, true, 11.0f, false}, // HOVER_LASER
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_GREEN
    {Look::DefaultBeam, 1, 1, 1000, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 14.0f,
     true}, // LASER_GREEN_HEAVY
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_BLUE
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_RED
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_YELLOW
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_ORANGE
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_INDIGO
    {Look::DefaultBeam, 1, 1, 100, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 12.0f,
     true}, // LASER_VIOLET
    {Look::DefaultBeam, 1, 1, 1000, Shape::Box, kShip, CONTACT_MASK_PLAYER_LASER, true, 4.2f,
     true},                                                                      // LASER_WHITE
    {Look::Lightning, 1, 1, 150, Shape::None, kNoBody, kNoBody, true, 0, false}, // LIGHTNING
    {Look::Still, 3.0f, 3.0f, 1, Shape::CircleHalf, kEnemy, CONTACT_MASK_ENEMY_BULLET, true, 0,
     false}, // ENEMY
    {Look::EnemyBeam, 1, 1, 1, Shape::Box, kEnemy, CONTACT_MASK_ENEMY_LASER, true, 13.2f,
     true}, // ENEMY_LASER
};
constexpr int kBulletKindCount = sizeof(kBulletKinds) / sizeof(kBulletKinds[0]);
// Catches a row added or dropped without its enum value, but not two rows in the wrong order; the
// table must follow _bullettype by hand.
static_assert(kBulletKindCount == BULLET_ENEMY_LASER + 1);

// Beam narrowing: (factor, seconds) of the three width scalings.
constexpr float kDefaultBeamSteps[3][2] = {{0.5f, 0.05f}, {0.9f, 0.02f}, {0.01f, 0.5f}};
// The middle factor widens the beam again for a moment: from 13.2 the width goes to 5.28, then
// 5.81, then about 0.06. A ship beam of 12 only shrinks: 6, 5.4, about 0.05.
constexpr float kEnemyBeamSteps[3][2] = {{0.4f, 0.02f}, {1.1f, 0.07f}, {0.01f, 0.5f}};

constexpr int kEnemyBulletZOrder = 25;
constexpr int kShipBulletZOrder = 20;
constexpr int kEmpZOrder = -200;
constexpr float kShipBulletMargin = 200.0f;

const BulletKind* findKind(int type) {
    return type >= 0 && type < kBulletKindCount ? &kBulletKinds[type] : nullptr;
}

Ptr<Animation> loopOf(const char* (*name)(int), int count, float delay) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(name(i));
    return Animation::createWithFrameNames(names, delay);
}

const char* plasmaName(int i) {
    return resources::plasmaFrameName(i);
}
const char* protonName(int i) {
    return resources::protonFrameName(i);
}

} // namespace

std::string Bullet::getFileName(_bullettype type) {
    // Each call draws again, so create asks once and keeps the name for both the empty test and
    // the sprite.
    if (type == BULLET_LIGHTNING)
        return resources::lightningFrameName(ZelkUtil::getInstance().randomInt(0, 2));
    return resources::bulletFrameName(type);
}

Ptr<Bullet> Bullet::create(_bullettype type) {
    std::string frame = getFileName(type);
    if (frame.empty()) return nullptr;
    Ptr<Bullet> bullet(new Bullet());
    if (!bullet->initWithSpriteFrameName(frame)) return nullptr;
    bullet->initBullet(type);
    return bullet;
}

// The order matters. The base height must be known before applyLook, which divides by it to
// stretch beams, and the scale from applyLook must be set before addBody, which sizes the body
// from it. The z-order comes before applyLook because the EMP wave replaces it there.
void Bullet::initBullet(_bullettype type) {
    bulletType = type;
    baseHeight = getContentSize().height;
    if (getTexture() != nullptr) getTexture()->setFilter(TextureFilter::Nearest);
    setLocalZOrder(BulletManager::isEnemyBullet(type) ? kEnemyBulletZOrder : kShipBulletZOrder);
    applyLook();
    addBody();
    scheduleUpdate();
}

void Bullet::applyLook() {
    const BulletKind* kind = findKind(bulletType);
    if (kind == nullptr) return;
    damage = kind->damage;
    setScale(kind->scaleX, kind->scaleY);
    switch (kind->look) {
    case Look::Still:
        break;
    case Look::PlasmaLoop:
        runAction(RepeatForever::create(Animate::create(loopOf(plasmaName, 2, 0.05f))));
        break;
    case Look::ProtonLoop:
        runAction(RepeatForever::create(Animate::create(loopOf(protonName, 5, 0.02f))));
        break;
    case Look::EmpWave:
        setLocalZOrder(kEmpZOrder);
        setOpacity(120);
        // Growth and turn run side by side for 0.65 s, and only then does the callback mark the
        // wave as finished.
        runAction(
            Sequence::create({Spawn::create({ScaleTo::create(0.65f, 25.0f), RotateBy::create(0.65f, 180.0f)}),
                              CallFunc::create([this] { finished = true; })}));
        break;
    case Look::DefaultBeam:
    case Look::EnemyBeam:
        setBlendMode(BlendMode::Additive);
        // Replaces the row's y scale: a sprite 48 high in a view 960 high gets 20. The height test
        // avoids a division by zero.
        if (kind->fullHeight && baseHeight > 0.0f)
            setScaleY(Director::getInstance().getVisibleSize().height / baseHeight);
        runAction(kind->look == Look::EnemyBeam ? getEnemyLaserAction(kind->beamWidth)
                                                : getDefaultLaserAction(kind->beamWidth));
        break;
    case Look::Lightning:
        setBlendMode(BlendMode::Additive);
        runAction(getLightningLaserAction());
        break;
    }
}

void Bullet::addBody() {
    const BulletKind* kind = findKind(bulletType);
    if (kind == nullptr || kind->shape == Shape::None) return;
    // Uses the scale as it is now. Beams already have their full width, because beamAction set it
    // during applyLook: a sprite 10 wide at scale 12 gets a box 120 wide.
    Size scaled(getContentSize().width * std::fabs(getScaleX()),
                getContentSize().height * std::fabs(getScaleY()));
    // CircleFull takes the whole scaled width as its radius, so the circle is twice as wide as the
    // sprite: a width of 60 gives radius 60, where CircleHalf gives 30.
    Ptr<PhysicsBody> body;
    if (kind->shape == Shape::Box)
        body = PhysicsBody::createBox(scaled);
    else
        body =
            PhysicsBody::createCircle(kind->shape == Shape::CircleFull ? scaled.width : scaled.width * 0.5f);
    body->setGravityEnable(false);
    body->setDynamic(kind->dynamic);
    body->setCategoryBitmask(kind->category);
    body->setContactTestBitmask(kind->contactMask);
    // With no collision bits the bodies never push each other; the contact mask alone decides
    // which touches are reported.
    body->setCollisionBitmask(0);
    setPhysicsBody(body);
}

Ptr<ActionInterval> Bullet::beamAction(float widthScale, float fadeTime, float wait,
                                       const float (&steps)[3][2], bool setWidth) {
    // The width is set now, not as a step of the animation, so a firing routine that sets its own
    // width after creating the beam (targeted beams 6, lightning 7) keeps it.
    if (setWidth) setScaleX(widthScale);
    std::vector<Ptr<FiniteTimeAction>> narrowing;
    narrowing.push_back(DelayTime::create(wait));
    // Set before the narrowing starts, so the beam stops counting as harmful while it is still
    // wide and bright.
    narrowing.push_back(CallFunc::create([this] { harmless = true; }));
    for (const auto& step : steps) narrowing.push_back(WidthScaleBy::create(step[1], step[0]));
    // The narrowing, not the fade, ends a beam. A ship beam is finished after 0.04 + 0.05 + 0.02 +
    // 0.5 = 0.61 s, when the 1.8 s fade is only about a third done; an enemy beam takes 0.6 s.
    narrowing.push_back(CallFunc::create([this] { finished = true; }));
    return Spawn::create({FadeTo::create(fadeTime, 0), Sequence::create(narrowing)});
}

Ptr<ActionInterval> Bullet::getDefaultLaserAction(float widthScale) {
    return beamAction(widthScale, 1.8f, 0.04f, kDefaultBeamSteps, true);
}

Ptr<ActionInterval> Bullet::getEnemyLaserAction(float widthScale) {
    return beamAction(widthScale, 1.9f, 0.01f, kEnemyBeamSteps, true);
}

// The bolt is hidden during the random wait and must be back at full opacity before beamAction
// starts its fade. The width argument of 0 is not applied, since setWidth is false; the bolt keeps
// the scale it has when the narrowing begins.
Ptr<ActionInterval> Bullet::getLightningLaserAction() {
    float flicker = ZelkUtil::getInstance().randomFloat(0.0f, 0.1f);
    return Sequence::create({CallFunc::create([this] { setOpacity(0); }), DelayTime::create(flicker),
                             CallFunc::create([this] { setOpacity(255); }),
                             beamAction(0.0f, 1.8f, 0.05f, kDefaultBeamSteps, false)});
}

void Bullet::setTargetEnemy(Enemy* enemy) {
    target = enemy;
    if (enemy != nullptr) enemy->addHoverBullet(this);
}

bool Bullet::isTargetExist() const {
    // Both tests are needed: an enemy taken out of its parent may still exist as an object.
    return target != nullptr && target->getParent() != nullptr;
}

void Bullet::onContact(Node* other) {
    (void)other;
    bool bomb = bulletType == BULLET_BOMB_SMALL || bulletType == BULLET_BOMB_LARGE;
    // Red shots, the EMP wave and lasers are not used up by a hit, and a bomb is finished only
    // after its last burst.
    if (bulletType != BULLET_RED && !bomb && bulletType != BULLET_EMP_WAVE &&
        !BulletManager::isLaserType(bulletType))
        finished = true;
    if (bomb) {
        // A bomb touching several bodies in one step bursts only once.
        if (bursting) return;
        bursting = true;
        // Counts the bursts including the one started below. An enemy that stays in range takes 2
        // x 30 = 60 from a small bomb and 7 x 40 = 280 from a large one.
        burstsLeft = bulletType == BULLET_BOMB_SMALL ? 2 : 7;
        // The bomb has to live on, unseen, to run its later bursts, so it leaves the physics world
        // to cause no more contacts meanwhile.
        if (getPhysicsBody() != nullptr) getPhysicsBody()->removeFromWorld();
        setOpacity(0);
        onBombExplosion();
    }
    if (bulletType == BULLET_EMP_WAVE || BulletManager::isLaserType(bulletType)) return;
    // Every bullet that strikes, bombs included, shows the small untinted explosion where it hit.
    if (Player::getInstance() != nullptr && BattleContext::isRunning())
        BattleContext::explodeAt(getPosition(), 1, false);
}

void Bullet::onBombExplosion() {
    BulletManager::getInstance().showBombExplodsion(getPosition(), 0);
    float radius = TuningManager::getInstance().getExplosionDistance();
    // Works on a copy of the list, so a hit that removes an enemy from the field cannot upset the
    // loop, and the copied pointers keep every enemy alive until it ends.
    std::vector<Ptr<Enemy>> enemies = EnemyField::getInstance().enemies;
    for (const Ptr<Enemy>& enemy : enemies) {
        if (enemy->hp > 0.0f && enemy->getPosition().distance(getPosition()) <= radius)
            enemy->hitByBullet(damage, bulletType);
    }
    // Tests the count from before the decrement: a small bomb sees 2 and schedules another burst,
    // then sees 1 and finishes. Bursts are 0.02 s apart, so the 7 of a large bomb span about 0.12
    // s.
    int before = burstsLeft--;
    if (before <= 1) {
        finished = true;
        return;
    }
    runAction(Sequence::create({DelayTime::create(0.02f), CallFunc::create([this] { onBombExplosion(); })}));
}

// Takes the bullet out at once instead of waiting for the finished flag. Callers return straight
// after it and touch no member, since the manager may have dropped the bullet.
void Bullet::removeNow() {
    stopAllActions();
    BulletManager::getInstance().deleteBulletCallback(this);
}

void Bullet::update(float dt) {
    (void)dt;
    Size visible = Director::getInstance().getVisibleSize();
    const Vec2& p = getPosition();
    if (bulletType != BULLET_ENEMY) {
        bool running = BattleContext::isRunning();
        // Once the battle stops running, the ship side's shots and beams go at once, while an
        // enemy beam may play out its animation.
        if (!running && !BulletManager::isEnemyBullet(bulletType)) {
            removeNow();
            return;
        }
        // Lasers are exempt from the bounds test, as their own animation ends them. For other
        // kinds a view 640 wide allows x from -200 to 840.
        if (running && !BulletManager::isLaserType(bulletType) &&
            (p.x < -kShipBulletMargin || p.x > visible.width + kShipBulletMargin ||
             p.y < -kShipBulletMargin || p.y > visible.height + kShipBulletMargin)) {
            removeNow();
            return;
        }
    } else {
        // Margins grow with the shot's size: at a width of 30 it may be 150 past either side, 60
        // below and 450 above. The wide margin on top lets a shot begin well above the screen.
        // This test applies whether or not the battle is running.
        float w = getBoundingBox().size.width;
        if (p.x < -5 * w || p.x > visible.width + 5 * w || p.y < -2 * w || p.y > visible.height + 15 * w) {
            removeNow();
            return;
        }
    }
    // A spent enemy beam stays visible while it narrows, so its shapes are removed to stop it
    // touching the ship. The hasShape test makes this happen once, not on every later frame.
    if (bulletType == BULLET_ENEMY_LASER && harmless && getPhysicsBody() != nullptr &&
        getPhysicsBody()->hasShape())
        getPhysicsBody()->removeAllShapes();
}
