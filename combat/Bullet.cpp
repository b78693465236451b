/*
 * Builds each bullet from one row of kBulletKinds and runs it until it is spent. create() picks
 * the frame, then initBullet() applies the look, adds a body sized from the resulting scale and
 * starts the per-frame update. From there actions, onContact() and update() share the flags
 * finished, harmless and bursting. Timed looks and most hits only set finished, while update()
 * hands bullets that leave their bounds straight to BulletManager through removeNow(). Bombs stay
 * as hidden nodes after their first contact to run a chain of bursts.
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
    _bullettype id; ///< the type this row describes; rows are in _bullettype order
    Look look;
    // For beams the scales are only starting values: beamAction() sets the width from beamWidth,
    // and fullHeight replaces the height.
    float scaleX;
    float scaleY;
    float damage;
    Shape shape;
    int category;
    // The body types whose touch is reported; no body pushes another, because addBody() clears the
    // collision mask.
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
    {.id = BULLET_PLASMA,
     .look = Look::PlasmaLoop,
     .scaleX = 3.5f,
     .scaleY = 3.5f,
     .damage = 10,
     .shape = Shape::CircleFull,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_PROTON,
     .look = Look::ProtonLoop,
     .scaleX = 2.5f,
     .scaleY = 2.5f,
     .damage = 10,
     .shape = Shape::CircleHalf,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_RED,
     .look = Look::Still,
     .scaleX = 3.0f,
     .scaleY = 3.0f,
     .damage = 3,
     .shape = Shape::CircleFull,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_BOMB_SMALL,
     .look = Look::Still,
     .scaleX = 4.0f,
     .scaleY = 4.0f,
     .damage = 30,
     .shape = Shape::CircleHalf,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_BOMB_LARGE,
     .look = Look::Still,
     .scaleX = 5.0f,
     .scaleY = 5.0f,
     .damage = 40,
     .shape = Shape::CircleHalf,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_YELLOW,
     .look = Look::Still,
     .scaleX = 0.9f,
     .scaleY = 0.9f,
     .damage = 30,
     .shape = Shape::CircleHalf,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_GREEN,
     .look = Look::Still,
     .scaleX = 0.9f,
     .scaleY = 0.9f,
     .damage = 30,
     .shape = Shape::CircleHalf,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_EMP_WAVE,
     .look = Look::EmpWave,
     .scaleX = 1.0f,
     .scaleY = 1.0f,
     .damage = 0,
     .shape = Shape::CircleHalf,
     .category = CATEGORY_EMP_WAVE,
     .contactMask = CONTACT_MASK_EMP_WAVE,
     .dynamic = false,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_HOVER_LASER,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::None,
     .category = kNoBody,
     .contactMask = kNoBody,
     .dynamic = true,
     .beamWidth = 11.0f,
     .fullHeight = false},
    {.id = BULLET_LASER_GREEN,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_GREEN_HEAVY,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 1000,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 14.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_BLUE,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_RED,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_YELLOW,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_ORANGE,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_INDIGO,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_VIOLET,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 100,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 12.0f,
     .fullHeight = true},
    {.id = BULLET_LASER_WHITE,
     .look = Look::DefaultBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 1000,
     .shape = Shape::Box,
     .category = kShip,
     .contactMask = CONTACT_MASK_PLAYER_LASER,
     .dynamic = true,
     .beamWidth = 4.2f,
     .fullHeight = true},
    {.id = BULLET_LIGHTNING,
     .look = Look::Lightning,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 150,
     .shape = Shape::None,
     .category = kNoBody,
     .contactMask = kNoBody,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_ENEMY,
     .look = Look::Still,
     .scaleX = 3.0f,
     .scaleY = 3.0f,
     .damage = 1,
     .shape = Shape::CircleHalf,
     .category = kEnemy,
     .contactMask = CONTACT_MASK_ENEMY_BULLET,
     .dynamic = true,
     .beamWidth = 0,
     .fullHeight = false},
    {.id = BULLET_ENEMY_LASER,
     .look = Look::EnemyBeam,
     .scaleX = 1,
     .scaleY = 1,
     .damage = 1,
     .shape = Shape::Box,
     .category = kEnemy,
     .contactMask = CONTACT_MASK_ENEMY_LASER,
     .dynamic = true,
     .beamWidth = 13.2f,
     .fullHeight = true},
};
constexpr int kBulletKindCount = sizeof(kBulletKinds) / sizeof(kBulletKinds[0]);
// BULLET_ENEMY_LASER must stay the last type: a type added without a row, or after it, needs this
// check and the table changed together.
static_assert(kBulletKindCount == BULLET_ENEMY_LASER + 1);

// Compares each row's id with its index at compile time, so a swapped row fails the build instead
// of giving bullets the wrong damage or body.
constexpr bool rowsInBulletOrder() {
    for (int i = 0; i < kBulletKindCount; ++i)
        if (kBulletKinds[i].id != i) return false;
    return true;
}
static_assert(rowsInBulletOrder(), "the bullet kind table is indexed by _bullettype");

// Beam narrowing: (factor, seconds) of the three width scalings.
constexpr float kDefaultBeamSteps[3][2] = {{0.5f, 0.05f}, {0.9f, 0.02f}, {0.01f, 0.5f}};
// Applied in turn, the factors take a width of 13.2 to 5.28, up to 5.808, then down to about
// 0.058. The default steps take 12 to 6, 5.4 and 0.054.
constexpr float kEnemyBeamSteps[3][2] = {{0.4f, 0.02f}, {1.1f, 0.07f}, {0.01f, 0.5f}};

constexpr int kEnemyBulletZOrder = 25;
constexpr int kShipBulletZOrder = 20;
// Far below the other bullets, so the growing wave is drawn behind them.
constexpr int kEmpZOrder = -200;
constexpr float kShipBulletMargin = 200.0f;

// Null for a type outside the table; applyLook() and addBody() then leave the bullet without look
// or body.
const BulletKind* findKind(int type) {
    return type >= 0 && type < kBulletKindCount ? &kBulletKinds[type] : nullptr;
}

// Frames are numbered from 0 to count - 1. Both loops last 0.1 s: 2 plasma frames at 0.05 s, 5
// proton frames at 0.02 s.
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

// Lightning draws its frame at random on each call, so two bolts fired together can look
// different.
std::string Bullet::getFileName(_bullettype type) {
    if (type == BULLET_LIGHTNING)
        return resources::lightningFrameName(ZelkUtil::getInstance().randomInt(0, 2));
    return resources::bulletFrameName(type);
}

// Returns null when the type has no frame name or the sprite cannot be built from it, so callers
// must check before using the bullet.
Ptr<Bullet> Bullet::create(_bullettype type) {
    std::string frame = getFileName(type);
    if (frame.empty()) return nullptr;
    Ptr<Bullet> bullet(new Bullet());
    if (!bullet->initWithSpriteFrameName(frame)) return nullptr;
    bullet->initBullet(type);
    return bullet;
}

// The order matters: applyLook() and addBody() find their row through bulletType, applyLook()
// divides by baseHeight and may override the z-order set here, and addBody() measures the scale
// that applyLook() leaves.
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
        // The wave grows to 25 times its size while making half a turn, and counts as finished
        // when both end after 0.65 s.
        runAction(
            Sequence::create({Spawn::create({ScaleTo::create(0.65f, 25.0f), RotateBy::create(0.65f, 180.0f)}),
                              CallFunc::create([this] { finished = true; })}));
        break;
    case Look::DefaultBeam:
    case Look::EnemyBeam:
        setBlendMode(BlendMode::Additive);
        // Stretches the beam to the screen height: a 64-high frame on a 1280-high view gets a y
        // scale of 20. The check on baseHeight avoids a division by zero.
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

// Must run after applyLook(), because the shape takes its size from the scale at this moment.
void Bullet::addBody() {
    const BulletKind* kind = findKind(bulletType);
    if (kind == nullptr || kind->shape == Shape::None) return;
    // The absolute value keeps the size positive for a mirrored sprite. A 10-wide plasma frame at
    // scale 3.5 gives 35, used whole as the radius; a proton at 2.5 gives 25 and a radius of 12.5.
    Size scaled(getContentSize().width * std::fabs(getScaleX()),
                getContentSize().height * std::fabs(getScaleY()));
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
    // With no collision bits, touching bodies report a contact but do not push each other off
    // course.
    body->setCollisionBitmask(0);
    setPhysicsBody(body);
}

// Runs a fade and a narrowing side by side; the narrowing decides when the beam ends. For the
// default beam that is 0.04 + 0.05 + 0.02 + 0.5 = 0.61 s, when the 1.8 s fade is only about a
// third done.
Ptr<ActionInterval> Bullet::beamAction(float widthScale, float fadeTime, float wait,
                                       const float (&steps)[3][2], bool setWidth) {
    // The width is set now, not as a step of the animation, so a firing routine that sets its own
    // width after creating the beam (targeted beams 6, lightning 7) keeps it.
    if (setWidth) setScaleX(widthScale);
    std::vector<Ptr<FiniteTimeAction>> narrowing;
    narrowing.push_back(DelayTime::create(wait));
    // Marks the end of the short harmful phase. update() acts on it for enemy lasers by taking
    // their shapes away, while the beam stays visible as it narrows.
    narrowing.push_back(CallFunc::create([this] { harmless = true; }));
    for (const auto& step : steps) narrowing.push_back(WidthScaleBy::create(step[1], step[0]));
    narrowing.push_back(CallFunc::create([this] { finished = true; }));
    return Spawn::create({FadeTo::create(fadeTime, 0), Sequence::create(narrowing)});
}

Ptr<ActionInterval> Bullet::getDefaultLaserAction(float widthScale) {
    return beamAction(widthScale, 1.8f, 0.04f, kDefaultBeamSteps, true);
}

Ptr<ActionInterval> Bullet::getEnemyLaserAction(float widthScale) {
    return beamAction(widthScale, 1.9f, 0.01f, kEnemyBeamSteps, true);
}

// Hides the bolt for a random moment of up to 0.1 s, so bolts fired together do not flash in step.
// Opacity has to be back at 255 before beamAction() starts, as its fade begins from the current
// value. The width of 0 passed here is ignored because setWidth is false.
Ptr<ActionInterval> Bullet::getLightningLaserAction() {
    float flicker = ZelkUtil::getInstance().randomFloat(0.0f, 0.1f);
    return Sequence::create({CallFunc::create([this] { setOpacity(0); }), DelayTime::create(flicker),
                             CallFunc::create([this] { setOpacity(255); }),
                             beamAction(0.0f, 1.8f, 0.05f, kDefaultBeamSteps, false)});
}

// Links both ways: the bullet remembers the enemy, and the enemy is told which bullet hovers on
// it. Null just clears the target.
void Bullet::setTargetEnemy(Enemy* enemy) {
    target = enemy;
    if (enemy != nullptr) enemy->addHoverBullet(this);
}

// An enemy without a parent has left the scene and no longer counts as a target, even though the
// pointer is still set.
bool Bullet::isTargetExist() const {
    return target != nullptr && target->getParent() != nullptr;
}

void Bullet::onContact(Node* other) {
    (void)other;
    bool bomb = bulletType == BULLET_BOMB_SMALL || bulletType == BULLET_BOMB_LARGE;
    // Red shots, EMP waves and lasers survive a contact and can strike again. Bombs are left out
    // because onBombExplosion() finishes them after their last burst.
    if (bulletType != BULLET_RED && !bomb && bulletType != BULLET_EMP_WAVE &&
        !BulletManager::isLaserType(bulletType))
        finished = true;
    if (bomb) {
        // A bomb touching several bodies in one step bursts only once.
        if (bursting) return;
        bursting = true;
        burstsLeft = bulletType == BULLET_BOMB_SMALL ? 2 : 7;
        // Taking the body out stops further contacts, while the hidden node lives on so its
        // actions can time the remaining bursts.
        if (getPhysicsBody() != nullptr) getPhysicsBody()->removeFromWorld();
        setOpacity(0);
        onBombExplosion();
    }
    // EMP waves and lasers show no explosion of their own at their position, which need not be
    // where the touch happened.
    if (bulletType == BULLET_EMP_WAVE || BulletManager::isLaserType(bulletType)) return;
    // Every bullet that strikes, bombs included, shows the small untinted explosion where it hit.
    if (Player::getInstance() != nullptr && BattleContext::isRunning())
        BattleContext::explodeAt(getPosition(), 1, false);
}

// One burst of the chain, which then schedules the next. Each burst looks for enemies afresh, so
// one that enters the radius between bursts is hit by the later ones.
void Bullet::onBombExplosion() {
    BulletManager::getInstance().showBombExplodsion(getPosition(), 0);
    float radius = TuningManager::getInstance().getExplosionDistance();
    // Works on a copy, so a hit that removes an enemy from the field cannot disturb the loop, and
    // the copied pointers keep each enemy alive until it ends.
    std::vector<Ptr<Enemy>> enemies = EnemyField::getInstance().enemies;
    for (const Ptr<Enemy>& enemy : enemies) {
        // Measures from centre to centre, ignoring the enemy's size. Enemies already at zero hp
        // are skipped, including those killed by an earlier burst.
        if (enemy->hp > 0.0f && enemy->getPosition().distance(getPosition()) <= radius)
            enemy->hitByBullet(damage, bulletType);
    }
    // A small bomb starts at 2: the first burst sees 2 and schedules another, the second sees 1
    // and finishes. A large one bursts 7 times over about 0.12 s.
    int before = burstsLeft--;
    if (before <= 1) {
        finished = true;
        return;
    }
    runAction(Sequence::create({DelayTime::create(0.02f), CallFunc::create([this] { onBombExplosion(); })}));
}

// Actions stop first because their callbacks hold a bare pointer to this bullet. Callers must
// return right after, as the bullet may be gone once the manager has deleted it.
void Bullet::removeNow() {
    stopAllActions();
    BulletManager::getInstance().deleteBulletCallback(this);
}

void Bullet::update(float dt) {
    (void)dt;
    Size visible = Director::getInstance().getVisibleSize();
    const Vec2& p = getPosition();
    // Enemy lasers take this branch too; only the plain enemy bullet has bounds of its own below.
    if (bulletType != BULLET_ENEMY) {
        bool running = BattleContext::isRunning();
        // Ship bullets go as soon as the battle is not running, wherever they are.
        if (!running && !BulletManager::isEnemyBullet(bulletType)) {
            removeNow();
            return;
        }
        // Lasers are exempt from the bounds and end through their beam animation instead.
        if (running && !BulletManager::isLaserType(bulletType) &&
            (p.x < -kShipBulletMargin || p.x > visible.width + kShipBulletMargin ||
             p.y < -kShipBulletMargin || p.y > visible.height + kShipBulletMargin)) {
            removeNow();
            return;
        }
    } else {
        // The margins grow with the bullet and are widest at the top: a 30-wide bullet may go 150
        // past either side, 60 below the screen and 450 above it.
        float w = getBoundingBox().size.width;
        if (p.x < -5 * w || p.x > visible.width + 5 * w || p.y < -2 * w || p.y > visible.height + 15 * w) {
            removeNow();
            return;
        }
    }
    // Once harmless, the enemy beam loses its shapes and can no longer touch the ship, though it
    // is still drawn. The hasShape() test keeps this from repeating every frame.
    if (bulletType == BULLET_ENEMY_LASER && harmless && getPhysicsBody() != nullptr &&
        getPhysicsBody()->hasShape())
        getPhysicsBody()->removeAllShapes();
}
