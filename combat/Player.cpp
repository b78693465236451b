/*
 * Runs the player's ship: one shared instance that moves, banks, takes hits, fires its guns and
 * uses a special weapon. Picked items go into a short queue, and normalItemUpdate() turns that
 * queue into gun schedules; each schedule calls a fire method, which passes through fireGun() to
 * BulletManager. update() drives the timers for items, warps, banking, hit protection and
 * specials, so effects started elsewhere end there. createPlayer() must run before getInstance()
 * gives a ship, and exit() gives up the one reference held on it.
 */
#include "combat/Player.h"

#include "combat/BattleContext.h"
#include "combat/Buddy.h"
#include "combat/Bullet.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "common/DevManager.h"
#include "common/GameEvents.h"
#include "common/LogColor.h"
#include "common/ProcessState.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "common/TuningManager.h"
#include "common/ZelkUtil.h"
#include "engine/base/Log.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Animation.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "progress/TextManager.h"

#include <algorithm>

using namespace engine;

namespace {

// Enrols exit() for the process-state Objects phase, so the ship held below is let go there too.
const ProcessState::Enrolment kNoShip(ProcessState::Phase::Objects, [] { Player::exit(); });

// Owns one reference, taken over in createPlayer() and released in exit(); callers of
// getInstance() get a borrowed pointer.
Player* gInstance = nullptr;

// Seconds of touching, not of play: update() advances the item timer only while a finger is down.
constexpr float kItemLifetime = 20.0f;
constexpr float kWarpBlink = 0.28f;
constexpr float kTurnIdle = 0.2f;

/// Where the exhaust sits for each exhaust style.
struct ExhaustPlace {
    int style;
    float dx;
    float dy;
};
// A style without a row here, such as 4, gets no exhaust sprite.
constexpr ExhaustPlace kExhaustPlaces[] = {
    {1, 13.5f, 5.0f}, {2, 12.0f, -2.0f}, {3, 16.6f, -1.0f}, {5, 14.0f, 3.0f}};

/// Each gun colour's schedule.
struct GunSchedule {
    const char* key;
    float interval;
    void (Player::*fire)(float);
};
// Indexed by the fire type, so the rows must keep the order green, blue, red, white.
constexpr GunSchedule kGunSchedules[] = {{"fireGreen", 0.17f, &Player::fireGreen},
                                         {"fireBlue", 0.2f, &Player::fireBlue},
                                         {"fireRed", 0.15f, &Player::fireRed},
                                         {"fireWhite", 0.3f, &Player::fireWhite}};
// Each key a gun is scheduled under must be in this list. One left out would keep firing after the
// queue changes, because normalItemUpdate() clears the old guns through it.
constexpr const char* kGunKeys[] = {"fireBasic", "fireGreen", "fireBlue",
                                    "fireRed",   "fireWhite", "fireRainbow"};

/// The catalogue text of each ship's special weapon.
constexpr _enumText kSpecialTexts[] = {TEXT_LIGHTNING_LASER, TEXT_FINAL_FLASH, TEXT_STEEL_RAIN,
                                       TEXT_GHOST_SHIP, TEXT_EMP};

/// Special durations (0 for the instant ones), by ship.
constexpr float kSpecialDurations[] = {0.64f, 0.0f, 8.0f, 7.0f, 0.0f};

enum GunCounter { COUNTER_GREEN, COUNTER_BLUE, COUNTER_RED, COUNTER_WHITE, COUNTER_RAINBOW };

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

} // namespace

// Shared by successive ships: neither reset() nor exit() touches the counters, so a new ship does
// not restart the shot patterns through them.
ProcessWide<std::array<int, 5>> Player::gunCounters{{}};

// --- creation -----------------------------------------------------------------------------------

void Player::createPlayer(_playershiptype type, _bonustype coinBonus, _bonustype videoBonus) {
    // The old ship goes first, even when the new one cannot be made; after an unknown type or a
    // missing frame getInstance() returns null.
    exit();
    const _playershipconfig* row = findShipConfig(type);
    if (row == nullptr) return;
    Ptr<Player> ship(new Player());
    if (!ship->initWithSpriteFrameName(row->frameMiddle)) return;
    ship->initPlayer(type, coinBonus, videoBonus);
    ship->setTag(TAG_SHIP);
    // detach() hands the reference over without dropping it, so the ship outlives this Ptr.
    gInstance = ship.detach();
}

