/*
 * Folds the random draw count, the running layer's state, the ship and the field into one hash.
 * The order of the adds is part of the result, so two runs can be compared only if both fold the
 * same fields in the same order. Adding, removing or moving a field changes the hash for the same
 * game state.
 */
#include "app/autopilot/StateHash.h"

#include "app/autopilot/ScreenReader.h"
#include "battle/GameScene.h"
#include "combat/Bullet.h"
#include "combat/BulletManager.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "engine/base/Entropy.h"
#include "engine/host/headless/ReplayFile.h"
#include "menu/MenuScene.h"
#include "stage/StageManager.h"

#include <type_traits>

using engine::ReplayFile;

namespace {

/// Folds plain values into one running FNV-1a hash.
class Fold {
  public:
    template <class T> void add(const T& value) {
        // The object's raw bytes are hashed. A struct with padding would also pass this check, yet
        // its padding could differ between equal values, so add such a type member by member.
        static_assert(std::is_trivially_copyable_v<T>);
        hash_ = ReplayFile::fnv1a(&value, sizeof value, hash_);
    }
    void add(const engine::Vec2& point) {
        add(point.x);
        add(point.y);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addShip(Fold& fold) {
    Player* ship = Player::getInstance();
    // Presence is folded before anything is read, so a missing ship still leaves its mark on the
    // hash.
    fold.add(ship != nullptr);
    if (!ship) return;
    fold.add(ship->getPosition());
    fold.add(ship->lives);
    fold.add(ship->godTimeLeft);
    fold.add(ship->specialCooldownLeft);
    fold.add(ship->specialTimeLeft);
    fold.add(ship->itemTime);
    fold.add(ship->ready);
    fold.add(ship->itemQueue.size());
    for (_normalfiretype type : ship->itemQueue) fold.add(type);
}

void addField(Fold& fold) {
    const EnemyField& field = EnemyField::getInstance();
    StageManager* stage = StageManager::getInstance();
    fold.add(field.enemies.size());
    // Enemies count in list order: the same enemies in another order give another hash.
    for (const auto& enemy : field.enemies) {
        fold.add(enemy->enemyId);
        fold.add(enemy->getPosition());
        fold.add(enemy->hp);
    }
    fold.add(stage->items.size());
    for (const auto& item : stage->items) {
        fold.add(item->getItemType());
        fold.add(item->getPosition());
    }
    fold.add(stage->coinCount);
    fold.add(stage->killCount);
    fold.add(stage->waveIndex);
    fold.add(stage->infinityRound);
    BulletManager& bullets = BulletManager::getInstance();
    for (const auto* list : {&bullets.getPlayerBullets(), &bullets.getEnemyBullets()}) {
        // Both lists have elements of the same form, so the size marks the border between them.
        // Without it, two player bullets and one enemy bullet could feed the same bytes as one and
        // two.
        fold.add(list->size());
        for (const auto& bullet : *list) {
            fold.add(bullet->bulletType);
            fold.add(bullet->getPosition());
        }
    }
    fold.add(bullets.getShotCount());
}

} // namespace

uint64_t StateHash::compute() {
    Fold fold;
    // An extra random draw shows up here even before it has changed anything folded below.
    fold.add(engine::Entropy::drawCount());
    if (GameScene* battle = ScreenReader::battle()) {
        fold.add(battle->state);
        fold.add(battle->elapsedTime);
        fold.add(battle->fingersDown);
    }
    if (MenuScene* menu = ScreenReader::menu()) {
        fold.add(menu->menuPage);
        fold.add(menu->selectedPlanet);
        fold.add(menu->shipType);
    }
    addShip(fold);
    addField(fold);
    return fold.value();
}
