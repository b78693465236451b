#include "app/autopilot/BattlePilot.h"

#include "app/autopilot/ScreenReader.h"
#include "battle/GameScene.h"
#include "combat/Bullet.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "engine/base/PortableMath.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "stage/StageManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kSteerFinger = 1;
constexpr int kTapFinger = 2;
/// The battle's steering factor (ship units per finger unit), and the extra factor of high sensitivity.
constexpr float kSteerFactor = 1.1f;
constexpr float kHighSensitivityFactor = 1.4f;
/// Frames looked ahead when judging a spot; near-term frames weigh more.
constexpr int kHorizon = 24;
constexpr int kNearHorizon = 8;
/// Extra clearance kept around the ship's body, layer units.
constexpr float kClearance = 14.0f;
/// Distances of the spots tried each frame, and their directions.
constexpr float kStepRadii[] = {8.0f, 18.0f, 30.0f, 45.0f};
constexpr int kDirections = 16;
/// Near-term danger above which the pilot looks for a warp, and the frames between two warps.
constexpr float kTrappedDanger = 4.0f;
constexpr uint64_t kWarpGapFrames = 40;
/// Frames between the two taps of a double tap (well inside the 220 ms window).
constexpr uint64_t kDoubleTapFrames = 2;
/// Frames between two taps on the special ring.
constexpr uint64_t kSpecialGapFrames = 90;
/// Frames between a touch going down and the steering finger going down again.
constexpr uint64_t kRegrabGapFrames = 16;
/// Movement per frame above which a tracked object is taken to be a new one.
constexpr float kMaxTrackedSpeed = 80.0f;
/// How far from a new shot the enemy that fired it may be.
constexpr float kShooterReach = 170.0f;
/// Known speeds of enemy shots, units per frame: straight down (3000 in 4.5 s), fast straight down
/// (3000 in 3.6 s), aimed (about 462 units a second) and the boss guns' fast aimed shot.
constexpr float kNormalShotSpeed = 3000.0f / 4.5f / 60.0f;
constexpr float kFastShotSpeed = 3000.0f / 3.6f / 60.0f;
constexpr float kAimedShotSpeed = 3000.0f / 6.5f / 60.0f;
constexpr float kFastAimedShotSpeed = kAimedShotSpeed / 0.39f;
/// Half the width of a boss beam, with some room.
constexpr float kBeamHalfWidth = 48.0f;
/// Distance from the side edges the pilot keeps, more when turrets fly down that edge.
constexpr float kEdgeMargin = 110.0f;
constexpr float kTurretEdgeMargin = 230.0f;
/// Height under which the ship is cornered against the bottom.
constexpr float kBottomMargin = 150.0f;
/// How far from their shooter new shots appear: aimed shots, the boss guns' shots, the yellows'
/// shots below them and the turrets' shots beside them; and how much the ground there counts.
constexpr float kAimedMuzzle = 80.0f;
constexpr float kGunMuzzle = 110.0f;
constexpr float kFastShotDrop = 130.0f;
constexpr float kSideMuzzle = 80.0f;
constexpr float kMuzzleWeight = 0.5f;
/// What the bottom edge itself costs: nowhere to go but sideways.
constexpr float kBottomPenalty = 400.0f;
/// Risk above which an item is not worth fetching.
constexpr float kItemRiskLimit = 400.0f;

float distanceToBox(const Vec2& p, const Rect& box) {
    float dx = std::max({box.origin.x - p.x, 0.0f, p.x - (box.origin.x + box.size.width)});
    float dy = std::max({box.origin.y - p.y, 0.0f, p.y - (box.origin.y + box.size.height)});
    return std::sqrt(dx * dx + dy * dy);
}

Vec2 boxCentre(const Rect& box) {
    return Vec2(box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f);
}

Vec2 toward(const Vec2& from, const Vec2& to, float speed) {
    Vec2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1e-3f) return Vec2(0.0f, -speed);
    return d * (speed / length);
}

bool isOrdinaryTarget(const Enemy& enemy) {
    return enemy.enemyId != ENEMY_ORB && enemy.enemyId != ENEMY_SPHEREPROBE;
}

} // namespace

void BattlePilot::startBattle(GameScene* battle) {
    *this = BattlePilot();
    battle_ = battle;
}