Player* Player::getInstance() {
    return gInstance;
}

void Player::exit() {
    if (gInstance == nullptr) return;
    Player* ship = gInstance;
    // Cleared before the removal, so code that runs during the clean-up and asks for the ship gets
    // null instead of one on its way out.
    gInstance = nullptr;
    ship->removeFromParentAndCleanup(true);
    ship->release();
}

void Player::initPlayer(_playershiptype type, _bonustype coinBonus, _bonustype videoBonus) {
    // The order matters: reset() reads the lives of this type's row, and the bonuses must follow
    // it because it overwrites the lives and clears the drone.
    shipType = type;
    reset();
    applyBonuses(coinBonus, videoBonus);
    if (getTexture() != nullptr) getTexture()->setFilter(TextureFilter::Nearest);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setLocalZOrder(kZOrder);
    setShipType(shipType);
}

void Player::applyBonuses(_bonustype coinBonus, _bonustype videoBonus) {
    // The two life bonuses add up: a ship with 3 lives that has both starts with 3 + 1 + 2 = 6.
    if (coinBonus == BONUS_LIFE) lives += 1;
    if (videoBonus == BONUS_AD_LIFE) lives += 2;
    // The coin bonus is compared with the drone type itself, the video bonus with the type shifted
    // by BONUS_AD_BUDDY_RED. If the two name different drones, the later one in the loop replaces
    // the earlier.
    for (int k = BUDDY_RED; k <= BUDDY_PINK; ++k)
        if (coinBonus == k || videoBonus == k + BONUS_AD_BUDDY_RED) setBuddyShip(static_cast<_buddytype>(k));
}

const _playershipconfig& Player::config() const {
    const _playershipconfig* row = findShipConfig(shipType);
    // Falls back to the first row, so callers can use the result without a null check.
    return row != nullptr ? *row : kPlayerShipConfigs[0];
}

void Player::setShipType(_playershiptype type) {
    // Drops running animations and gun schedules alike. The guns come back through
    // normalItemUpdate() below, which rebuilds them from the item queue.
    stopAllActions();
    unscheduleAllCallbacks();
    shipType = type;
    // Scale and frame are set before initExhauseAnimation(), which places the exhaust from the
    // resulting bounding box.
    setScale(kScale);
    setSpriteFrame(config().frameMiddle);
    normalItemUpdate();
    replaceBody();
    initExhauseAnimation();
}

void Player::replaceBody() {
    Ptr<PhysicsBody> body = PhysicsBody::createCircle(config().bodyRadius);
    body->setCategoryBitmask(CATEGORY_PLAYER);
    body->setContactTestBitmask(CONTACT_MASK_PLAYER);
    // With no collision bits the ship reports contacts but is not pushed by them; its position
    // stays in the hands of this code.
    body->setCollisionBitmask(0);
    body->setGravityEnable(false);
    body->setDynamic(true);
    setPhysicsBody(body);
}

void Player::initExhauseAnimation() {
    // Needed because setShipType() can run more than once on the same ship; without it the
    // exhausts would pile up.
    if (Node* old = getChildByTag(kExhaustTag)) {
        old->setVisible(false);
        removeChild(old, true);
    }
    const ExhaustPlace* place = nullptr;
    for (const ExhaustPlace& row : kExhaustPlaces)
        if (row.style == config().exhaustStyle) place = &row;
    if (place == nullptr) return;
    auto exhaust = Sprite::createWithSpriteFrameName(resources::exhaustFrameName(1));
    if (!exhaust) return;
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 1; i <= 5; ++i) {
        SpriteFrame* frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName(resources::exhaustFrameName(i));
        if (frame == nullptr) continue;
        if (frame->getTexture() != nullptr) frame->getTexture()->setFilter(TextureFilter::Nearest);
        frames.emplace_back(frame);
    }
    exhaust->setPosition(getBoundingBox().size.width * 0.5f - place->dx, place->dy);
    exhaust->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.025f))));
    // Z-order -1 draws the exhaust behind the ship, and the tag lets warpTo() and update() hide
    // and show it.
    addChild(exhaust, -1, kExhaustTag);
}

