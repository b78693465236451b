// The infinity mode: its list built from the planet scripts, the random waves, and the round restart.

#include "combat/Buddy.h"
#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "common/ZelkUtil.h"
#include "stage/StageManager.h"
#include "stage/StageScript.h"

#include <algorithm>

using namespace engine;

namespace {

/// Planet lists the infinity list is made of, in order: planet 2 and planets 5 to 16.
constexpr _planetid kInfinitySources[] = {PLANET_2,  PLANET_5,  PLANET_6,  PLANET_7,  PLANET_8,
                                          PLANET_9,  PLANET_10, PLANET_11, PLANET_12, PLANET_13,
                                          PLANET_14, PLANET_15, PLANET_16};

// The threshold is inclusive: a drone whose cost is exactly 300 already counts as costly in
// hasCostlyDrone.
constexpr int kDroneCostForHarderWaves = 300;
// Rolled once for each wave marker copied from a planet list, so about 35 of 100 copied waves are
// followed directly by the next planet wave.
constexpr float kRandomWaveChance = 65.0f;
// Matters only while the player has a costly drone. Without one, pickRandomWaveKind never makes
// this roll and stays on the lower of its two kinds.
constexpr float kHarderWaveChance = 70.0f;
constexpr float kCoinBonusChance = 5.0f;

float U(float a, float b) {
    return ZelkUtil::getInstance().randomFloat(a, b);
}
bool chance(float percent) {
    return ZelkUtil::getInstance().yesWithPercent(percent);
}
int randomInt(int a, int b) {
    return ZelkUtil::getInstance().randomInt(a, b);
}

// Returns a number from 1 to 10, not an index. Callers subtract 1, so each shape table has to hold
// exactly ten entries; adding a shape means extending this list and the table together.
int pickShape() {
    return ZelkUtil::getInstance().pickOne(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

/// Text entries and the probe warning and music changes stay out of the infinity list.
bool keptInInfinity(const ObjectSpawn& entry) {
    if (entry.spawnType == SPAWN_TEXT) return false;
    if (entry.spawnType != SPAWN_MANUAL) return true;
    // Drops every manual callback from CALLBACK_CAPTION_DONT_SHOOT to CALLBACK_MUSIC_BOSS, both
    // ends included. This rests on the numeric order of the callback ids: a new id placed between
    // those two would silently vanish from the infinity list.
    return entry.callbackId < CALLBACK_CAPTION_DONT_SHOOT || entry.callbackId > CALLBACK_MUSIC_BOSS;
}

// False when there is no player or the player has no drone, so the wave choice also works without
// either. The answer is taken while the list is being built; a drone change after that affects
// only the next build.
bool hasCostlyDrone() {
    Player* ship = Player::getInstance();
    return ship != nullptr && ship->buddy &&
           Buddy::getCost(ship->buddy->buddyType) >= kDroneCostForHarderWaves;
}

/// Endless weapon items at random x, one every 5 s each.
void weaponStreams(StageScript& s, int count) {
    s.itemsEndless(count, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
}

// Puts one row at each whole second and the marker one second after the last row. With count 3,
// the rows come at 0, 1 and 2 and the marker at 3.
void orbRows(StageScript& s, int count) {
    for (int i = 0; i < count; ++i) s.manual(CALLBACK_ORB_ROW_11, static_cast<float>(i));
    s.marker(static_cast<float>(count));
}

// --- easy shapes -----------------------------------------------------------------------------------

void easy1(StageScript& s) {
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 0});
    s.marker(5);
}

void easy2(StageScript& s) {
    // One draw sets both the spawn window and the marker time, so the streams and the wave share
    // the same length. Most shapes below follow this pattern; changing only one of the two uses
    // would pull them apart.
    float d = U(5, 7);
    weaponStreams(s, 2);
    // The interval is drawn again for each stream, so the two usually run at slightly different
    // rates, for example 0.15 and 0.17, and do not spawn in step.
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = U(0.15, 0.17)});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 0, .window = d, .interval = 0.5});
    s.marker(d);
}

void easy3(StageScript& s) {
    float d = U(4, 5);
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = U(0.13, 0.15)});
    s.marker(d);
}

