/*
 * Feeds selected game state, value by value, into one running 64-bit hash. Each step starts from
 * the hash so far, so the order of the calls matters as much as the values. The seed count goes in
 * first, then the battle's or menu's fields if one runs, then the ship and the field. Adding,
 * dropping or reordering a value changes the result, so hashes compare only between runs that fold
 * the same way.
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

/// Folds plain values into one running FNV-1a hash. Only values of one width on every target go in
/// (a size_t is 4 bytes in WebAssembly, 8 natively): lists add their length through addCount.
class Fold {
  public:
    // Hashes the object's raw bytes. A type with padding should be added member by member, since
    // padding bytes may differ between equal values.
    template <class T> void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // size_t and long are unsigned long and long on every target, 4 or 8 bytes wide.
        static_assert(!std::is_pointer_v<T> && !std::is_same_v<T, long> && !std::is_same_v<T, unsigned long>,
                      "a value whose width depends on the target: add it through add64 or addCount");
        bytes(&value, sizeof value);
    }
    void add64(uint64_t value) { bytes(&value, sizeof value); }
    // The length goes in ahead of the elements to mark where a list ends: one player bullet and no
    // enemy bullet folds differently from none and one.
    template <class List> void addCount(const List& list) { add64(uint64_t(list.size())); }
    void add(const engine::Vec2& point) {
        add(point.x);
        add(point.y);
    }
    uint64_t value() const { return hash_; }

  private:
    void bytes(const void* data, size_t size) { hash_ = ReplayFile::fnv1a(data, size, hash_); }
    // The FNV-1a offset basis, the hash of no input; bytes replaces it after each value.
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addShip(Fold& fold) {
    Player* ship = Player::getInstance();
    // The presence flag is hashed even without a ship, so having none is itself part of the state.
    fold.add(ship != nullptr);
    if (!ship) return;
    fold.add(ship->getPosition());
    fold.add(ship->lives);
    fold.add(ship->godTimeLeft);
    fold.add(ship->specialCooldownLeft);
    fold.add(ship->specialTimeLeft);
    fold.add(ship->itemTime);
    fold.add(ship->ready);
    fold.addCount(ship->itemQueue);
    for (_normalfiretype type : ship->itemQueue) fold.add(type);
}

void addField(Fold& fold) {
    const EnemyField& field = EnemyField::getInstance();
    StageManager* stage = StageManager::getInstance();
    fold.addCount(field.enemies);
    // Elements are folded in list order, so the same enemies in another order give another hash.
    for (const auto& enemy : field.enemies) {
        fold.add(enemy->enemyId);
        fold.add(enemy->getPosition());
        fold.add(enemy->hp);
    }
    fold.addCount(stage->items);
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
        fold.addCount(*list);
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
    // Two runs may look alike yet have drawn a different number of seeds; the count tells them
    // apart before their later random choices do.
    fold.add64(engine::Entropy::drawCount());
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