void Player::reset() {
    Size visible = visibleSize();
    setPosition(visible.width * 0.5f, visible.height * 0.5f);
    warpTime = 0.0f;
    warping = false;
    touching = false;
    ghostActive = false;
    lightningActive = false;
    steelRainActive = false;
    ready = false;
    itemTime = 0.0f;
    specialCooldownLeft = 0.0f;
    buddy = nullptr;
    itemQueue.clear();
    fireLevel.fill(0);
    lives = config().lives;
}

void Player::onPlayerAddedToGameScene() {
    Size visible = visibleSize();
    // The ship enters from 100 units below the screen and glides to 40% of its height in one
    // second, for example to y = 400 on a height of 1000. `ready` turns true only when the glide
    // has ended.
    setPosition(visible.width * 0.5f, -100.0f);
    runAction(Sequence::create(
        {EaseInOut(MoveTo::create(1.0f, Vec2(visible.width * 0.5f, visible.height * 0.4f)), 3.0f),
         CallFunc::create([this] { ready = true; })}));
    // Sends the starting count, bonuses included, so listeners need not wait for the first hit.
    Director::getInstance().getEventDispatcher().dispatchCustomEvent(game_events::kLifeChange, lives);
}

// --- control ------------------------------------------------------------------------------------

void Player::onScreenTap(int fingers) {
    // This flag gates both the guns in fireGun() and the item timer in update().
    touching = fingers >= 1;
}

void Player::bodyTurn(float dx) {
    // Moves under 3 units count as holding still. They leave the idle timer running, so a ship
    // that barely moves levels out again.
    if (std::fabs(dx) < 3.0f) return;
    turnIdleTime = 0.0f;
    // Already banked this way: refreshing the timer above is enough, and restarting the animation
    // would make the ship flicker back to its middle frame.
    if ((turnedLeft && dx < 0.0f) || (turnedRight && dx > 0.0f)) return;
    stopActionByTag(kTurnActionTag);
    setSpriteFrame(config().frameMiddle);
    turnedLeft = dx < 0.0f;
    turnedRight = !turnedLeft;
    Ptr<Action> turn = getTurningAction(shipType, turnedLeft ? TURN_LEFT : TURN_RIGHT, false);
    turn->setTag(kTurnActionTag);
    runAction(turn);
}

Ptr<ActionInterval> Player::getTurningAction(_playershiptype type, _turndirection direction, bool reverse) {
    const _playershipconfig* row = findShipConfig(type);
    if (row == nullptr) row = &kPlayerShipConfigs[0];
    std::vector<std::string> names = {row->frameMiddle,
                                      direction == TURN_LEFT ? row->frameLeft1 : row->frameRight1,
                                      direction == TURN_LEFT ? row->frameLeft2 : row->frameRight2};
    // The reversed list levels the ship out: for the left it plays left 2, left 1, middle. Three
    // frames at 0.07 take 0.21 seconds.
    if (reverse) std::reverse(names.begin(), names.end());
    return Animate::create(Animation::createWithFrameNames(names, 0.07f));
}

void Player::warpTo(const Vec2& position) {
    // Only hides and moves the ship; update() makes it and its exhaust visible again once
    // kWarpBlink has passed.
    setOpacity(0);
    warpTime = 0.0f;
    warping = true;
    setPosition(position);
    if (Node* exhaust = getChildByTag(kExhaustTag)) exhaust->setVisible(false);
    SoundManager::getInstance().playWarp();
}

// --- hits ---------------------------------------------------------------------------------------

void Player::onContact(Node* other) {
    // The test is >= 0 because update() counts the protection down until it falls below zero, so a
    // remainder of exactly 0 still protects.
    if (!BattleContext::isRunning() || godTimeLeft >= 0.0f || DevManager::getInstance().godMode()) return;
    if (other == nullptr) return;
    auto* bullet = dynamic_cast<Bullet*>(other);
    // Enemies hurt by touch, bullets only when their type belongs to an enemy, so the ship's own
    // shots pass.
    bool harmful = dynamic_cast<Enemy*>(other) != nullptr ||
                   (bullet != nullptr && BulletManager::isEnemyBullet(bullet->bulletType));
    if (harmful) loseLife();
}