void easy4(StageScript& s) {
    float d = U(4, 5);
    // Each later roll is reached only when the earlier ones fail. The real shares are 50 percent
    // centre, 10 percent left (20 of the remaining 50), 8 percent right (20 of the remaining 40)
    // and 32 percent fully random.
    _spawnid at = chance(50)   ? POS_TOP_CENTER
                  : chance(20) ? POS_TOP_LEFT_RANDOM
                  : chance(20) ? POS_TOP_RIGHT_RANDOM
                               : POS_TOP_RANDOM;
    s.enemy({.kind = ENEMY_HOVER, .at = at, .path = MOVE_DOWN_9S}, {.from = 0, .window = d, .interval = 0.5});
    s.marker(d);
}

void easy5(StageScript& s) {
    float d = U(2, 5);
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 0, .window = d, .interval = 0.2});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 0.5, .window = d, .interval = 0.6});
    if (chance(50))
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.07});
    s.marker(d);
}

void easy6(StageScript& s) {
    float d = U(4, 6);
    s.enemies(3, {.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
              {.from = 0, .window = d, .interval = 2});
    s.marker(d);
}

void easy7(StageScript& s) {
    float d = U(3, 6);
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_1, POS_TOP_SIXTH_5})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.2});
    // The four streams above are fixed; this picks where the fifth goes. The shares are 20 percent
    // centre and 40 percent for each third, since the second roll splits the remaining 80. The two
    // points not chosen get no stream.
    _spawnid last = chance(20) ? POS_TOP_CENTER : chance(50) ? POS_TOP_THIRD_2 : POS_TOP_THIRD_1;
    s.enemy({.kind = ENEMY_ORB, .at = last, .path = MOVE_DOWN_RUSH},
            {.from = 0, .window = d, .interval = 0.2});
    s.marker(d);
}

void easy8(StageScript& s) {
    float d = U(4, 9);
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.8});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.8});
    // Each point rolls on its own, so from none to all three may get an orb stream between the
    // edge hovers. About half of these waves (0.8 x 0.8 x 0.8, or 51 percent) have none.
    for (_spawnid at : {POS_TOP_THIRD_1, POS_TOP_THIRD_2, POS_TOP_CENTER})
        if (chance(20))
            s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_9S},
                    {.from = 0, .window = d, .interval = 0.25});
    s.marker(d);
}

void easy9(StageScript& s) {
    orbRows(s, randomInt(1, 3));
}

// Groups start at fixed times instead of filling a random window, and the marker sits one second
// after the last group. normal7, hard2 and hard9 are timed the same way, so moving the last group
// means moving the marker too.
void easy10(StageScript& s) {
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 0});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 5});
    s.marker(6);
}

// --- normal shapes ---------------------------------------------------------------------------------

void normalCoinBonus(StageScript& s) {
    float d = U(2, 4);
    float every = U(0.1, 0.3);
    // The outer roll decides whether the coins keep to one side, the inner one which side: 10
    // percent left, 10 percent right, 80 percent anywhere along the top.
    _spawnid at = chance(20) ? (chance(50) ? POS_TOP_LEFT_RANDOM : POS_TOP_RIGHT_RANDOM) : POS_TOP_RANDOM;
    s.item({.group = ITEMGROUP_COIN, .at = at, .path = MOVE_DOWN_2S},
           {.from = 0, .window = d, .interval = every});
    s.marker(d);
}

void normal1(StageScript& s) {
    float d = U(3, 6);
    weaponStreams(s, 3);
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_5S},
            {.from = 0, .window = d, .interval = 0.3});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_5S},
            {.from = 0, .window = d, .interval = 0.3});
    // Adds the same enemy stream at both top edges. The chain below calls it at most once per
    // wave, with the window of the two fixed streams above.
    auto pair = [&s, d](_enemyid kind, _moveid path) {
        s.enemy({.kind = kind, .at = POS_TOP_LEFT_EDGE, .path = path},
                {.from = 0, .window = d, .interval = 0.3});
        s.enemy({.kind = kind, .at = POS_TOP_RIGHT_EDGE, .path = path},
                {.from = 0, .window = d, .interval = 0.3});
    };
    // At most one extra is added, and each percentage applies only to what the earlier branches
    // left over. The real shares are 10 percent hover, 18 percent fast pair, 21.6 percent orb
    // pair, about 30 percent slow pair, and about 20 percent no extra at all.
    if (chance(10)) {
        s.enemy(
            {.kind = ENEMY_HOVER, .at = chance(50) ? POS_TOP_CENTER : POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.5});
    } else if (chance(20)) {
        pair(ENEMY_VERTICAL, MOVE_DOWN_2S);
    } else if (chance(30)) {
        pair(ENEMY_ORB, MOVE_DOWN_5S);
    } else if (chance(60)) {
        pair(ENEMY_VERTICAL, MOVE_DOWN_7S);
    }
    s.marker(d);
}

