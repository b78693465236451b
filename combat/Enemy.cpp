/*
 * Drives the stage's hostile objects from one table of kinds. create() finds a sprite frame, then
 * initEnemy() applies the kind's row and starts its routine, which mostly keeps itself going by
 * queueing its next run as an action on the same enemy. update() adds the per-frame part: a
 * one-time start on the first tick, parts following their boss, the kamikaze pull and removal
 * below the screen. Damage enters through onContact() and hitByBullet(), which announce a death
 * but leave removal to others; killed() is the clean-up at that point. Bosses and parts hold links
 * to each other, and a boss core takes no damage until its part links are all null, so those links
 * must be kept exact.
 */
#include "combat/Enemy.h"

#include "combat/BattleContext.h"
#include "combat/Bullet.h"
#include "combat/BulletManager.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "common/GameEvents.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "common/TuningManager.h"
#include "common/ZelkUtil.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Animation.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

/// Which routine a kind starts when it is created.
enum class Start {
    None,
    Fire,
    FireRapid,
    FireRapidLine,
    Boss1,
    // Starts no routine. It differs from None in that initEnemy() parks the enemy off screen until
    // followBoss() places it.
    Part,
    Boss2,
    Boss2Gun,
    Hover,
    Vertical,
    Back,
    Orb,
    Probe
};
/// Which death sound a kind makes.
enum class DeathSound { None, Rock, Popcorn, Normal };

/// One row of the enemy kind table.
struct EnemyKind {
    _enemyid id; ///< the kind this row describes; rows are in _enemyid order
    float hp;
    float scale;
    int zOrder;
    // When false, initEnemy() adds no body; a boss core receives one from giveBossItsBody() once
    // its last part is killed.
    bool hasBody;
    float mass;
    int category;
    int contactMask;
    int collisionMask;
    bool dynamic;
    bool rotates;
    Start start;
    DeathSound sound;
    // Sent as the data of the kEnemyDead event when this kind dies.
    int shake;
};

/// Collision masks of the enemy bodies: which categories each pushes against.
constexpr int kBumpsAll = CATEGORY_PLAYER | CATEGORY_ENEMY | CATEGORY_ORB;
// Leaves out CATEGORY_ENEMY, so kinds using this mask do not list other enemies as something to
// push against.
constexpr int kBumpsShipAndOrb = CATEGORY_PLAYER | CATEGORY_ORB;
constexpr int kBumpsShipAndEnemies = CATEGORY_PLAYER | CATEGORY_ENEMY;
/// Kinds without a body of their own (the boss cores) carry no bits.
constexpr int kNoBits = 0;