void Player::loseLife() {
    Log::print("on contact player");
    // Set before the events and effects below, so a further contact during the same step finds the
    // ship already protected.
    godTimeLeft = TuningManager::getInstance().getGodTime();
    lives -= 1;
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.dispatchCustomEvent(game_events::kLifeChange, lives);
    if (lives > 0) {
        SoundManager::getInstance().playEnemyHit();
        // Ten blinks spread over the protection time, so the player sees how long it lasts; with 2
        // seconds each takes 0.2. The fade-in then leaves the ship fully opaque.
        runAction(Sequence::create({Blink::create(godTimeLeft, 10), FadeIn::create(0.01f)}));
        return;
    }
    SoundManager::getInstance().playEnemyDeadNormal();
    deathExplosions();
    events.dispatchCustomEvent(game_events::kGameOver);
}

namespace {

/// Where one blast of the ship's death lands around it. y is drawn first, as recorded runs did, on
/// every compiler.
Vec2 deathBlastOffset() {
    ZelkUtil& util = ZelkUtil::getInstance();
    float y = util.randomFloat(-60.0f, 60.0f);
    float x = util.randomFloat(-60.0f, 60.0f);
    return {x, y};
}

// The cast cuts off the fraction, so 7.9 becomes 7 and the blasts vary between whole sizes from 3
// upwards.
int deathBlastScale() {
    return static_cast<int>(ZelkUtil::getInstance().randomFloat(3.0f, 8.0f));
}

} // namespace

void Player::deathExplosions() {
    Node* layer = getGameLayer();
    if (layer == nullptr) return;
    for (int i = 0; i < 20; ++i) {
        // The delays run on the layer, not on the ship, because onGameOver() stops the ship's own
        // actions. The blasts start 0.035 seconds apart, the last after 19 * 0.035 = 0.665.
        layer->runAction(
            Sequence::create({DelayTime::create(static_cast<float>(i) * 0.035f), CallFunc::create([] {
                                  // Looked up again at each blast instead of captured, since the
                                  // ship may have been removed during the delay.
                                  Player* ship = Player::getInstance();
                                  if (ship == nullptr) return;
                                  Vec2 offset = deathBlastOffset(); // drawn before the scale, in this order
                                  int scale = deathBlastScale();
                                  BattleContext::explodeAt(ship->getPosition() + offset, scale, false);
                              })}));
    }
}

Node* Player::getGameLayer() const {
    return BattleContext::layerOf(getScene());
}

// --- end of run ---------------------------------------------------------------------------------

void Player::onGameOver() {
    // The fade-out runs on the ghost sprite itself, so the stopAllActions() below does not cut it
    // off.
    if (ghostActive) enableGhostShip(false);
    if (buddy) buddy->onGameOver();
    stopAllActions();
    unscheduleAllCallbacks();
    setVisible(false);
}

void Player::onStageClear() {
    if (ghostActive) enableGhostShip(false);
    if (buddy) buddy->onStageClear();
    stopAllActions();
    unscheduleAllCallbacks();
    // A blink stopped halfway can leave the ship hidden, and a stopped turn can leave it banked;
    // these two lines undo both.
    setVisible(true);
    setSpriteFrame(config().frameMiddle);
}

// --- ghost ship and drone -----------------------------------------------------------------------

bool Player::setGhostShip() {
    // Prepares the ghost hidden and fully transparent, one z-level below the ship;
    // enableGhostShip() reveals it later. Other ship types get none and return false.
    if (shipType != SHIP_BUMMY) return false;
    Log::print("ghost init");
    ghostShip = Sprite::createWithSpriteFrameName(config().frameMiddle);
    if (!ghostShip) return false;
    ghostShip->setVisible(false);
    ghostShip->setOpacity(0);
    ghostShip->setAnchorPoint(Vec2(0.5f, 0.5f));
    ghostShip->setScale(getScale());
    ghostShip->setLocalZOrder(getLocalZOrder() - 1);
    return true;
}

