/*
 * Flies the drone beside the ship and fires its weapon, with kBuddyKinds giving each type its
 * look, offset, fire rate and fire routine. create() looks up the row and initBuddy() schedules
 * that row's fire routine under one key, so firing runs on the scheduler while movement runs
 * through update(). Both sides wait for the ship: updatePosition() does nothing and the fire
 * routines skip their shot until Player exists and is ready. onStageClear() and onGameOver() end
 * the drone's work by dropping its scheduled callbacks before playing an exit animation.
 */
#include "combat/Buddy.h"

#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "common/ResourceInventory.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Animation.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"

#include <cmath>

using namespace engine;

namespace {

/// One row of the drone table.
struct BuddyKind {
    const char* frame;
    // Only the size matters in the long run: updatePosition() sets the sign from the ship's side
    // of the screen.
    float offsetX;
    float offsetY;
    bool tracks; ///< slides under the enemy nearest the ship
    // Seconds between calls of the fire routine.
    float interval;
    void (Buddy::*fire)(float);
    int cost;
};
/// Indexed by _buddytype.
constexpr BuddyKind kBuddyKinds[] = {
    {.frame = "buddy_red.png",
     .offsetX = 130,
     .offsetY = -65,
     .tracks = true,
     .interval = 0.15f,
     .fire = &Buddy::fireRed,
     .cost = 100},
    {.frame = "buddy_blue.png",
     .offsetX = 80,
     .offsetY = -65,
     .tracks = false,
     .interval = 0.4f,
     .fire = &Buddy::fireBlue,
     .cost = 100},
    {.frame = "buddy_green.png",
     .offsetX = 130,
     .offsetY = -65,
     .tracks = true,
     .interval = 1.5f,
     .fire = &Buddy::fireGreen,
     .cost = 100},
    {.frame = "buddy_yellow.png",
     .offsetX = 75,
     .offsetY = -65,
     .tracks = true,
     .interval = 0.1f,
     .fire = &Buddy::fireYellow,
     .cost = 300},
    {.frame = "buddy_pink.png",
     .offsetX = 0,
     .offsetY = 97.5f,
     .tracks = false,
     .interval = 0.1f,
     .fire = &Buddy::firePink,
     .cost = 300},
};
constexpr int kBuddyKindCount = sizeof(kBuddyKinds) / sizeof(kBuddyKinds[0]);

// Share of the remaining gap closed per call, not per second: a gap of 100 shrinks to 92, then
// 84.64. A second update in the same frame would make the drone follow faster.
constexpr float kFollow = 0.08f;
constexpr const char* kFireKey = "buddyFire";

const BuddyKind* findKind(int type) {
    return type >= 0 && type < kBuddyKindCount ? &kBuddyKinds[type] : nullptr;
}

bool shipReady() {
    Player* ship = Player::getInstance();
    return ship != nullptr && ship->ready;
}

} // namespace

// Shared by all yellow drones and not reset by initBuddy(), so a new drone continues the count
// where the last one stopped.
ProcessWide<int> Buddy::yellowCounter{0};

Ptr<Buddy> Buddy::create(_buddytype type) {
    const BuddyKind* kind = findKind(type);
    if (kind == nullptr) return nullptr;
    Ptr<Buddy> buddy(new Buddy());
    if (!buddy->initWithSpriteFrameName(kind->frame)) return nullptr;
    buddy->initBuddy(type);
    return buddy;
}

// Repeats the prices in the cost column of kBuddyKinds, so a change must be made in both places.
int Buddy::getCost(int type) {
    return type == BUDDY_YELLOW || type == BUDDY_PINK ? 300 : 100;
}