/// Indexed by _enemyid.
constexpr EnemyKind kEnemyKinds[] = {
    {.id = ENEMY_ROCK,
     .hp = 60,
     .scale = 2.5f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = true,
     .start = Start::None,
     .sound = DeathSound::Rock,
     .shake = 10},
    {.id = ENEMY_POPCORN,
     .hp = 1,
     .scale = 2.5f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 10,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = true,
     .start = Start::None,
     .sound = DeathSound::Popcorn,
     .shake = 5},
    {.id = ENEMY_KAMI,
     .hp = 1,
     .scale = 2.5f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 10,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = true,
     .start = Start::None,
     .sound = DeathSound::Popcorn,
     .shake = 5},
    {.id = ENEMY_TRI,
     .hp = 100,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = false,
     .start = Start::Fire,
     .sound = DeathSound::Popcorn,
     .shake = 10},
    {.id = ENEMY_DISK,
     .hp = 250,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = false,
     .start = Start::FireRapid,
     .sound = DeathSound::Normal,
     .shake = 15},
    {.id = ENEMY_YELLOW,
     .hp = 900,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = true,
     .rotates = false,
     .start = Start::FireRapidLine,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS1,
     .hp = 5000,
     .scale = 3.0f,
     .zOrder = 13,
     .hasBody = false,
     .mass = 0,
     .category = kNoBits,
     .contactMask = kNoBits,
     .collisionMask = kNoBits,
     .dynamic = false,
     .rotates = false,
     .start = Start::Boss1,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS1_LEFT,
     .hp = 600,
     .scale = 3.0f,
     .zOrder = 13,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = false,
     .rotates = true,
     .start = Start::Part,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS1_RIGHT,
     .hp = 600,
     .scale = 3.0f,
     .zOrder = 13,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = false,
     .rotates = true,
     .start = Start::Part,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS2,
     .hp = 10000,
     .scale = 2.5f,
     .zOrder = 13,
     .hasBody = false,
     .mass = 0,
     .category = kNoBits,
     .contactMask = kNoBits,
     .collisionMask = kNoBits,
     .dynamic = false,
     .rotates = false,
     .start = Start::Boss2,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS2_LASER,
     .hp = 2500,
     .scale = 2.5f,
     .zOrder = 13,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = false,
     .rotates = true,
     .start = Start::Part,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS2_GUN_LEFT,
     .hp = 3500,
     .scale = 2.5f,
     .zOrder = 13,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = false,
     .rotates = true,
     .start = Start::Boss2Gun,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_BOSS2_GUN_RIGHT,
     .hp = 3500,
     .scale = 2.5f,
     .zOrder = 13,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsAll,
     .dynamic = false,
     .rotates = true,
     .start = Start::Boss2Gun,
     .sound = DeathSound::Normal,
     .shake = 25},
    {.id = ENEMY_HOVER,
     .hp = 80,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsShipAndOrb,
     .dynamic = false,
     .rotates = true,
     .start = Start::Hover,
     .sound = DeathSound::Normal,
     .shake = 10},
    {.id = ENEMY_VERTICAL,
     .hp = 80,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsShipAndOrb,
     .dynamic = false,
     .rotates = false,
     .start = Start::Vertical,
     .sound = DeathSound::Normal,
     .shake = 15},
    {.id = ENEMY_BACK,
     .hp = 120,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsShipAndOrb,
     .dynamic = false,
     .rotates = false,
     .start = Start::Back,
     .sound = DeathSound::Normal,
     .shake = 15},
    {.id = ENEMY_ORB,
     .hp = 500000,
     .scale = 1.8f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 1000,
     .category = CATEGORY_ORB,
     .contactMask = CONTACT_MASK_ORB,
     .collisionMask = kBumpsShipAndEnemies,
     .dynamic = false,
     .rotates = false,
     .start = Start::Orb,
     .sound = DeathSound::Rock,
     .shake = 20},
    {.id = ENEMY_SPHEREPROBE,
     .hp = 200000000,
     .scale = 2.0f,
     .zOrder = 10,
     .hasBody = true,
     .mass = 100,
     .category = CATEGORY_ENEMY,
     .contactMask = CONTACT_MASK_ENEMY,
     .collisionMask = kBumpsShipAndOrb,
     .dynamic = false,
     .rotates = false,
     .start = Start::Probe,
     .sound = DeathSound::None,
     .shake = 10},
};
constexpr int kEnemyKindCount = sizeof(kEnemyKinds) / sizeof(kEnemyKinds[0]);
// Catches a kind inserted before ENEMY_SPHEREPROBE without a row. A kind appended after it needs
// both a row and a new bound here, because kindOf() would otherwise clamp it to the last row.
static_assert(kEnemyKindCount == ENEMY_SPHEREPROBE + 1);

// The row count alone would not notice two swapped rows, which would silently give each kind the
// other's data; this compares each row's id with its index at compile time.
constexpr bool rowsInEnemyOrder() {
    for (int i = 0; i < kEnemyKindCount; ++i)
        if (kEnemyKinds[i].id != i) return false;
    return true;
}
static_assert(rowsInEnemyOrder(), "the enemy kind table is indexed by _enemyid");

/// Where a boss part rides relative to its boss.
struct PartOffset {
    _enemyid part;
    float dx;
    float dy;
};
// Offsets are added to the boss's position by followBoss(): with the first boss at (500, 800) its
// left part sits at (315, 740). A part kind without an entry here would stay where it was parked.
constexpr PartOffset kPartOffsets[] = {{.part = ENEMY_BOSS1_LEFT, .dx = -185, .dy = -60},
                                       {.part = ENEMY_BOSS1_RIGHT, .dx = 185, .dy = -60},
                                       {.part = ENEMY_BOSS2_GUN_LEFT, .dx = -255, .dy = -60},
                                       {.part = ENEMY_BOSS2_GUN_RIGHT, .dx = 255, .dy = -60},
                                       {.part = ENEMY_BOSS2_LASER, .dx = 0, .dy = 10}};

// Action tags double as state: a routine asks getActionByTag() whether an entry, volley or stream
// is still running. They must stay distinct, or one action would be taken for another.
constexpr int kTagProbeLoop = 96;
constexpr int kTagBoss1Move = 99;
constexpr int kTagBoss1Entry = 100;
constexpr int kTagBoss2Move = 101;
constexpr int kTagBoss2Entry = 102;
// This tag is set on an action that runs on the laser part, not on the boss, so look it up there.
constexpr int kTagBoss2Volley = 103;
constexpr int kTagBoss2Popcorn = 104;
constexpr float kDegToRad = 0.017453292f;
// Far left of the screen, where a part waits for its first followBoss(). The height of 0 keeps it
// above the limit in update() that removes enemies below the screen.
const Vec2 kPartParking(-1000.0f, 0.0f);

const EnemyKind& kindOf(_enemyid id) {
    // Clamping keeps the index inside the table for any id: a negative one gets the rock's row,
    // one past the end gets the last row.
    return kEnemyKinds[std::clamp<int>(id, 0, kEnemyKindCount - 1)];
}