void Player::enableGhostShip(bool on) {
    if (!ghostShip) return;
    if (on) {
        ghostShip->setVisible(true);
        ghostShip->setScale(getScale());
        ghostShip->setColor(Color3B::YELLOW);
        // Fades to 180 of 255, about 70%, so the copy stays distinguishable from the ship.
        ghostShip->runAction(Sequence::create({Show::create(), FadeTo::create(0.3f, 180)}));
        return;
    }
    // Stops a fade-in that may still be running, which would otherwise work against the fade-out.
    // Hiding waits until the fade has finished.
    ghostShip->stopAllActions();
    ghostShip->runAction(Sequence::create({FadeOut::create(0.3f), Hide::create()}));
}

Vec2 Player::getGhostShipPosition() const {
    // Mirrors the ship across the vertical centre line at the same height: on a width of 720, x =
    // 200 gives 520.
    return {visibleSize().width - getPositionX(), getPositionY()};
}

bool Player::setBuddyShip(_buddytype type) {
    // Replaces the previous drone, if there was one.
    buddy = Buddy::create(type);
    return true;
}

bool Player::isPowerUpItemBased(_playershiptype type) {
    (void)type;
    return true;
}

// --- table accessors ----------------------------------------------------------------------------

std::string Player::getShipName(int type) {
    const _playershipconfig* row = findShipConfig(type);
    return row != nullptr ? row->name : "";
}

std::string Player::getShipFileNameMiddle(int type) {
    const _playershipconfig* row = findShipConfig(type);
    return row != nullptr ? row->frameMiddle : "";
}

std::string Player::getShipSpButtonFileName(int type) {
    const _playershipconfig* row = findShipConfig(type);
    return row != nullptr ? row->spButtonFrame : "";
}

std::string Player::getSpecialWeaponName(int type) {
    // The row check comes first because the text table is indexed directly by ship type.
    if (findShipConfig(type) == nullptr) return "";
    return TextManager::getInstance().getText(kSpecialTexts[type]);
}

float Player::getCoolDownMax() const {
    const _playershipconfig* row = findShipConfig(shipType);
    // Gives 0 for an unknown type, unlike config(), which would answer with the first ship's
    // value.
    return row != nullptr ? row->specialCooldown : 0.0f;
}

// --- per frame ----------------------------------------------------------------------------------

void Player::update(float dt) {
    // May run below zero; fireSpecial() only asks whether any is left.
    specialCooldownLeft -= dt;
    if (godTimeLeft >= 0.0f) godTimeLeft -= dt;
    if (touching) {
        // Lifting the finger pauses the item's lifetime, so a player who is not firing loses no
        // time on it.
        itemTime += dt;
        if (itemTime > kItemLifetime) normalItemExpired();
    }
    if (warping) {
        warpTime += dt;
        if (warpTime > kWarpBlink) {
            setOpacity(255);
            warping = false;
            if (Node* exhaust = getChildByTag(kExhaustTag)) exhaust->setVisible(true);
        }
    } else {
        // Skipped during a warp, so the idle time does not advance while the ship is hidden.
        returnFromBank(dt);
    }
    // Runs before the ghost is placed: once the special ends, the ghost stays where it is and
    // fades instead of following the ship.
    endSpecialIfDue(dt);
    if (ghostActive && ghostShip && ghostShip->isVisible()) ghostShip->setPosition(getGhostShipPosition());
    if (buddy) buddy->update(dt);
}

void Player::returnFromBank(float dt) {
    turnIdleTime += dt;
    // A banked ship levels out after more than 0.2 seconds without a real sideways move;
    // bodyTurn() resets the timer on each one.
    if (turnIdleTime <= kTurnIdle || !(turnedLeft || turnedRight)) return;
    turnIdleTime = 0.0f;
    runAction(getTurningAction(shipType, turnedLeft ? TURN_LEFT : TURN_RIGHT, true));
    // Clearing both flags lets the next move in the same direction play the bank again.
    turnedLeft = false;
    turnedRight = false;
}

void Player::endSpecialIfDue(float dt) {
    specialTimeLeft -= dt;
    // Ends a timed special by its flag. With no flag set, as after an instant special, a timer at
    // or below zero has no effect.
    if (specialTimeLeft > 0.0f) return;
    if (ghostActive) {
        ghostActive = false;
        enableGhostShip(false);
    } else if (steelRainActive) {
        steelRainActive = false;
        unschedule("fireSteelRain");
    } else if (lightningActive) {
        lightningActive = false;
        unschedule("fireLightning");
    }
}

