/*
 * Turns the current stage's spawn list into timed actions on the battle layer, one wave at a time,
 * and clears the field as the run goes on. beginSpawn schedules the entries up to and including
 * the next wave marker, and the scheduled actions call back to create enemies and items. Each
 * update marks spent items and dead enemies, deletes them, and then tests for the end of the wave
 * if waitingForWaveEnd is set. checkWaveEnd closes the loop by scheduling the next wave, starting
 * another infinity round or announcing that the stage is clear. reset must run before start, since
 * it builds the lists and counts the markers for currentPlanet.
 */
#include "stage/StageManager.h"

#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "common/GameEvents.h"
#include "common/LogColor.h"
#include "common/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The lambda looks the singleton up when it is called, so enrolling during static initialisation
// does not create the manager.
const ProcessState::Enrolment kFreshStage(ProcessState::Phase::Objects,
                                          [] { StageManager::getInstance()->startFresh(); });
// The constant exists for its initialiser, which hands EnemyField the popcorn callback before main
// runs.
const bool kPopcornsFromStage =
    EnemyField::setPopcornSpawner([](Enemy* boss) { StageManager::getInstance()->spawnBoss2Popcorns(boss); });

constexpr float kMagnetDistance = 300.0f;
// Share of the remaining gap closed in each frame, so a coin slows as it nears the ship and does
// not overshoot it.
constexpr double kMagnetPull = 0.18;

/// One frame of the coin magnet on one coordinate, all in double: the difference too, which rounds
/// differently when taken in float.
float magnetStep(double coin, double ship) {
    // With the coin at 100 and the ship at 200 this gives 100 - 0.18 * (-100) = 118, and the gap
    // shrinks from 100 to 82.
    return static_cast<float>(coin - kMagnetPull * (coin - ship));
}

engine::Node* gameScene() {
    Player* ship = Player::getInstance();
    return ship != nullptr ? ship->getGameLayer() : nullptr;
}