ZelkUtil& util() {
    return ZelkUtil::getInstance();
}

float visibleWidth() {
    return Director::getInstance().getVisibleSize().width;
}

// Turns an angle and a length into an offset, with 0 degrees to the right and 90 up: along(90, 70)
// is about (0, 70). The fire routines use it to start a shot ahead of the sprite.
Vec2 along(float degrees, float length) {
    return {PortableMath::cos(degrees * kDegToRad) * length, PortableMath::sin(degrees * kDegToRad) * length};
}

/// Angle from a point to the ship; straight down when there is no ship.
float angleToShip(const Vec2& from) {
    Player* ship = Player::getInstance();
    return ship != nullptr ? util().getAngle(from, ship->getPosition()) : 270.0f;
}

// Both ends are included, so 0 to 3 gives four frames, a 0.14 s loop at 0.035 s each. Each name is
// copied into a string at once, so the returned pointer need only last until the next call.
Ptr<Animation> framesAnimation(const char* (*name)(int), int first, int last, float delay) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.emplace_back(name(i));
    return Animation::createWithFrameNames(names, delay);
}

const char* orbFrame(int i) {
    return resources::orbFrameName(i);
}
const char* probeFrame(int i) {
    return resources::probeFrameName(i);
}

} // namespace

// Shared by all enemies rather than held per boss, and initEnemy() does not reset it. boss1Move()
// raises it and aiBoss1() zeroes it on an attack.
ProcessWide<int> Enemy::boss1MoveCount{0};
ProcessWide<int> Enemy::boss2MoveCount{0};

std::string Enemy::getFileName(_enemyid id) {
    if (id == ENEMY_ROCK) return resources::rockFrameName(util().randomInt(1, 2));
    return resources::enemyFrameName(id);
}

Ptr<Enemy> Enemy::create(_enemyid id, const Vec2& position, _moveid moveId) {
    // Asked for once and kept, because a rock's frame is drawn at random and a second call could
    // name a different one.
    std::string frame = getFileName(id);
    if (frame.empty()) return nullptr;
    Ptr<Enemy> enemy(new Enemy());
    if (!enemy->initWithSpriteFrameName(frame)) return nullptr;
    // Comes only after the sprite has its frame, since the body's size is taken from the bounding
    // box. Routines that fire at once do so inside this call, before the caller has the enemy.
    enemy->initEnemy(id, position, moveId);
    return enemy;
}

// The parent link is set after create() returns, so a part's routines start without a boss and
// must cope with a null parent. Only this direction is linked here; the boss's own leftPart,
// rightPart or laserPart must be set separately, as isBossAlone() reads those.
Ptr<Enemy> Enemy::createBossParts(Enemy* boss, _enemyid part) {
    Ptr<Enemy> enemy = create(part, Vec2(0, 0), MOVE_NONE);
    if (enemy) enemy->parent = boss;
    return enemy;
}

Enemy::~Enemy() {
    // Nothing may keep pointing at an enemy that is gone, even one removed without killed().
    for (const Ptr<Bullet>& bullet : hoverBullets)
        if (bullet->target == this) bullet->target = nullptr;
    // Covers a part destroyed without killed(), which would have nulled the parent. It only clears
    // links; giving the boss its body belongs to killed().
    if (parent != nullptr) {
        if (parent->leftPart == this) parent->leftPart = nullptr;
        if (parent->rightPart == this) parent->rightPart = nullptr;
        if (parent->laserPart == this) parent->laserPart = nullptr;
    }
    // Parts can outlive their boss; with the parent cleared, followBoss() and boss2GunFire() do
    // nothing for them.
    for (Enemy* part : {leftPart, rightPart, laserPart})
        if (part != nullptr && part->parent == this) part->parent = nullptr;
    // The volley runs on the laser part but its callbacks capture this boss, so it has to be
    // stopped before the boss is gone or they would run on a destroyed object.
    if (laserPart != nullptr) laserPart->stopActionByTag(kTagBoss2Volley);
}

