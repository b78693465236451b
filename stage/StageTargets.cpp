// Coins, the second boss's small fry and the item types of groups.

#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "common/ZelkUtil.h"
#include "engine/base/PortableMath.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "stage/StageManager.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kBossCoinSpread = 350.0f;
constexpr float kDegreesToRadians = 0.017453292f;

struct CoinBurst {
    _enemyid kind;
    int least;
    int most;
};

// Kinds missing here start from a count of one, which leads to the percentage roll instead of a
// burst.
constexpr CoinBurst kCoinBursts[] = {
    {ENEMY_BOSS1, 20, 40},           {ENEMY_BOSS1_LEFT, 5, 10},   {ENEMY_BOSS1_RIGHT, 5, 10},
    {ENEMY_BOSS2, 30, 50},           {ENEMY_BOSS2_LASER, 10, 20}, {ENEMY_BOSS2_GUN_LEFT, 10, 20},
    {ENEMY_BOSS2_GUN_RIGHT, 10, 20},
};

struct CoinChance {
    _enemyid kind;
    double percent;
};

constexpr CoinChance kCoinChances[] = {
    {ENEMY_POPCORN, 5}, {ENEMY_ROCK, 7},    {ENEMY_KAMI, 7},   {ENEMY_TRI, 17},
    {ENEMY_DISK, 22},   {ENEMY_YELLOW, 55}, {ENEMY_HOVER, 45}, {ENEMY_VERTICAL, 35},
};
constexpr double kOtherCoinChance = 15;

/// The chance factor that applies up to and including `upTo` coins picked in the run.
struct CoinScale {
    int upTo;
    double factor;
};

// Limits must rise from left to right, because scaleFor() takes the first one that is not
// exceeded: 200 coins skip 150 and 180 and give 0.5. Above 260 the rich scale applies.
constexpr CoinScale kConquestScales[] = {{150, 1.0}, {180, 0.8}, {210, 0.5}, {240, 0.4}, {260, 0.3}};
constexpr double kConquestRichScale = 0.2;
constexpr double kInfinityBaseScale = 0.6;
constexpr CoinScale kInfinityScales[] = {{200, 1.0}, {300, 0.7}, {400, 0.5}};
constexpr double kInfinityRichScale = 0.3;

template <size_t N> double scaleFor(const CoinScale (&scales)[N], double beyond, int coins) {
    for (const CoinScale& scale : scales)
        if (coins <= scale.upTo) return scale.factor;
    return beyond;
}

struct ItemGroupMembers {
    _itemgroup group;
    std::vector<_itemtype> members;
};

// The table is static, so the returned pointer stays valid after the call; a group without an
// entry gives null.
const std::vector<_itemtype>* membersOf(_itemgroup group) {
    static const ItemGroupMembers kGroups[] = {
        {ITEMGROUP_ANY_WEAPON, {ITEM_GREEN, ITEM_BLUE, ITEM_RED, ITEM_WHITE}},
        {ITEMGROUP_COIN, {ITEM_COIN}},
        {ITEMGROUP_GREEN, {ITEM_GREEN}},
        {ITEMGROUP_RED, {ITEM_RED}},
        {ITEMGROUP_WHITE, {ITEM_WHITE}},
        {ITEMGROUP_BLUE, {ITEM_BLUE}},
    };
    for (const ItemGroupMembers& entry : kGroups)
        if (entry.group == group) return &entry.members;
    return nullptr;
}

ZelkUtil& util() {
    return ZelkUtil::getInstance();
}

// Without a ship there is no layer to spawn on, so callers must handle null.
Node* gameScene() {
    Player* ship = Player::getInstance();
    return ship != nullptr ? ship->getGameLayer() : nullptr;
}

} // namespace