// --- weapon items -------------------------------------------------------------------------------

void Player::onItemPick(_itemtype type) {
    LogColor::cyan("[Item] pick item type = %d", static_cast<int>(type));
    // A coin passes through here with just the sound; only the four weapon colours change the
    // guns.
    if (type >= ITEM_GREEN && type <= ITEM_WHITE)
        normalFireItemPicked(static_cast<_normalfiretype>(itemTypeToNormalFireType(type)));
    SoundManager::getInstance().playItemPick();
}

void Player::normalFireItemPicked(_normalfiretype type) {
    // A new item gives the whole queue a fresh 20 seconds, since one timer serves all queued
    // items.
    itemTime = 0.0f;
    // Keeps at most four items by dropping the oldest. Picking green after green, blue, red, white
    // leaves blue, red, white, green, so all four colours are still present.
    if (itemQueue.size() > 3) itemQueue.pop_front();
    itemQueue.push_back(type);
    if (auto* battle = dynamic_cast<BattleContext*>(getGameLayer()))
        battle->fireItemPicked(getPosition(), static_cast<_itemtype>(normalFireTypeToItemType(type)),
                               static_cast<int>(itemQueue.size()));
    normalItemUpdate();
}

void Player::normalItemUpdate() {
    // Clears the old guns first, so a colour that has left the queue stops and a remaining one
    // starts at its new level. An empty queue leaves no gun running.
    removeAllOneFingerTypeFireSchedules();
    fireLevel.fill(0);
    std::array<int, 4> counts{};
    for (_normalfiretype type : itemQueue)
        if (type >= FIRE_GREEN && type <= FIRE_WHITE) ++counts[type];
    // With at most four items, this needs exactly one of each colour. The rainbow gun then
    // replaces the single ones, and their levels stay 0.
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n > 0; })) {
        schedule([this](float dt) { fireRainbow(dt); }, 0.08f, "fireRainbow");
        return;
    }
    // The number of items of a colour is its level, and several colours fire side by side: green,
    // green, red gives green at level 2 and red at level 1.
    for (int colour = FIRE_GREEN; colour <= FIRE_WHITE; ++colour)
        if (counts[colour] > 0) startNoramlFireSchedule(static_cast<_normalfiretype>(colour), counts[colour]);
}

void Player::startNoramlFireSchedule(_normalfiretype type, int level) {
    LogColor::yellow("[Fire] start schedule %d - %d", static_cast<int>(type), level);
    fireLevel[type] = level;
    const GunSchedule& gun = kGunSchedules[type];
    void (Player::*fire)(float) = gun.fire;
    // The member pointer taken from the table lets one lambda serve all four colours. The level is
    // not captured; the fire method reads fireLevel at each shot.
    schedule([this, fire](float dt) { (this->*fire)(dt); }, gun.interval, gun.key);
}

void Player::removeAllOneFingerTypeFireSchedules() {
    for (const char* key : kGunKeys) unschedule(key);
}

void Player::normalItemExpired() {
    // Items expire one at a time, oldest first: the restarted timer gives the rest another 20
    // seconds.
    itemTime = 0.0f;
    if (!itemQueue.empty()) itemQueue.pop_front();
    normalItemUpdate();
    if (auto* battle = dynamic_cast<BattleContext*>(getGameLayer())) battle->fireItemExpired();
}

float Player::getHudItemTimeRatio(int unused) const {
    (void)unused;
    // Falls from 1 to 0 over the lifetime: after 5 of 20 seconds it is (20 - 5) / 20 = 0.75.
    return itemQueue.empty() ? 0.0f : (kItemLifetime - itemTime) / kItemLifetime;
}

int Player::itemTypeToNormalFireType(int itemType) {
    // Item and fire types share the numbers 0 to 3, so the conversion only checks the range; a
    // coin gives -1.
    return itemType >= 0 && itemType <= 3 ? itemType : -1;
}

int Player::normalFireTypeToItemType(int fireType) {
    return fireType >= 0 && fireType <= 3 ? fireType : -1;
}

