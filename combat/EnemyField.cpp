/*
 * Holds the enemies on the field and answers targeting questions about them. An enemy enters
 * through add(), which puts it in both the scene and the list, and leaves through remove(), which
 * takes it out of both and lets it undo its links in between. The target queries change nothing:
 * they walk or sample the list and judge enemies by kind, position and, for random picks, homing
 * locks.
 */
#include "combat/EnemyField.h"

#include "combat/Enemy.h"
#include "common/ProcessState.h"
#include "common/ZelkUtil.h"
#include "engine/core/Director.h"

#include <algorithm>

using namespace engine;

namespace {

const ProcessState::Enrolment kFreshField(ProcessState::Phase::Objects,
                                          [] { EnemyField::getInstance().startFresh(); });

// Kept outside the instance, so startFresh() does not uninstall it. The constant null is set
// before dynamic initialisation, so a static in another source file can install the spawner
// without this line later overwriting it.
EnemyField::PopcornSpawner popcornSpawner = nullptr;

constexpr float kSideMargin = 100.0f;
constexpr int kCheckedDraws = 60;
constexpr int kLockedAcceptedAfter = 49;

Size visible() {
    return Director::getInstance().getVisibleSize();
}

bool shieldedFirstBoss(const Enemy* enemy) {
    return enemy->enemyId == ENEMY_BOSS1 && !enemy->isBossAlone();
}

bool isProbe(const Enemy* enemy) {
    return enemy->enemyId == ENEMY_SPHEREPROBE;
}

} // namespace

EnemyField& EnemyField::getInstance() {
    // Never destroyed: the list holds scene-graph nodes, which must not outlive the engine at exit.
    static EnemyField* instance = new EnemyField();
    return *instance;
}

bool EnemyField::setPopcornSpawner(PopcornSpawner spawner) {
    popcornSpawner = spawner;
    return true;
}

void EnemyField::spawnBoss2Popcorns(Enemy* boss) {
    if (popcornSpawner != nullptr) popcornSpawner(boss);
}

// Assigning a new field drops the held references without going through remove(), so killed() is
// not called here.
void EnemyField::startFresh() {
    *this = EnemyField();
}

void EnemyField::add(Node* scene, Enemy* enemy) {
    scene->addChild(enemy);
    enemies.emplace_back(enemy);
}

void EnemyField::remove(Enemy* enemy) {
    Ptr<Enemy> keep(enemy); // the list may hold the last reference
    auto found = std::find_if(enemies.begin(), enemies.end(),
                              [enemy](const Ptr<Enemy>& listed) { return listed.get() == enemy; });
    bool wasListed = found != enemies.end();
    if (wasListed) enemies.erase(found);
    // Read before the detach below; on a repeated call both flags are false and killed() is
    // skipped.
    bool attached = enemy->getParent() != nullptr;
    enemy->stopAllActions();
    // killed() unlinks a part from its boss; once the enemy is off the field it has nothing left to undo.
    if (wasListed || attached) enemy->killed();
    enemy->removeFromParentAndCleanup(true);
}

bool EnemyField::isValidTargetEnemy(Enemy* enemy) const {
    if (enemy == nullptr) return false;
    if (enemy->isBossType() && !enemy->isBossAlone()) return false;
    if (enemy->enemyId == ENEMY_ORB) return false;
    Size size = visible();
    Vec2 at = enemy->getPosition();
    if (at.y > size.height || at.y < 0.0f) return false;
    return at.x >= -kSideMargin && at.x <= size.width + kSideMargin;
}

Enemy* EnemyField::getRandomEnemy(bool excludeProbe) const {
    ZelkUtil& util = ZelkUtil::getInstance();
    float h = visible().height;
    bool anyBelowTop = false;
    // This also covers an empty list, which leaves the flag false, so the random index below never
    // gets an upper bound of -1.
    for (const Ptr<Enemy>& enemy : enemies) anyBelowTop = anyBelowTop || enemy->getPositionY() < h;
    if (!anyBelowTop) return nullptr;
    int last = static_cast<int>(enemies.size()) - 1;
    for (int draw = 0; draw < kCheckedDraws; ++draw) {
        Enemy* enemy = enemies[util.randomInt(0, last)].get();
        if (!isValidTargetEnemy(enemy)) continue;
        // Draws 0 to 49 pass over locked enemies; draws 50 to 59 accept them.
        if (enemy->targetLocked() && draw <= kLockedAcceptedAfter) continue;
        if (excludeProbe && isProbe(enemy)) continue;
        return enemy;
    }
    // After 60 failed draws, one last pick skips the position and lock tests, so callers can
    // receive an off-screen or locked enemy, or null.
    Enemy* enemy = enemies[util.randomInt(0, last)].get();
    if (shieldedFirstBoss(enemy) || enemy->enemyId == ENEMY_ORB || (excludeProbe && isProbe(enemy)))
        return nullptr;
    return enemy;
}

Enemy* EnemyField::getNearEnemy(const Vec2& position, bool excludeProbe) const {
    Enemy* nearest = nullptr;
    float best = 0.0f;
    for (const Ptr<Enemy>& held : enemies) {
        Enemy* enemy = held.get();
        if (!isValidTargetEnemy(enemy) || (excludeProbe && isProbe(enemy))) continue;
        if (enemy->getPositionY() < position.y) continue;
        float distance = enemy->getPosition().distance(position);
        // The strict comparison lets the earlier arrival win a tie.
        if (nearest == nullptr || distance < best) {
            nearest = enemy;
            best = distance;
        }
    }
    return nearest;
}

bool EnemyField::shouldBuddyFire() const {
    Size size = visible();
    for (const Ptr<Enemy>& enemy : enemies) {
        Vec2 at = enemy->getPosition();
        // The side edges are exclusive and have no margin: an enemy at x = -50 can be a valid
        // target yet does not count here.
        if (at.y >= size.height || at.x <= 0.0f || at.x >= size.width) continue;
        if (isProbe(enemy) || enemy->enemyId == ENEMY_ORB) continue;
        return true;
    }
    return false;
}