void normal2(StageScript& s) {
    float d = U(5, 7);
    weaponStreams(s, 3);
    // Twice the popcorn streams of easy2 at the same intervals: four streams at about 0.16 s each
    // come to some 25 enemies per second.
    for (int i = 0; i < 4; ++i)
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = U(0.15, 0.17)});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 0, .window = d, .interval = 0.4});
    s.marker(d);
}

void normal3(StageScript& s) {
    weaponStreams(s, 3);
    float d = U(5, 8);
    for (int j = 0; j < randomInt(3, 5); ++j)
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = U(0.1, 0.12)});
    s.marker(d);
}

// The centre boss is certain and the edge ones roll separately, giving one to three bosses, 2.4 on
// average. The marker stays at 5 whatever the rolls give.
void normal4(StageScript& s) {
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 0});
    if (chance(70))
        s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_NONE}, {.from = 0});
    if (chance(70))
        s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_LEFT_EDGE, .path = MOVE_NONE}, {.from = 0});
    s.marker(5);
}

void normal5(StageScript& s) {
    float d = U(4, 9);
    weaponStreams(s, 3);
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.6});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.6});
    // The three orb rolls are independent, so 18 percent of these waves (0.6 x 0.6 x 0.5) have
    // only the two hover streams at the edges.
    if (chance(40))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.22});
    if (chance(40))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.22});
    if (chance(50))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.22});
    s.marker(d);
}

void normal6(StageScript& s) {
    orbRows(s, randomInt(3, 4));
}

void normal7(StageScript& s) {
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 0});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 4});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 8});
    s.marker(9);
}

void normal8(StageScript& s) {
    float d = U(3, 5);
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 1});
    s.marker(d);
}

void normal9(StageScript& s) {
    float d = U(4, 6);
    weaponStreams(s, 3);
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
                {.from = 0, .window = d, .interval = U(0.3, 0.5)});
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = U(0.25, 0.3)});
    s.marker(d);
}

void normal10(StageScript& s) {
    float d = U(4, 6);
    weaponStreams(s, 3);
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
                {.from = 0, .window = d, .interval = U(0.5, 0.9)});
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_6_8S},
                {.from = 0, .window = d, .interval = U(0.6, 1.2)});
    s.marker(d);
}

// --- hard shapes -----------------------------------------------------------------------------------

void hard1(StageScript& s) {
    float d = U(5, 10);
    weaponStreams(s, 4);
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.45});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.45});
    if (chance(50))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.2});
    if (chance(50))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.2});
    if (chance(70))
        s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.2});
    s.marker(d);
}

void hard2(StageScript& s) {
    weaponStreams(s, 4);
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 0});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 3});
    s.enemiesOnce(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S}, {.from = 6});
    s.marker(7);
}

// Extends normal4 with a second group at 3 s. One to five bosses appear, 3.6 on average (1 + 2 x
// 0.8 + 2 x 0.5), and the late pair still starts two seconds before the marker.
void hard3(StageScript& s) {
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 0});
    if (chance(80))
        s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_NONE}, {.from = 0});
    if (chance(80))
        s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_LEFT_EDGE, .path = MOVE_NONE}, {.from = 0});
    if (chance(50)) s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_SIXTH_5, .path = MOVE_NONE}, {.from = 3});
    if (chance(50)) s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_SIXTH_1, .path = MOVE_NONE}, {.from = 3});
    s.marker(5);
}