void Enemy::initEnemy(_enemyid id, const Vec2& position, _moveid move) {
    enemyId = id;
    moveId = move;
    if (getTexture() != nullptr) getTexture()->setFilter(TextureFilter::Nearest);
    setLocalZOrder(10);
    setPosition(position);
    scheduleUpdate();
    const EnemyKind& kind = kindOf(id);
    hp = kind.hp;
    setScale(kind.scale);
    setLocalZOrder(kind.zOrder);
    // Moves the pivot left of the sprite's centre, to three eighths of its width, so these kinds
    // turn and are placed around that point.
    if (kind.start == Start::Hover || kind.start == Start::Vertical) setAnchorPoint(Vec2(0.375f, 0.5f));
    // Turns an enemy placed in the right half towards the middle. fireVertical() uses the same
    // strict comparison to choose the side its shot leaves from, so change both together.
    if (kind.start == Start::Vertical && position.x > visibleWidth() * 0.5f) setRotation(180.0f);
    // Overrides the position passed in, whatever it was.
    if (kind.start == Start::Part || kind.start == Start::Boss2Gun) setPosition(kPartParking);
    // Must follow the scale and anchor settings, because the radius is half the width of the
    // bounding box as it stands now.
    if (kind.hasBody)
        addPhysicsBody(getBoundingBox().size.width * 0.5f, kind.mass, kind.category, kind.contactMask,
                       kind.collisionMask, kind.dynamic, kind.rotates);
    // Stays last: the routines started here may fire immediately and read the position and
    // movement id set above.
    startRoutines();
}

void Enemy::startRoutines() {
    switch (kindOf(enemyId).start) {
    case Start::Fire:
        fire();
        startTriSway();
        break;
    case Start::FireRapid:
        fireRapid();
        break;
    case Start::FireRapidLine:
        fireRapidLine();
        break;
    case Start::Boss1:
        schedule([this](float dt) { updateBoss1(dt); }, 0.3f, "updateBoss1");
        break;
    case Start::Boss2:
        // A frequent check rather than a fire rate: updateBoss2Fire() returns at once while the
        // core still has parts or a popcorn stream is running.
        schedule([this](float dt) { updateBoss2Fire(dt); }, 0.1f, "updateBoss2Fire");
        break;
    case Start::Boss2Gun:
        // Same callback as the core, but for a gun each call is one aimed shot, so about seven a
        // second once the boss has arrived.
        schedule([this](float dt) { updateBoss2Fire(dt); }, 0.14f, "updateBoss2Fire");
        break;
    case Start::Hover:
        fireSniper();
        schedule([this](float dt) { updateSniper(dt); }, 0.1f, "updateSniper");
        break;
    case Start::Vertical:
        fireVertical();
        break;
    case Start::Back:
        // Holds the first pair of shots for 3 s; fireFromBack() then repeats every 0.3 s.
        repeatAfter(3.0f, &Enemy::fireFromBack);
        break;
    case Start::Orb:
        startOrbLoop();
        break;
    case Start::Probe:
        // Only chooses where the first burst begins. The probe stays silent until a hit wakes it.
        mineAngle = util().randomFloat(0.0f, 360.0f);
        break;
    case Start::None:
    case Start::Part:
        break;
    }
}

// The two legs cancel out: with d = 60 the enemy moves 60 one way in 2 s and back in the next 2,
// so no drift builds up. Which way it goes first is random.
void Enemy::startTriSway() {
    float d = util().randomFloat(30.0f, 90.0f);
    Ptr<FiniteTimeAction> there = EaseInOut(MoveBy::create(2.0f, Vec2(d, 0)), 2.0f);
    Ptr<FiniteTimeAction> back = EaseInOut(MoveBy::create(2.0f, Vec2(-d, 0)), 2.0f);
    bool thereFirst = util().randomTrueFalse();
    runAction(RepeatForever::create(thereFirst ? Sequence::create({there, back})
                                               : Sequence::create({back, there})));
}

void Enemy::startOrbLoop() {
    runAction(RepeatForever::create(Animate::create(framesAnimation(orbFrame, 0, 3, 0.035f))));
}

void Enemy::addPhysicsBody(float radius, float mass, int category, int contactMask, int collisionMask,
                           bool dynamic, bool rotationEnabled) {
    Ptr<PhysicsBody> body = enemyId == ENEMY_BOSS2 ? PhysicsBody::createBox(getBoundingBox().size)
                                                   : PhysicsBody::createCircle(radius);
    body->setMass(mass);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(contactMask);
    body->setCollisionBitmask(collisionMask);
    body->setDynamic(dynamic);
    body->setRotationEnable(rotationEnabled);
    setPhysicsBody(body);
}

bool Enemy::isBossType() const {
    return enemyId == ENEMY_BOSS1 || enemyId == ENEMY_BOSS2;
}

// Looks only at the links, so a boss whose parts have not been linked yet also counts as alone.
// Link them before its first update, when the boss routines start to ask. False for any enemy that
// is not a boss core.
bool Enemy::isBossAlone() const {
    return isBossType() && leftPart == nullptr && rightPart == nullptr && laserPart == nullptr;
}

// Null is ignored, but duplicates are kept; the clearing loops simply find the target already
// cleared the second time.
void Enemy::addHoverBullet(Bullet* bullet) {
    if (bullet != nullptr) hoverBullets.emplace_back(bullet);
}

// --- damage -------------------------------------------------------------------------------------