Rect BattlePilot::boxInLayer(const Node& node) const {
    Rect box = node.getBoundingBox();
    if (node.getParent() == battle_ || node.getParent() == nullptr) return box;
    Vec2 low = battle_->convertToNodeSpace(node.getParent()->convertToWorldSpace(box.origin));
    Vec2 high = battle_->convertToNodeSpace(node.getParent()->convertToWorldSpace(
        Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height)));
    return Rect{low, Size(high.x - low.x, high.y - low.y)};
}

Vec2 BattlePilot::trackedVelocity(const void* node) const {
    auto now = positions_.find(node);
    auto before = lastPositions_.find(node);
    if (now == positions_.end() || before == lastPositions_.end()) return Vec2();
    Vec2 velocity = now->second - before->second;
    return velocity.distance(Vec2()) < kMaxTrackedSpeed ? velocity : Vec2();
}

// A shot has no movement to see in its first frame: it moves as its shooter's kind shoots.
Vec2 BattlePilot::firstFrameVelocity(const Vec2& at, const Player& ship) const {
    const Enemy* shooter = nullptr;
    float nearest = kShooterReach;
    for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies) {
        if (enemy->getParent() == nullptr) continue;
        float d = enemy->getPosition().distance(at);
        if (d < nearest) {
            nearest = d;
            shooter = enemy;
        }
    }
    Vec2 aim = ship.getPosition();
    if (!shooter) return toward(at, aim, kFastShotSpeed);
    Vec2 from = shooter->getPosition();
    Vec2 shooterVelocity = trackedVelocity(shooter);
    switch (shooter->enemyId) {
    case ENEMY_TRI:
    case ENEMY_DISK:
        return Vec2(0.0f, -kNormalShotSpeed);
    case ENEMY_YELLOW:
        return Vec2(0.0f, -kFastShotSpeed);
    case ENEMY_BACK:
        return Vec2(0.0f, kNormalShotSpeed);
    case ENEMY_HOVER:
    case ENEMY_BOSS1:
        return toward(at, aim, kAimedShotSpeed);
    case ENEMY_BOSS2_GUN_LEFT:
    case ENEMY_BOSS2_GUN_RIGHT:
        return toward(at, aim, kFastAimedShotSpeed);
    case ENEMY_VERTICAL: {
        float across = area_.x / 4.5f / 60.0f;
        return Vec2(from.x > area_.x * 0.5f ? -across : across, shooterVelocity.y);
    }
    case ENEMY_SPHEREPROBE:
        return toward(from, at, kNormalShotSpeed * 0.6f);
    default:
        return toward(at, aim, kFastShotSpeed);
    }
}

void BattlePilot::addThreat(const Node& node, bool shot, const Player& ship) {
    Rect box = boxInLayer(node);
    Vec2 centre = boxCentre(box);
    Vec2 velocity;
    auto last = lastPositions_.find(&node);
    if (last != lastPositions_.end() && centre.distance(last->second) < kMaxTrackedSpeed)
        velocity = centre - last->second;
    else if (shot)
        velocity = firstFrameVelocity(centre, ship);
    positions_[&node] = centre;
    threats_.push_back({box, velocity, 1.0f});
}

// Where an enemy's next shot appears: a shot born beside the ship hits before it can be dodged, so
// the ground around the muzzle is kept clear like the enemy itself.
void BattlePilot::addMuzzle(const Enemy& enemy) {
    Rect box = boxInLayer(enemy);
    Vec2 velocity = trackedVelocity(&enemy);
    auto grown = [&](float by) {
        return Rect{Vec2(box.origin.x - by, box.origin.y - by),
                    Size(box.size.width + 2.0f * by, box.size.height + 2.0f * by)};
    };
    switch (enemy.enemyId) {
    case ENEMY_HOVER:
        threats_.push_back({grown(kAimedMuzzle), velocity, kMuzzleWeight});
        break;
    case ENEMY_BOSS1:
        if (enemy.leftPart == nullptr && enemy.rightPart == nullptr)
            threats_.push_back({grown(kAimedMuzzle), velocity, kMuzzleWeight});
        break;
    case ENEMY_BOSS2_GUN_LEFT:
    case ENEMY_BOSS2_GUN_RIGHT:
        threats_.push_back({grown(kGunMuzzle), velocity, kMuzzleWeight});
        break;
    case ENEMY_YELLOW: {
        Rect below = box;
        below.origin.y -= kFastShotDrop;
        below.size.height += kFastShotDrop;
        threats_.push_back({below, velocity, kMuzzleWeight});
        break;
    }
    case ENEMY_VERTICAL: {
        Rect side = grown(0.0f);
        if (boxCentre(box).x > area_.x * 0.5f) side.origin.x -= kSideMuzzle;
        side.size.width += kSideMuzzle;
        threats_.push_back({side, velocity, kMuzzleWeight});
        break;
    }
    default:
        break;
    }
}