void hard4(StageScript& s) {
    float d = U(3, 8);
    weaponStreams(s, 4);
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.8});
    s.marker(d);
}

void hard5(StageScript& s) {
    float d = U(4, 7);
    weaponStreams(s, 4);
    for (int i = 0; i < 3; ++i)
        s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
                {.from = 0, .window = d, .interval = U(0.3, 0.4)});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 0, .window = d, .interval = 0.5});
    s.marker(d);
}

void hard6(StageScript& s) {
    float d = U(4, 6);
    weaponStreams(s, 4);
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
                {.from = 0, .window = d, .interval = U(0.3, 0.5)});
    for (int i = 0; i < 2; ++i)
        s.enemy({.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_6_8S},
                {.from = 0, .window = d, .interval = U(0.3, 0.8)});
    s.marker(d);
}

void hard7(StageScript& s) {
    float d = U(4, 6);
    weaponStreams(s, 4);
    s.enemies(5, {.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S},
              {.from = 0, .window = d, .interval = 2});
    s.marker(d);
}

void hard8(StageScript& s) {
    float d = U(2, 5);
    weaponStreams(s, 4);
    for (_spawnid at :
         {POS_TOP_LEFT_EDGE, POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_1, POS_TOP_SIXTH_5, POS_TOP_CENTER})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 0, .window = d, .interval = 0.2});
    // Five points are always filled; this sixth stream takes one of the two thirds, which leaves
    // the other third as the only one of these points without orbs.
    s.enemy({.kind = ENEMY_ORB, .at = chance(50) ? POS_TOP_THIRD_2 : POS_TOP_THIRD_1, .path = MOVE_DOWN_RUSH},
            {.from = 0, .window = d, .interval = 0.2});
    s.marker(d);
}

// Four groups of seven hovers, one second apart, switch between the left and right side, 28 in
// all.
void hard9(StageScript& s) {
    weaponStreams(s, 4);
    s.enemiesOnce(7, {.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_9S}, {.from = 0});
    s.enemiesOnce(7, {.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_9S}, {.from = 1});
    s.enemiesOnce(7, {.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_9S}, {.from = 2});
    s.enemiesOnce(7, {.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_9S}, {.from = 3});
    s.marker(4);
}

void hard10(StageScript& s) {
    weaponStreams(s, 4);
    s.enemies(15, {.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
              {.from = 0, .window = 7, .interval = 3.5});
    s.marker(8);
}

using Shape = void (*)(StageScript&);
// The tables are indexed with pickShape() - 1. Order inside a table does not affect the odds, but
// its length must match the range of pickShape.
constexpr Shape kEasyShapes[] = {easy1, easy2, easy3, easy4, easy5, easy6, easy7, easy8, easy9, easy10};
constexpr Shape kNormalShapes[] = {normal1, normal2, normal3, normal4, normal5,
                                   normal6, normal7, normal8, normal9, normal10};
constexpr Shape kHardShapes[] = {hard1, hard2, hard3, hard4, hard5, hard6, hard7, hard8, hard9, hard10};

} // namespace

// Multiplier for spawn intervals, so a smaller value means denser waves. Round 1 gives 1.0, round
// 2 gives 0.9, and from round 7 on it stays at 0.4. Without the floor, round 11 would reach 0 and
// later rounds would go negative.
float StageManager::getRoundFactor(int round) {
    float factor = static_cast<float>(1.1 - 0.1 * round);
    return factor < 0.4f ? 0.4f : factor;
}