void Enemy::hitByBullet(float damage, _bullettype type) {
    // A core with a living part ignores the hit completely: no damage, no flash and no sound.
    if (isBossType() && !isBossAlone()) return;
    hp -= damage;
    // Exactly zero counts as dead, so a popcorn with 1 hit point dies from 1 damage. The enemy is
    // not removed here, only announced.
    if (hp <= 0.0f) {
        announceDeath(type);
        return;
    }
    // A hit during a burst restarts the count without starting a second firing chain: hit after 10
    // mines, the probe fires 18 more, 28 in all. A hit while asleep starts a burst.
    if (enemyId == ENEMY_SPHEREPROBE) {
        if (awake)
            mineShots = 0;
        else
            wakeProbe();
    }
    flashHit(type);
}

// The explosion needs a ship in play, while the sound and the event go out regardless. The last
// explosion argument tells whether a bomb made the kill.
void Enemy::announceDeath(_bullettype type) {
    if (Player::getInstance() != nullptr)
        BattleContext::explodeAt(getPosition(), 4, type == BULLET_BOMB_SMALL || type == BULLET_BOMB_LARGE);
    const EnemyKind& kind = kindOf(enemyId);
    SoundManager& sound = SoundManager::getInstance();
    switch (kind.sound) {
    case DeathSound::Rock:
        sound.playEnemyDeadRock();
        break;
    case DeathSound::Popcorn:
        sound.playEnemyDeadPopcorn();
        break;
    case DeathSound::Normal:
        sound.playEnemyDeadNormal();
        break;
    case DeathSound::None:
        break;
    }
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(game_events::kEnemyDead, kind.shake);
}

// The awake flag keeps later hits from starting another fireMine() chain beside this one. The
// spinning animation repeats forever, so it is tagged for fireMine() to stop when the burst ends.
void Enemy::wakeProbe() {
    awake = true;
    fireMine();
    auto loop = RepeatForever::create(Animate::create(framesAnimation(probeFrame, 0, 14, 0.01f)));
    loop->setTag(kTagProbeLoop);
    runAction(loop);
}

void Enemy::flashHit(_bullettype type) {
    Color3B flash = Color3B::BLACK;
    if (type == BULLET_PLASMA)
        flash = Color3B::GREEN;
    else if (type == BULLET_PROTON)
        flash = Color3B::BLUE;
    else if (type == BULLET_RED)
        flash = Color3B::RED;
    // Tinting to 255, 255, 255 restores the untinted sprite, so the whole flash takes 0.1 s.
    runAction(Sequence::create(
        {TintTo::create(0.02f, flash.r, flash.g, flash.b), TintTo::create(0.08f, 255, 255, 255)}));
    SoundManager::getInstance().playEnemyHit();
}

void Enemy::onContact(Node* other) {
    // The cast gives null both for a null node and for anything that is not a bullet, so one test
    // covers both. Enemy fire and harmless bullets are then turned away before any damage.
    auto* bullet = dynamic_cast<Bullet*>(other);
    if (bullet == nullptr || BulletManager::isEnemyBullet(bullet->bulletType) || bullet->harmless) return;
    hitByBullet(bullet->damage, bullet->bulletType);
}

void Enemy::killed() {
    for (const Ptr<Bullet>& bullet : hoverBullets)
        if (bullet->target == this) bullet->setTargetEnemy(nullptr);
    // Enemies that are not parts are finished here; the rest concerns only the link to a boss.
    if (parent == nullptr) return;
    if (parent->leftPart == this) parent->leftPart = nullptr;
    if (parent->rightPart == this) parent->rightPart = nullptr;
    if (parent->laserPart == this) parent->laserPart = nullptr;
    // Has to come after the links are cleared, because isBossAlone() counts those links. The first
    // boss gets its body when the second of its two parts is killed, whichever side that is.
    if (parent->isBossAlone()) parent->giveBossItsBody(this);
    // The boss no longer knows this part, so its destructor cannot reach back to clear the link.
    parent = nullptr;
}

void Enemy::giveBossItsBody(const Enemy* lastPart) {
    (void)lastPart;
    // The first boss gets the circle inscribed in its own sprite: it covers the hull's full height
    // and never reaches past its sides, unlike a radius taken from the part's width. The second
    // boss gets a box of its bounding box.
    Size hull(getContentSize().width * getScaleX(), getContentSize().height * getScaleY());
    // The smaller side decides: a hull of 300 by 200 gives a radius of 100.
    float radius = std::min(hull.width, hull.height) * 0.5f;
    // The body pushes only against the ship, not against other enemies or orbs as the parts do.
    // From now on bullets can make contact with the core itself.
    addPhysicsBody(radius, 100, CATEGORY_ENEMY, CONTACT_MASK_ENEMY, CATEGORY_PLAYER, false, true);
}

// --- per frame ----------------------------------------------------------------------------------