// Matches by object identity and returns false when the object is not listed, which makes a
// repeated removal harmless.
template <class T> bool eraseOne(std::vector<Ptr<T>>& list, T* object) {
    auto found =
        std::find_if(list.begin(), list.end(), [object](const Ptr<T>& p) { return p.get() == object; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

int countWaveMarkers(const std::vector<ObjectSpawn>& spawns) {
    return static_cast<int>(std::count_if(spawns.begin(), spawns.end(),
                                          [](const ObjectSpawn& entry) { return entry.isWaveMarker(); }));
}

} // namespace

StageManager* StageManager::getInstance() {
    // Never destroyed: the lists hold scene-graph nodes, which must not outlive the engine at exit.
    static StageManager* instance = new StageManager();
    return instance;
}

// Assigns over the existing object, so pointers from getInstance stay valid while the lists
// release their references and currentPlanet returns to PLANET_1.
void StageManager::startFresh() {
    *this = StageManager();
}

void StageManager::reset() {
    // Must precede initStageData, which passes the round to initUnlimitedRandom.
    infinityRound = 1;
    initStageData();
    coinCount = 0;
    killCount = 0;
    waveCount = 0;
    waveIndex = 0;
    waitingForWaveEnd = false;
    // Counted only after the rebuild, because it reads the new list of currentPlanet.
    waveCount = countWaveMarkers(spawnLists[currentPlanet]);
}

void StageManager::initStageData() {
    items.clear();
    EnemyField::getInstance().enemies.clear();
    initPlanet1();
    initPlanet2();
    initPlanet3();
    initPlanet4();
    initPlanet5();
    initPlanet6();
    initPlanet7();
    initPlanet8();
    initPlanet9();
    initPlanet10();
    initPlanet11();
    initPlanet12();
    initPlanet13();
    initPlanet14();
    initPlanet15();
    initPlanet16();
    // Comes last because the infinity list is put together from planet lists built above.
    initUnlimitedRandom(infinityRound);
}

void StageManager::start(Node* scene) {
    beginSpawn(scene, 0);
}

void StageManager::beginSpawn(Node* scene, int wavesToSkip) {
    if (scene == nullptr) return;
    // Finite repeats carry no tag and run on; only endless ones are cut off here, even if the
    // range check below then schedules nothing.
    scene->stopAllActionsByTag(ACTION_TAG_ENDLESS_SPAWN);
    if (currentPlanet < 0 || currentPlanet >= kSpawnListCount) return;
    const std::vector<ObjectSpawn>& spawns = spawnLists[currentPlanet];
    size_t next = 0;
    // The increment also runs after the last skipped marker, so with wavesToSkip = 1 `next` stops
    // on the entry just behind the first marker.
    for (int markersPassed = 0; next < spawns.size() && markersPassed < wavesToSkip; ++next) {
        if (spawns[next].isWaveMarker()) ++markersPassed;
    }
    for (; next < spawns.size(); ++next) {
        scheduleEntry(scene, spawns[next]);
        // The marker itself is scheduled before the loop stops, since its firing is what lets the
        // wave end.
        if (spawns[next].isWaveMarker()) break;
    }
}

void StageManager::scheduleEntry(Node* scene, const ObjectSpawn& entry) {
    Ptr<FiniteTimeAction> fire;
    switch (entry.spawnType) {
    case SPAWN_ENEMY:
        // The entry is captured by value, so a pending action does not depend on the spawn list
        // staying unchanged.
        fire = CallFunc::create([this, scene, entry] { enemySpawnCallback(scene, entry); });
        break;
    case SPAWN_ITEM:
        fire = CallFunc::create([this, scene, entry] { itemSpawnCallback(scene, entry); });
        break;
    case SPAWN_TEXT:
        fire = CallFunc::create([this, scene, entry] { textSpawnCallback(scene, entry); });
        break;
    case SPAWN_MANUAL:
        fire = CallFunc::create([this, scene, entry] { manualSpawnCallback(scene, entry); });
        break;
    default:
        return;
    }
    // These fire once after their delay; their repeat count and interval are not consulted.
    if (entry.spawnType == SPAWN_MANUAL || entry.spawnType == SPAWN_TEXT) {
        scene->runAction(Sequence::create({DelayTime::create(entry.time), fire}));
        return;
    }
    int count = entry.spawnCount();
    if (count <= 0) return;
    // Firing comes before the pause, so time 2, interval 0.5 and count 3 spawn at 2, 2.5 and 3
    // seconds.
    auto round = Sequence::create({fire, DelayTime::create(entry.interval)});
    Ptr<Action> action = Sequence::create(
        {DelayTime::create(entry.time), Repeat::create(round, static_cast<unsigned>(count))});
    if (entry.isEndless()) {
        action->setTag(ACTION_TAG_ENDLESS_SPAWN);
        Log::print("infinite spawn action begin");
    }
    scene->runAction(action);
}

void StageManager::enemySpawnCallback(Node* scene, const ObjectSpawn& entry) {
    if (scene == nullptr) return;
    Vec2 position = getPositionFromPositionID(entry.spawnId);
    Ptr<FiniteTimeAction> path = getMovementFromMovementID(position, entry.moveId);
    Ptr<Enemy> enemy = Enemy::create(entry.enemyId, position, entry.moveId);
    if (!enemy) return;
    // The path ends by deleting its object, so an enemy that completes it leaves the field without
    // going through the kill count.
    if (entry.moveId != MOVE_NONE && path) enemy->runAction(path);
    EnemyField::getInstance().add(scene, enemy);
    addBossParts(scene, enemy);
}

void StageManager::addBossParts(Node* scene, Enemy* boss) {
    auto attach = [scene, boss](_enemyid kind) -> Enemy* {
        Ptr<Enemy> part = Enemy::createBossParts(boss, kind);
        if (!part) return nullptr;
        // The local Ptr gives up its reference on return, so the part has to be in the field
        // before its raw pointer is handed out.
        EnemyField::getInstance().add(scene, part);
        return part.get();
    };
    if (boss->enemyId == ENEMY_BOSS1) {
        boss->leftPart = attach(ENEMY_BOSS1_LEFT);
        boss->rightPart = attach(ENEMY_BOSS1_RIGHT);
    } else if (boss->enemyId == ENEMY_BOSS2) {
        boss->leftPart = attach(ENEMY_BOSS2_GUN_LEFT);
        boss->rightPart = attach(ENEMY_BOSS2_GUN_RIGHT);
        boss->laserPart = attach(ENEMY_BOSS2_LASER);
    }
}

void StageManager::itemSpawnCallback(Node* scene, const ObjectSpawn& entry) {
    if (scene == nullptr) return;
    // Drawn at each firing, so one repeating entry can yield different items; an unknown group
    // gives -1 and spawns nothing.
    _itemtype type = getRandomItemTypeFromGroup(entry.itemGroup);
    Vec2 position = getPositionFromPositionID(entry.spawnId);
    Ptr<FiniteTimeAction> path = getMovementFromMovementID(position, entry.moveId);
    if (type < 0) return;
    Ptr<Item> item = Item::create(type);
    if (!item) return;
    item->setPosition(position);
    if (path) item->runAction(path);
    scene->addChild(item);
    items.emplace_back(item);
}

void StageManager::deleteObjectCallback(Node* node) {
    if (auto* item = dynamic_cast<Item*>(node)) {
        removeItem(item);
    } else if (auto* enemy = dynamic_cast<Enemy*>(node)) {
        EnemyField::getInstance().remove(enemy);
    }
}

void StageManager::removeItem(Item* item) {
    Ptr<Item> keep(item); // the list may hold the last reference
    item->stopAllActions();
    eraseOne(items, item);
    item->removeFromParentAndCleanup(true);
}

// Marking and deleting are separate steps because erasing during a sweep would shift the entries
// still to be visited. The wave test comes last, so it sees this frame's deletions as well as
// coins just dropped by dead enemies.
void StageManager::update(float dt) {
    (void)dt;
    std::vector<Item*> itemRemovals;
    std::vector<Enemy*> enemyRemovals;
    sweepItems(itemRemovals);
    sweepEnemies(enemyRemovals);
    // Marked objects are held until deleted: a list entry may be their last reference.
    std::vector<Ptr<Node>> held(itemRemovals.begin(), itemRemovals.end());
    for (Enemy* enemy : enemyRemovals) held.emplace_back(enemy);
    for (Item* item : itemRemovals) deleteObjectCallback(item);
    for (Enemy* enemy : enemyRemovals) deleteObjectCallback(enemy);
    if (waitingForWaveEnd) checkWaveEnd();
}

void StageManager::sweepItems(std::vector<Item*>& removals) {
    Player* ship = Player::getInstance();
    float width = Director::getInstance().getVisibleSize().width;
    for (size_t i = 0; i < items.size(); ++i) {
        Item* item = items[i].get();
        Rect box = item->getBoundingBox();
        if (item->itemType == ITEM_COIN) {
            float x = item->getPositionX();
            // A coin must be more than its own width past a side: at width 40 on a 720 wide view,
            // below -40 or above 760. The `continue` keeps it from being picked up or marked
            // again.
            if (x < -box.size.width || x > width + box.size.width) {
                removals.push_back(item);
                continue;
            }
            if (ship != nullptr && ship->getPosition().distance(item->getPosition()) < kMagnetDistance) {
                Vec2 from = item->getPosition();
                Vec2 to = ship->getPosition();
                item->setPosition(magnetStep(from.x, to.x), magnetStep(from.y, to.y));
                // Taken again after the move, so the pick-up test uses the coin's new place.
                box = item->getBoundingBox();
            }
        }
        if (ship != nullptr && box.intersectsRect(ship->getBoundingBox()) &&
            Player::isPowerUpItemBased(ship->shipType)) {
            Log::print("-------------------------------------------------------------------------------------"
                       "------");
            Log::print("[Item] item intersect!");
            ship->onItemPick(item->itemType);
            if (item->itemType == ITEM_COIN) ++coinCount;
            removals.push_back(item);
        }
        // An item picked up just above may be marked a second time here; update still holds it,
        // and eraseOne then finds nothing to erase.
        if (item->getPositionY() < -box.size.height) removals.push_back(item);
    }
}

void StageManager::sweepEnemies(std::vector<Enemy*>& removals) {
    // Coins dropped here are appended to `items`, which this pass does not walk.
    const std::vector<Ptr<Enemy>>& enemies = EnemyField::getInstance().enemies;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i].get();
        // Exactly zero hit points counts as dead. Only enemies found here drop coins and raise
        // killCount.
        if (enemy->hp > 0.0f) continue;
        spawnCoinsForDeadEnemy(enemy);
        ++killCount;
        removals.push_back(enemy);
    }
}