void BattlePilot::addBeamColumn(const Enemy& part) {
    Rect box = boxInLayer(part);
    Vec2 centre = boxCentre(box);
    beamColumns_.push_back(centre);
}

void BattlePilot::look(GameScene& battle, const Player& ship) {
    (void)battle;
    lastPositions_.swap(positions_);
    positions_.clear();
    threats_.clear();
    beamColumns_.clear();
    sleepingProbes_.clear();
    turretLeft_ = turretRight_ = false;
    Size layer = battle_->getContentSize();
    area_ = Vec2(layer.width, layer.height);
    for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies) {
        if (enemy->getParent() == nullptr) continue;
        addThreat(*enemy, false, ship);
        addMuzzle(*enemy);
        switch (enemy->enemyId) {
        case ENEMY_BOSS1_LEFT:
        case ENEMY_BOSS1_RIGHT:
            addBeamColumn(*enemy);
            break;
        case ENEMY_BOSS2:
            if (enemy->laserPart != nullptr) addBeamColumn(*enemy); // its main gun fires beams
            break;
        case ENEMY_VERTICAL:
            if (enemy->getPositionX() < area_.x * 0.5f)
                turretLeft_ = true;
            else
                turretRight_ = true;
            break;
        case ENEMY_SPHEREPROBE:
            if (!enemy->awake) sleepingProbes_.push_back(boxInLayer(*enemy));
            break;
        default:
            break;
        }
    }
    for (const Ptr<Bullet>& bullet : BulletManager::getInstance().getEnemyBullets()) {
        if (bullet->getParent() != nullptr && !bullet->finished && !bullet->harmless)
            addThreat(*bullet, true, ship);
    }
    shipRadius_ = 30.0f * ship.getScale() * 0.75f;
    Size body = ship.getContentSize();
    float top = battle_->getTopBgHeight();
    topLimit_ =
        Director::getInstance().getVisibleSize().height - top - ship.getBoundingBox().size.height * 0.5f;
    topLimit_ = std::min(topLimit_, layer.height - body.height * 0.5f);
}

float BattlePilot::danger(const Vec2& at, int horizon) const {
    float total = 0.0f;
    float reach = shipRadius_ + kClearance;
    for (const Threat& threat : threats_) {
        Vec2 centre = boxCentre(threat.box);
        float travel = (std::fabs(threat.velocity.x) + std::fabs(threat.velocity.y)) * float(horizon);
        float span = threat.box.size.width + threat.box.size.height;
        if (std::fabs(centre.x - at.x) + std::fabs(centre.y - at.y) > travel + span + reach * 2.0f) continue;
        for (int k = 0; k <= horizon; k += 2) {
            Rect box = threat.box;
            box.origin = box.origin + threat.velocity * float(k);
            float overlap = reach - distanceToBox(at, box);
            if (overlap > 0.0f) total += threat.weight * overlap / (1.0f + 0.15f * float(k));
        }
    }
    return total;
}

bool BattlePilot::underSleepingProbe(const Vec2& at) const {
    for (const Rect& probe : sleepingProbes_) {
        Vec2 centre = boxCentre(probe);
        if (centre.y > at.y && std::fabs(centre.x - at.x) < probe.size.width * 0.5f + shipRadius_ + 30.0f)
            return true;
    }
    return false;
}

// What a spot costs besides the threats: the columns under beam emitters, the edges (wider beside
// turrets), the bottom, and the fire lanes under sleeping probes.
float BattlePilot::placePenalty(const Vec2& at) const {
    float penalty = 0.0f;
    float reach = shipRadius_ + kBeamHalfWidth;
    for (const Vec2& column : beamColumns_) {
        float dx = std::fabs(at.x - column.x);
        if (dx < reach && at.y < column.y) penalty += 80.0f + 120.0f * (1.0f - dx / reach);
    }
    float left = turretLeft_ ? kTurretEdgeMargin : kEdgeMargin;
    float right = turretRight_ ? kTurretEdgeMargin : kEdgeMargin;
    penalty += std::max(0.0f, left - at.x) + std::max(0.0f, at.x - (area_.x - right));
    float low = std::max(0.0f, kBottomMargin - at.y) / kBottomMargin;
    penalty += kBottomPenalty * low * low + std::max(0.0f, kBottomMargin - at.y);
    if (underSleepingProbe(at)) penalty += 150.0f;
    return penalty;
}