// Needs a type that has a row, since findKind() is dereferenced unchecked; create() makes sure of
// that.
void Buddy::initBuddy(_buddytype type) {
    buddyType = type;
    const BuddyKind& kind = *findKind(type);
    setLocalZOrder(200);
    setScale(2.0f);
    offsetX = kind.offsetX;
    offsetY = kind.offsetY;
    void (Buddy::*fire)(float) = kind.fire;
    schedule([this, fire](float dt) { (this->*fire)(dt); }, kind.interval, kFireKey);
    setPosition(Director::getInstance().getVisibleSize().width * 0.5f, -200.0f);
    flightTime = 0.0f;
    // Lets the exhaust child fade along with the drone in onGameOver().
    setCascadeOpacityEnabled(true);
    auto exhaust = Sprite::createWithSpriteFrameName(resources::droneExhaustFrameName(1));
    // Without its exhaust frame the drone still flies and fires, as everything else is set up by
    // now.
    if (!exhaust) return;
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 1; i <= 2; ++i) {
        SpriteFrame* frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName(resources::droneExhaustFrameName(i));
        if (frame == nullptr) continue;
        if (frame->getTexture() != nullptr) frame->getTexture()->setFilter(TextureFilter::Nearest);
        frames.emplace_back(frame);
    }
    // The box is already doubled by the scale of 2, so half of it is the full unscaled width: a
    // 24-wide frame puts the exhaust at x = 16.
    exhaust->setPosition(getBoundingBox().size.width * 0.5f - 8.0f, -1.0f);
    exhaust->setScale(0.5f);
    exhaust->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.049f))));
    addChild(exhaust);
}

void Buddy::update(float dt) {
    updatePosition(dt);
}

void Buddy::updatePosition(float dt) {
    Player* ship = Player::getInstance();
    if (ship == nullptr || !ship->ready) return;
    flightTime += dt;
    Vec2 shipAt = ship->getPosition();
    Vec2 step = (shipAt + Vec2(offsetX, offsetY) - getPosition()) * kFollow;
    // Tracking replaces only the x step; the height still follows the ship, and with no enemy
    // found the normal x step stays.
    if (findKind(buddyType)->tracks) {
        if (Enemy* enemy = EnemyField::getInstance().getNearEnemy(shipAt, true))
            step.x = (enemy->getPositionX() - getPositionX()) * kFollow;
    }
    // Keeps the drone on the side with more room. The step is already computed, so a change of
    // side takes effect on the next call.
    bool shipLeftOfCentre = shipAt.x < Director::getInstance().getVisibleSize().width * 0.5f;
    offsetX = shipLeftOfCentre ? std::fabs(offsetX) : -std::fabs(offsetX);
    setPosition(getPosition() + step);
}

void Buddy::onStageClear() {
    unscheduleAllCallbacks();
    runAction(EaseExponentialIn(
        MoveBy::create(1.5f, Vec2(0, Director::getInstance().getVisibleSize().height * 1.5f))));
}

void Buddy::onGameOver() {
    unscheduleAllCallbacks();
    runAction(FadeOut::create(0.2f));
}

void Buddy::fireRed(float) {
    if (!shipReady() || !EnemyField::getInstance().shouldBuddyFire()) return;
    BulletManager::getInstance().playerFireRed(2, getPosition(), 0);
}

void Buddy::fireBlue(float) {
    if (!shipReady()) return;
    BulletManager::getInstance().buddyFireHoverLaser(getPosition());
}

void Buddy::fireGreen(float) {
    if (!shipReady() || !EnemyField::getInstance().shouldBuddyFire()) return;
    BulletManager::getInstance().buddyFireGreen(getPosition() + Vec2(0, 30));
}

void Buddy::fireYellow(float) {
    if (!shipReady()) return;
    // One count per 0.1 s call gives a 3.2 s cycle with seven beams in a row, from count 11 to 17.
    // The count stands still while the ship is not ready.
    if (yellowCounter >= 11 && yellowCounter <= 17)
        BulletManager::getInstance().buddyFireLaser(getPosition() + Vec2(0, 30));
    yellowCounter = (yellowCounter + 1) % 32;
}

void Buddy::firePink(float) {
    if (!shipReady()) return;
    BulletManager::getInstance().buddyFirePink(getPosition() + Vec2(0, 30));
}