template <class Fire> void Player::fireGun(int counterIndex, int modulo, Fire&& fire) {
    // The schedules keep ticking without a finger down, but nothing is fired and the counter stays
    // put, so the pattern resumes where it stopped.
    if (!touching) return;
    int counter = gunCounters.get()[counterIndex];
    fire(getPosition(), counter, false);
    // Ship and ghost shoot with the same counter value, which advances once for both, so their
    // patterns stay in step. With modulo 10, 9 is followed by 0.
    if (ghostActive) fire(getGhostShipPosition(), counter, true);
    gunCounters.get()[counterIndex] = (counter + 1) % modulo;
}

void Player::fireGreen(float) {
    fireGun(COUNTER_GREEN, 10, [this](const Vec2& at, int counter, bool) {
        BulletManager::getInstance().playerFireGreen(fireLevel[FIRE_GREEN], at, counter);
    });
}

void Player::fireBlue(float) {
    // Passes on whether the shot comes from the ghost, which the other guns ignore.
    fireGun(COUNTER_BLUE, 10, [this](const Vec2& at, int counter, bool ghost) {
        BulletManager::getInstance().playerFireBlue(fireLevel[FIRE_BLUE], at, counter, ghost);
    });
}

void Player::fireRed(float) {
    fireGun(COUNTER_RED, 10, [this](const Vec2& at, int counter, bool) {
        BulletManager::getInstance().playerFireRed(fireLevel[FIRE_RED], at, counter);
    });
}

void Player::fireWhite(float) {
    fireGun(COUNTER_WHITE, 10, [this](const Vec2& at, int counter, bool) {
        BulletManager::getInstance().playerFireWhite(fireLevel[FIRE_WHITE], at, counter);
    });
}

void Player::fireRainbow(float) {
    // No level is passed, since this gun runs only with one item of each colour. Its counter
    // cycles through 20 steps, not 10.
    fireGun(COUNTER_RAINBOW, 20, [](const Vec2& at, int counter, bool) {
        BulletManager::getInstance().playerFireRainbow(at, counter);
    });
}

// --- special weapon -----------------------------------------------------------------------------

bool Player::fireSpecial() {
    // A refused call changes nothing, so it can be repeated freely during the cooldown.
    if (specialCooldownLeft > 0.0f) return false;
    BulletManager& bullets = BulletManager::getInstance();
    SoundManager& sound = SoundManager::getInstance();
    switch (shipType) {
    case SHIP_K123:
        // Shots repeat every 0.04 seconds until endSpecialIfDue() removes the schedule; 0.64
        // seconds hold 16 such intervals.
        schedule([this](float dt) { fireLightning(dt); }, 0.04f, "fireLightning");
        lightningActive = true;
        break;
    case SHIP_LLE:
        bullets.PlayerFireGenkiLaser(getPosition());
        if (ghostActive) bullets.PlayerFireGenkiLaser(getGhostShipPosition());
        break;
    case SHIP_M270:
        sound.playMenuTap();
        schedule([this](float dt) { fireSteelRain(dt); }, 0.1f, "fireSteelRain");
        steelRainActive = true;
        break;
    case SHIP_BUMMY:
        sound.playMenuTap();
        // Needs the sprite from setGhostShip() to show anything. The flag below is what makes
        // fireGun() shoot from the mirrored position as well.
        enableGhostShip(true);
        ghostActive = true;
        break;
    case SHIP_ASG:
        bullets.playerFireEMP(getPosition());
        sound.playEmp();
        break;
    }
    // Instant specials have duration 0 and leave the timer alone. The table is indexed by ship
    // type, so its order must follow that enum.
    if (kSpecialDurations[shipType] > 0.0f) specialTimeLeft = kSpecialDurations[shipType];
    // The cooldown starts with the shot, not when the effect ends, so a timed special uses up part
    // of it.
    specialCooldownLeft = config().specialCooldown;
    return true;
}

void Player::fireLightning(float) {
    BulletManager& bullets = BulletManager::getInstance();
    bullets.PlayerFireLightning(getPosition());
    if (ghostActive) bullets.PlayerFireLightning(getGhostShipPosition());
}

void Player::fireSteelRain(float) {
    BulletManager::getInstance().PlayerFireSteelRainRed();
}