Vec2 BattlePilot::goal(const Player& ship) const {
    Size screen = Director::getInstance().getVisibleSize();
    Vec2 want(ship.getPositionX(), screen.height * 0.18f);
    const Item* bestItem = nullptr;
    float bestItemScore = 1e9f;
    for (const Ptr<Item>& item : StageManager::getInstance()->items) {
        if (item->getParent() == nullptr) continue;
        bool coin = item->getItemType() == ITEM_COIN;
        float y = item->getPositionY();
        if (y > screen.height * (coin ? 0.45f : 0.75f) || y < 0.0f) continue;
        // An item beside an edge full of enemies or in a dangerous spot is left alone.
        float risk = placePenalty(item->getPosition()) * 4.0f + danger(item->getPosition(), kHorizon) * 20.0f;
        if (risk > kItemRiskLimit) continue;
        float score = ship.getPosition().distance(item->getPosition()) * (coin ? 2.0f : 1.0f) + risk;
        if (score < bestItemScore) {
            bestItemScore = score;
            bestItem = item;
        }
    }
    if (bestItem) return bestItem->getPosition();
    // The target: a low enemy whose column is safe to stand in; turrets pass too fast to chase.
    float bestScore = 1e30f;
    bool found = false;
    for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies) {
        if (enemy->getParent() == nullptr || !isOrdinaryTarget(*enemy) || enemy->enemyId == ENEMY_VERTICAL)
            continue;
        float y = enemy->getPositionY();
        if (y > screen.height || y < ship.getPositionY() + 150.0f) continue;
        Vec2 stand(std::clamp(enemy->getPositionX(), kEdgeMargin, area_.x - kEdgeMargin), want.y);
        float score = y + std::fabs(stand.x - ship.getPositionX()) * 0.5f + placePenalty(stand) * 3.0f;
        if (score < bestScore) {
            bestScore = score;
            want.x = stand.x;
            found = true;
        }
    }
    if (!found) want.x = std::clamp(want.x, kEdgeMargin, area_.x - kEdgeMargin);
    return want;
}

Vec2 BattlePilot::chooseStep(const Player& ship, float& bestDanger) const {
    Vec2 here = ship.getPosition();
    float halfWidth = ship.getContentSize().width * 0.5f;
    auto clampSpot = [&](Vec2 p) {
        p.x = std::clamp(p.x, halfWidth, std::max(halfWidth, area_.x - halfWidth));
        p.y = std::clamp(p.y, ship.getContentSize().height * 0.5f, std::max(1.0f, topLimit_));
        return p;
    };
    Vec2 best = here;
    float bestScore = 1e30f;
    auto consider = [&](const Vec2& spot) {
        float near = danger(spot, kNearHorizon);
        float score =
            40.0f * near + 8.0f * danger(spot, kHorizon) + spot.distance(goal_) * 0.5f + placePenalty(spot);
        if (score < bestScore) {
            bestScore = score;
            best = spot;
            bestDanger = near;
        }
    };
    consider(clampSpot(here));
    for (float radius : kStepRadii) {
        for (int i = 0; i < kDirections; ++i) {
            float angle = float(i) * 6.2831853f / float(kDirections);
            consider(clampSpot(here + Vec2(PortableMath::cos(angle), PortableMath::sin(angle)) * radius));
        }
    }
    return best - here;
}

bool BattlePilot::findWarp(const Player& ship, float currentDanger, Vec2& to) const {
    Size screen = Director::getInstance().getVisibleSize();
    float bestScore = 1e30f;
    float bestDanger = currentDanger;
    for (int column = 1; column <= 9; ++column) {
        for (int row = 1; row <= 7; ++row) {
            Vec2 spot(area_.x * float(column) / 10.0f,
                      std::min(topLimit_, screen.height * 0.09f * float(row)));
            float d = danger(spot, kHorizon + 12);
            float score = d * 10.0f + std::fabs(spot.y - screen.height * 0.2f) * 0.05f +
                          spot.distance(ship.getPosition()) * 0.01f + placePenalty(spot) * 0.2f;
            if (score < bestScore) {
                bestScore = score;
                bestDanger = d;
                to = spot;
            }
        }
    }
    return bestDanger < currentDanger * 0.25f;
}