void StageManager::checkWaveEnd() {
    const std::vector<Ptr<Enemy>>& enemies = EnemyField::getInstance().enemies;
    // Enemies at or below y = 0 no longer hold up the wave, even while they are still listed.
    bool enemyAbove = std::any_of(enemies.begin(), enemies.end(),
                                  [](const Ptr<Enemy>& enemy) { return enemy->getPositionY() > 0.0f; });
    if (enemyAbove) return;
    // Coins are the only items that delay the next wave; other items may still be falling when it
    // starts.
    bool coinLeft = std::any_of(items.begin(), items.end(),
                                [](const Ptr<Item>& item) { return item->itemType == ITEM_COIN; });
    if (coinLeft) return;
    // Cleared before acting, so the same marker cannot start a wave or report the stage clear
    // again on the next frame.
    waitingForWaveEnd = false;
    // With three markers, indexes 1 and 2 start the second and third waves, and 3 ends the list.
    if (waveIndex < waveCount) {
        LogColor::red("Lets begin %d mark", waveIndex);
        beginSpawn(gameScene(), waveIndex);
    } else if (currentPlanet == PLANET_INFINITY) {
        startUnlimitedRandomAgain(gameScene());
    } else {
        Director::getInstance().getEventDispatcher().dispatchCustomEvent(game_events::kStageClear);
    }
}