void Enemy::update(float dt) {
    (void)dt;
    // Waiting for the first tick, instead of starting inside create(), leaves the caller time to
    // link the parts before a boss makes its first decision.
    if (!started) {
        started = true;
        firstFrame();
    }
    // Runs before the bounds check so that a part is judged by its place beside the boss.
    followBoss();
    if (enemyId == ENEMY_KAMI) pullKamikaze();
    // An enemy 80 high goes once its position is below -120. Only the bottom edge is tested;
    // leaving by the sides or the top does not remove it here.
    if (getPositionY() < -1.5f * getBoundingBox().size.height) {
        Log::print("out of screen");
        // Keep this last: the field may let go of the enemy here, so no member should be read
        // afterwards.
        EnemyField::getInstance().remove(this);
    }
}

void Enemy::firstFrame() {
    if (enemyId == ENEMY_POPCORN && getPhysicsBody() != nullptr) {
        // A single sideways push of random strength, given once; the popcorn has no routine to
        // steer it later.
        getPhysicsBody()->applyForce(Vec2(util().randomFloat(-1200.0f, 1200.0f), -10.0f));
    } else if (enemyId == ENEMY_BOSS1 || enemyId == ENEMY_BOSS2) {
        bool first = enemyId == ENEMY_BOSS1;
        Ptr<Action> entry = EaseInOut(MoveBy::create(2.0f, Vec2(0, first ? -380.0f : -430.0f)), 3.0f);
        entry->setTag(first ? kTagBoss1Entry : kTagBoss2Entry);
        // Must be running before the decision routine is called, since that routine looks for the
        // entry tag and neither attacks nor moves while it finds it.
        runAction(entry);
        if (first)
            aiBoss1();
        else
            aiBoss2();
    }
}

void Enemy::followBoss() {
    if (parent == nullptr) return;
    for (const PartOffset& offset : kPartOffsets)
        if (offset.part == enemyId) setPosition(parent->getPosition() + Vec2(offset.dx, offset.dy));
}

void Enemy::pullKamikaze() {
    Player* ship = Player::getInstance();
    if (ship == nullptr || getPhysicsBody() == nullptr) return;
    // The side depends only on which side the ship is on, not how far away it is, and the strength
    // is drawn anew each frame. When both have the same x, the pull goes right.
    float x = ship->getPositionX() < getPositionX() ? util().randomFloat(-200.0f, -100.0f)
                                                    : util().randomFloat(100.0f, 200.0f);
    getPhysicsBody()->applyForce(Vec2(x, 5.0f));
}

void Enemy::updateSniper(float dt) {
    (void)dt;
    if (enemyId != ENEMY_HOVER || Player::getInstance() == nullptr) return;
    // Sprite rotation runs clockwise while the angles here run counterclockwise, hence the minus
    // sign: a ship at 90 degrees, straight above, gives a rotation of -90.
    runAction(RotateTo::create(0.1f, -angleToShip(getPosition())));
}

// --- fire routines ------------------------------------------------------------------------------

void Enemy::repeatAfter(float seconds, void (Enemy::*routine)()) {
    runAction(Sequence::create(
        {DelayTime::create(seconds), CallFunc::create([this, routine] { (this->*routine)(); })}));
}

void Enemy::fire() {
    BulletManager::getInstance().enemyFireNormal(getPosition());
    repeatAfter(util().randomFloat(2.0f, 4.0f), &Enemy::fire);
}

void Enemy::fireRapid() {
    BulletManager::getInstance().enemyFireNormal(getPosition());
    repeatAfter(util().randomFloat(0.8f, 1.5f), &Enemy::fireRapid);
}

void Enemy::fireRapidLine() {
    BulletManager::getInstance().enemyFireFast(getPosition());
    repeatAfter(0.3f, &Enemy::fireRapidLine);
}

void Enemy::fireSniper() {
    if (Player::getInstance() != nullptr) {
        float a = angleToShip(getPosition());
        BulletManager::getInstance().enemyFireSniper(getPosition() + along(a, 70.0f), false);
    }
    // Queued even when there was no ship to aim at, so firing resumes once one is back.
    repeatAfter(util().randomFloat(1.0f, 2.0f), &Enemy::fireSniper);
}

void Enemy::fireVertical() {
    // The value looked up for the movement id is used as the shot's duration. At zero or below no
    // shot is made, but the routine keeps checking every second.
    float duration = TuningManager::getInstance().getSpeedFromMoveId(moveId);
    Vec2 start = getPosition() + Vec2(getPositionX() > visibleWidth() * 0.5f ? -70.0f : 70.0f, 0.0f);
    if (duration > 0.0f) BulletManager::getInstance().enemyFireVertical(start, duration);
    repeatAfter(1.0f, &Enemy::fireVertical);
}