void StageManager::initUnlimitedRandom(int round) {
    // Runs at every round restart as well, so items and enemies still held from the previous round
    // are dropped before the new list is built.
    items.clear();
    EnemyField::getInstance().enemies.clear();
    std::vector<ObjectSpawn>& infinity = list(PLANET_INFINITY);
    StageScript::fresh(infinity).manual(CALLBACK_MUSIC_GAME2, 0);
    float factor = getRoundFactor(round);
    for (_planetid source : kInfinitySources) {
        for (const ObjectSpawn& original : spawnLists[source]) {
            if (!keptInInfinity(original)) continue;
            // Works on a copy because the planet lists are read again each round. Scaling them in
            // place would add up: after rounds 2 and 3 an interval would be at 0.9 x 0.8 = 0.72
            // instead of 0.8.
            ObjectSpawn entry = original;
            if (entry.spawnType == SPAWN_ENEMY && entry.enemyId == ENEMY_SPHEREPROBE)
                entry.enemyId = ENEMY_ORB;
            // Only entries copied from planets are scaled: 0.5 s becomes 0.45 in round 2. Random
            // waves are written straight into the list and keep the intervals their shapes set.
            entry.interval *= factor;
            infinity.push_back(entry);
            // The marker is pushed first, so the random wave lands behind the wave it follows and
            // ahead of the planet's next entry. Only planet markers are visited here, so a random
            // wave never triggers another one.
            if (entry.isWaveMarker()) addRandomWaveAfter(source);
        }
    }
}

// Difficulty follows the source planet, and a costly drone can raise it one step. For an early
// planet with such a drone the shares are 35 percent none, 45.5 percent normal and 19.5 percent
// easy; without the drone, 65 percent easy.
_randomwavekind StageManager::pickRandomWaveKind(_planetid source) {
    if (!chance(kRandomWaveChance)) return RANDOM_WAVE_NONE;
    // The limits compare ids, so they rely on planet ids rising in planet order. Of the infinity
    // sources, 2 and 5 to 7 fall here, 8 to 11 in the next step, and 12 to 16 are always hard when
    // a wave is added.
    if (source < PLANET_8)
        return hasCostlyDrone() && chance(kHarderWaveChance) ? RANDOM_WAVE_NORMAL : RANDOM_WAVE_EASY;
    if (source < PLANET_12)
        return hasCostlyDrone() && chance(kHarderWaveChance) ? RANDOM_WAVE_HARD : RANDOM_WAVE_NORMAL;
    return RANDOM_WAVE_HARD;
}

// The source planet only decides the difficulty; the wave itself goes into the infinity list.
// RANDOM_WAVE_NONE ends in the default branch and adds nothing.
void StageManager::addRandomWaveAfter(_planetid source) {
    switch (pickRandomWaveKind(source)) {
    case RANDOM_WAVE_EASY:
        return addRandomWaveEasy(PLANET_INFINITY);
    case RANDOM_WAVE_NORMAL:
        return addRandomWaveNormal(PLANET_INFINITY);
    case RANDOM_WAVE_HARD:
        return addRandomWaveHard(PLANET_INFINITY);
    default:
        return;
    }
}

void StageManager::startUnlimitedRandomAgain(Node* scene) {
    waveIndex = 0;
    waitingForWaveEnd = false;
    waveCount = 0;
    // Raised before the rebuild, so the new list already uses the shorter intervals of the round
    // that is about to start.
    ++infinityRound;
    initUnlimitedRandom(infinityRound);
    const std::vector<ObjectSpawn>& spawns = spawnLists[currentPlanet];
    // Has to be counted after the rebuild, since the number of random waves differs from round to
    // round. The count reads the list of currentPlanet, so it matches the rebuilt list only while
    // that planet is the infinity one.
    waveCount = static_cast<int>(std::count_if(
        spawns.begin(), spawns.end(), [](const ObjectSpawn& entry) { return entry.isWaveMarker(); }));
    // Comes last because spawning needs the finished list and the new wave count; the 0 matches
    // the waveIndex reset above.
    beginSpawn(scene, 0);
}

void StageManager::addRandomWaveEasy(_planetid planet) {
    // While initUnlimitedRandom is running, this is the same list it is filling. That loop keeps a
    // reference to the vector and iterates over other lists, so growth here does not disturb it.
    StageScript s(list(planet));
    kEasyShapes[pickShape() - 1](s);
}

void StageManager::addRandomWaveNormal(_planetid planet) {
    StageScript s(list(planet));
    // Rolled before the shape is picked, so a coin wave replaces the normal wave instead of being
    // added to it.
    if (chance(kCoinBonusChance)) return normalCoinBonus(s);
    kNormalShapes[pickShape() - 1](s);
}

void StageManager::addRandomWaveHard(_planetid planet) {
    StageScript s(list(planet));
    kHardShapes[pickShape() - 1](s);
}