// The coin joins both the scene and `items`, the list that the per-frame sweep works on. The
// falling path starts first, and a scattered coin gets its sideways flight as a second action
// beside it.
void StageManager::spawnCoin(const Vec2& position, float spread) {
    Node* scene = gameScene();
    if (scene == nullptr) return; // a coin off the field would hold the wave open for ever
    Ptr<Item> coin = Item::create(ITEM_COIN);
    if (!coin) return;
    coin->setPosition(position);
    scene->addChild(coin);
    items.emplace_back(coin);
    if (Ptr<FiniteTimeAction> path = getMovementFromMovementID(coin->getPosition(), MOVE_DOWN_ITEM))
        coin->runAction(path);
    // A single coin leaves here with its falling path alone and draws no random numbers.
    if (spread <= 0.0f) return;
    float angle = util().randomFloat(0.0f, 360.0f) * kDegreesToRadians;
    // An even draw of the distance, not of the area, bunches the coins towards the centre: with a
    // spread of 350, about half land within 175 of it.
    float distance = util().randomFloat(0.0f, spread);
    float seconds = util().randomFloat(0.3f, 0.5f);
    float rate = util().randomFloat(2.0f, 5.0f);
    Vec2 target(position.x + PortableMath::cos(angle) * distance,
                position.y + PortableMath::sin(angle) * distance);
    coin->runAction(EaseOut(MoveTo::create(seconds, target), rate));
}

int StageManager::getCoinDropCount(_enemyid kind, int coins, bool infinity) {
    int count = 1;
    for (const CoinBurst& burst : kCoinBursts)
        if (burst.kind == kind) count = util().randomInt(burst.least, burst.most);
    // The cast cuts off the fraction, so a burst of 25 becomes 12 and an ordinary count of 1
    // becomes 0. Exactly 100 coins still give the full count.
    if (coins > 100 && !infinity) count = static_cast<int>(count * 0.5);
    return count;
}

// For ENEMY_TRI with 250 coins picked up, a planet run gives 17 x 0.3 = 5.1 percent. Infinity mode
// first applies its base scale, then its own table: 17 x 0.6 x 0.7 = 7.14 percent.
double StageManager::getCoinDropPercent(_enemyid kind, int coins, bool infinity) {
    double percent = kOtherCoinChance;
    for (const CoinChance& chance : kCoinChances)
        if (chance.kind == kind) percent = chance.percent;
    if (!infinity) return percent * scaleFor(kConquestScales, kConquestRichScale, coins);
    percent *= kInfinityBaseScale;
    return percent * scaleFor(kInfinityScales, kInfinityRichScale, coins);
}

void StageManager::spawnCoinsForDeadEnemy(Enemy* enemy) {
    bool infinity = currentPlanet == PLANET_INFINITY;
    Vec2 at = enemy->getPosition();
    int count = getCoinDropCount(enemy->enemyId, coinCount, infinity);
    // A count of 0 or 1 goes on to the roll below, so halving an ordinary enemy's count does not
    // rule out its coin. The smallest burst, 5, halves to 2 and still counts as a burst.
    if (count >= 2) {
        for (int i = 0; i < count; ++i) spawnCoin(at, kBossCoinSpread);
        return;
    }
    double percent = getCoinDropPercent(enemy->enemyId, coinCount, infinity);
    if (util().yesWithPercent(static_cast<float>(percent))) spawnCoin(at, 0.0f);
}

void StageManager::spawnBoss2Popcorns(Enemy* boss) {
    Node* scene = gameScene();
    if (scene == nullptr || boss == nullptr) return;
    // Half the width on either side of the boss's x: a box 400 wide gives offsets from -200 to
    // 200.
    float half = boss->getBoundingBox().size.width / 2.0f;
    Vec2 at(boss->getPositionX() + util().randomFloat(-half, half), boss->getPositionY());
    // Path and popcorn are made from the same point, so the flight begins where the enemy appears.
    Ptr<FiniteTimeAction> path = getMovementFromMovementID(at, MOVE_DOWN_RUSH);
    Ptr<Enemy> popcorn = Enemy::create(ENEMY_POPCORN, at, MOVE_DOWN_RUSH);
    if (!popcorn) return;
    if (path) popcorn->runAction(path);
    EnemyField::getInstance().add(scene, popcorn);
}

// The -1 is not an item type, so callers must test for it before creating an item. Groups with one
// member give that member each time.
_itemtype StageManager::getRandomItemTypeFromGroup(_itemgroup group) {
    const std::vector<_itemtype>* members = membersOf(group);
    if (members == nullptr) return static_cast<_itemtype>(-1);
    return util().pickOne(*members);
}