bool BattlePilot::nearRing(GameScene& battle, const Vec2& screenPoint) const {
    Node* ring = battle.getChildByTag(GameScene::TAG_SP_CIRCLE);
    if (!ring) return false;
    Vec2 centre = ScreenReader::toScreen(battle, ring->getPosition());
    return centre.distance(screenPoint) <= 1.5f * ring->getBoundingBox().size.width + 10.0f;
}

void BattlePilot::tap(ReplayInput& input, const Vec2& screenPoint) {
    input.touches(EventDispatcher::TOUCH_BEGAN, {{kTapFinger, screenPoint}});
    input.touches(EventDispatcher::TOUCH_ENDED, {{kTapFinger, screenPoint}});
}

void BattlePilot::liftFinger(ReplayInput& input) {
    if (!fingerDown_) return;
    input.touches(EventDispatcher::TOUCH_ENDED, {{kSteerFinger, finger_}});
    fingerDown_ = false;
}

void BattlePilot::drag(uint64_t frame, GameScene& battle, const Vec2& shipMove, ReplayInput& input) {
    Size screen = Director::getInstance().getVisibleSize();
    if (!fingerDown_) {
        // A new finger soon after another one would count as the second tap of a double tap.
        if (frame < lastTouchDown_ + kRegrabGapFrames) return;
        lastTouchDown_ = frame;
        finger_ = Vec2(screen.width * 0.5f, screen.height * 0.4f);
        input.touches(EventDispatcher::TOUCH_BEGAN, {{kSteerFinger, finger_}});
        fingerDown_ = true;
        return;
    }
    float factor = kSteerFactor * (battle.highSensitivity ? kHighSensitivityFactor : 1.0f);
    Vec2 next = finger_ + shipMove / factor;
    if (next.x < 10.0f || next.x > screen.width - 10.0f || next.y < 10.0f || next.y > screen.height - 10.0f) {
        // Out of room: lift the finger and put it down again in the middle, as a person would.
        liftFinger(input);
        return;
    }
    if (next == finger_) return;
    finger_ = next;
    input.touches(EventDispatcher::TOUCH_MOVED, {{kSteerFinger, finger_}});
}

void BattlePilot::tapSpecial(uint64_t frame, GameScene& battle, const Player& ship, ReplayInput& input) {
    if (ship.specialCooldownLeft > 0.0f || ship.specialTimeLeft > 0.0f ||
        frame < lastSpecial_ + kSpecialGapFrames || !sleepingProbes_.empty())
        return;
    Size screen = Director::getInstance().getVisibleSize();
    int targets = 0;
    for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies)
        targets += enemy->getParent() != nullptr && isOrdinaryTarget(*enemy) &&
                   enemy->getPositionY() < screen.height;
    Node* ring = battle.getChildByTag(GameScene::TAG_SP_CIRCLE);
    if (targets < 3 || !ring) return;
    tap(input, ScreenReader::toScreen(battle, ring->getPosition()));
    lastSpecial_ = frame;
    lastTouchDown_ = frame;
}

void BattlePilot::step(uint64_t frame, ReplayInput& input) {
    GameScene* battle = ScreenReader::battle();
    Player* ship = Player::getInstance();
    if (battle != battle_) startBattle(battle);
    if (!battle || !ship || battle->state != GAME_STATE_RUNNING || !ship->ready) return;
    look(*battle, *ship);
    if (warpPending_) {
        if (frame >= warpFirstTap_ + kDoubleTapFrames) {
            tap(input, warpPoint_);
            lastTouchDown_ = frame;
            warpPending_ = false;
            lastWarp_ = frame;
            ++warpTaps_;
        }
        return;
    }
    goal_ = goal(*ship);
    float nearDanger = 0.0f;
    Vec2 move = chooseStep(*ship, nearDanger);
    Vec2 warpTo;
    if (nearDanger > kTrappedDanger && frame > lastWarp_ + kWarpGapFrames &&
        findWarp(*ship, nearDanger, warpTo)) {
        Vec2 screenPoint = ScreenReader::toScreen(*battle, warpTo);
        if (!nearRing(*battle, screenPoint) && screenPoint.distance(finger_) > 120.0f) {
            tap(input, screenPoint);
            lastTouchDown_ = frame;
            warpPending_ = true;
            warpPoint_ = screenPoint;
            warpFirstTap_ = frame;
            return;
        }
    }
    drag(frame, *battle, move, input);
    tapSpecial(frame, *battle, *ship, input);
}