void Enemy::fireFromBack() {
    BulletManager& bullets = BulletManager::getInstance();
    bullets.enemyFireFromBack(getPosition() + Vec2(-30.0f, 70.0f));
    bullets.enemyFireFromBack(getPosition() + Vec2(30.0f, 70.0f));
    repeatAfter(0.3f, &Enemy::fireFromBack);
}

void Enemy::fireMine() {
    mineAngle += 20.0f;
    // Wraps to 0 instead of subtracting 360, so 350 is followed by 0, not 10. After the first wrap
    // the mines fly at multiples of 20 degrees.
    if (mineAngle >= 360.0f) mineAngle = 0.0f;
    BulletManager::getInstance().enemyFireMine(getPosition(), mineAngle);
    ++mineShots;
    // The 18th mine ends the burst, 1.7 s after the first if no hit resets the count. Clearing
    // awake lets the next hit start a new one, and the return skips repeatAfter(), which is what
    // stops the chain.
    if (mineShots > 17) {
        awake = false;
        mineShots = 0;
        mineAngle = util().randomFloat(0.0f, 360.0f);
        stopActionByTag(kTagProbeLoop);
        setSpriteFrame(resources::probeFrameName(0));
        return;
    }
    repeatAfter(0.1f, &Enemy::fireMine);
}

// --- bosses -------------------------------------------------------------------------------------

void Enemy::aiBoss1() {
    bool alone = isBossAlone();
    float next = alone ? 0.15f : 1.3f;
    if (getActionByTag(kTagBoss1Entry) == nullptr) {
        // With parts left, 45% of decisions attack and the rest move. Two moves bring the count to
        // 2, so the third decision must attack. Of those attacks 40% are the special one.
        if (util().yesWithPercent(alone ? 90.0f : 45.0f) || boss1MoveCount > 1) {
            boss1MoveCount = 0;
            if (util().yesWithPercent(alone ? 4.0f : 40.0f)) {
                Log::print("boss special!");
                // Lengthens the pause after a special, as 0.15 s would bring the next decision
                // almost at once.
                if (alone) next = 0.8f;
                boss1Special(alone);
            } else {
                boss1Attack(alone);
            }
        } else {
            boss1Move();
        }
    }
    // Reached on every path, including during the entry, or the boss would stop deciding for good.
    repeatAfter(next, &Enemy::aiBoss1);
}

void Enemy::boss1Special(bool alone) {
    if (alone) {
        float a = angleToShip(getPosition());
        BulletManager::getInstance().enemyFireBoss1Special(getPosition() + along(a, 80.0f), a);
        return;
    }
    // Three rounds of left then right, 0.12 s apart, take 0.72 s and so end before the next
    // decision 1.3 s later. Each callback checks its part when it fires, so one destroyed midway
    // just drops out.
    std::vector<Ptr<FiniteTimeAction>> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(DelayTime::create(0.12f));
        steps.push_back(CallFunc::create([this] { fireBoss1Laser(true, false); }));
        steps.push_back(DelayTime::create(0.12f));
        steps.push_back(CallFunc::create([this] { fireBoss1Laser(false, true); }));
    }
    runAction(Sequence::create(steps));
}

void Enemy::boss1Attack(bool alone) {
    if (!alone) {
        // With a single part left, only that part's side fires.
        fireBoss1Laser(true, true);
        return;
    }
    float a = angleToShip(getPosition());
    BulletManager::getInstance().enemyFireSniper(getPosition() + along(a, 70.0f), false);
}

void Enemy::boss1Move() {
    ++boss1MoveCount;
    // Ends a move still under way, so that two moves do not pull the boss to different places.
    stopActionByTag(kTagBoss1Move);
    float w = visibleWidth();
    float x = getPositionX();
    // Crosses to the other side: on a screen 1000 wide, from x = 300 it heads for 700 to 900. Near
    // the middle, from 400 to 600, it instead stays in that band half the time.
    float tx = x < w * 0.5f ? w * util().randomFloat(0.7f, 0.9f) : w * util().randomFloat(0.1f, 0.3f);
    if (util().randomTrueFalse() && x >= 0.4f * w && x <= 0.6f * w) tx = w * util().randomFloat(0.4f, 0.6f);
    moveBossTo(Vec2(tx, getPositionY()), 1000.0f, kTagBoss1Move);
}

void Enemy::moveBossTo(const Vec2& to, float speed, int tag) {
    // Distance over speed gives the time, so long and short moves have the same average pace: 400
    // at a speed of 800 takes 0.5 s.
    Ptr<Action> move = EaseInOut(MoveTo::create(to.distance(getPosition()) / speed, to), 3.0f);
    move->setTag(tag);
    runAction(move);
}

void Enemy::aiBoss2() {
    bool alone = isBossAlone();
    bool entering = getActionByTag(kTagBoss2Entry) != nullptr;
    if (laserPart != nullptr) {
        // While a volley runs or the entry lasts, the boss decides nothing and only asks again
        // later. Otherwise two moves are followed by one volley.
        if (laserPart->getActionByTag(kTagBoss2Volley) == nullptr && !entering) {
            if (boss2MoveCount < 2)
                boss2Move(alone);
            else
                boss2LaserVolley();
        }
    } else if (!entering) {
        // Without its laser part the boss only moves here; its fire then comes from the guns that
        // remain or, once alone, from the popcorn streams.
        boss2Move(alone);
    }
    repeatAfter(alone ? 2.0f : 1.5f, &Enemy::aiBoss2);
}

// Needs a living laser part, which aiBoss2() has checked. After a 1.1 s wait come 55 shots 0.12 s
// apart, about 7.7 s in all.
void Enemy::boss2LaserVolley() {
    boss2MoveCount = 0;
    Log::print("BOSS 2 - SHOOT LASER");
    Ptr<Action> volley =
        Sequence::create({DelayTime::create(1.1f),
                          Repeat::create(Sequence::create({CallFunc::create([this] { fireBoss2MainGun(); }),
                                                           DelayTime::create(0.12f)}),
                                         55)});
    volley->setTag(kTagBoss2Volley);
    // Run on the part so that the volley ends with it, although the callbacks fire from the boss's
    // own position.
    laserPart->runAction(volley);
}

void Enemy::boss2Move(bool alone) {
    ++boss2MoveCount;
    stopActionByTag(kTagBoss2Move);
    float w = visibleWidth();
    float x = getPositionX();
    float tx = x < w * 0.5f ? w * (alone ? 0.85f : 0.7f) : w * (alone ? 0.15f : 0.3f);
    // One move in five goes to the exact centre, unless the boss is already there. From the centre
    // of a screen 1000 wide it goes left, to 300 with parts or 150 alone.
    if (util().yesWithPercent(20.0f) && x != w * 0.5f) tx = w * 0.5f;
    moveBossTo(Vec2(tx, getPositionY()), 800.0f, kTagBoss2Move);
}

void Enemy::updateBoss1(float dt) {
    (void)dt;
    if (enemyId != ENEMY_BOSS1 || !isBossAlone() || Player::getInstance() == nullptr) return;
    // The subtraction suits a sprite drawn nose down: a ship straight below, at 270, needs no
    // turn, and one at 240 needs 30 clockwise. The turn takes 0.2 s, so it is over before the next
    // call at 0.3 s.
    runAction(EaseOut(RotateTo::create(0.2f, 270.0f - angleToShip(getPosition())), 2.0f));
}

void Enemy::updateBoss2Fire(float dt) {
    (void)dt;
    if (enemyId == ENEMY_BOSS2) {
        if (!isBossAlone() || getActionByTag(kTagBoss2Popcorn) != nullptr) return;
        // 55 popcorns at 0.05 s each last 2.75 s; the tag keeps the 0.1 s check from starting a
        // second stream on top.
        Ptr<Action> stream = Repeat::create(
            Sequence::create({CallFunc::create([this] { fireBoss2Popcorn(); }), DelayTime::create(0.05f)}),
            55);
        stream->setTag(kTagBoss2Popcorn);
        runAction(stream);
        return;
    }
    if (enemyId == ENEMY_BOSS2_GUN_LEFT || enemyId == ENEMY_BOSS2_GUN_RIGHT) boss2GunFire();
}

void Enemy::boss2GunFire() {
    // The guns hold fire until the boss has arrived. Testing started as well is necessary: before
    // the boss's first update no entry action exists yet, which would look the same as a finished
    // entry.
    if (parent == nullptr || !parent->started || parent->getActionByTag(kTagBoss2Entry) != nullptr) return;
    if (Player::getInstance() == nullptr) return;
    float a = angleToShip(getPosition());
    runAction(EaseOut(RotateTo::create(0.1f, 270.0f - a), 2.0f));
    BulletManager::getInstance().enemyFireSniper(getPosition() + along(a, 100.0f), true);
}

void Enemy::fireBoss1Laser(bool left, bool right) {
    // Both bosses use the left and right links, so the kind is checked before firing from them.
    if (enemyId != ENEMY_BOSS1) return;
    BulletManager& bullets = BulletManager::getInstance();
    if (left && leftPart != nullptr) bullets.enemyFireBoss1Laser(leftPart->getPosition());
    if (right && rightPart != nullptr) bullets.enemyFireBoss1Laser(rightPart->getPosition());
}

void Enemy::fireBoss2MainGun() {
    BulletManager::getInstance().enemyFireBoss1Laser(getPosition() + Vec2(0, -70));
}

void Enemy::fireBoss2Popcorn() {
    if (enemyId == ENEMY_BOSS2) EnemyField::spawnBoss2Popcorns(this);
}
