/*
 * Turns short script calls into ObjectSpawn entries at the end of a list that the caller owns. The
 * variants for single, one-time and endless spawns only fill in a count or a timing and pass on to
 * enemies() or items(), where the entries are made. Events and titles are appended directly, the
 * wave marker being an ordinary manual event. The list is held by reference, so it has to outlive
 * the script object.
 */
#include "stage/StageScript.h"

#include "progress/TextManager.h"

namespace {

constexpr float kOnceWindow = 1.0f;
constexpr float kOnceInterval = 1.0f;

struct ItemColumn {
    _itemgroup group;
    _spawnid at;
};

// Listed from left to right, which is also the order in which itemColumns appends them. On a
// screen 1080 wide they stand at x = 180, 360, 720 and 900.
constexpr ItemColumn kItemColumns[] = {
    {ITEMGROUP_GREEN, POS_TOP_SIXTH_1},
    {ITEMGROUP_RED, POS_TOP_THIRD_1},
    {ITEMGROUP_BLUE, POS_TOP_THIRD_2},
    {ITEMGROUP_WHITE, POS_TOP_SIXTH_5},
};

} // namespace

// The returned script still refers to the caller's vector; whatever the vector held before is
// lost.
StageScript StageScript::fresh(std::vector<ObjectSpawn>& spawns) {
    spawns.clear();
    return StageScript(spawns);
}

void StageScript::manual(_manualcallbackid callback, float time) {
    spawns_.emplace_back(SPAWN_MANUAL, callback, time);
}

void StageScript::marker(float time) {
    manual(CALLBACK_WAVE_END, time);
}

void StageScript::title(_enumText text, float time) {
    spawns_.emplace_back(SPAWN_TEXT, TextManager::getInstance().getText(text), time);
}

// The suffix is joined on directly, so it has to bring its own leading space.
void StageScript::title(_enumText text, const char* suffix, float time) {
    spawns_.emplace_back(SPAWN_TEXT, TextManager::getInstance().getText(text) + suffix, time);
}

// A count of zero or less appends nothing. Appending can reallocate the vector, so pointers and
// references into the list do not survive this call.
void StageScript::enemies(int count, _enemyid kind, _spawnid at, _moveid path, float from, float window,
                          float interval) {
    for (int i = 0; i < count; ++i) spawns_.emplace_back(SPAWN_ENEMY, kind, at, path, from, window, interval);
}

void StageScript::enemy(_enemyid kind, _spawnid at, _moveid path, float from, float window, float interval) {
    enemies(1, kind, at, path, from, window, interval);
}

void StageScript::enemiesOnce(int count, _enemyid kind, _spawnid at, _moveid path, float from) {
    enemies(count, kind, at, path, from, kOnceWindow, kOnceInterval);
}

void StageScript::enemyOnce(_enemyid kind, _spawnid at, _moveid path, float from) {
    enemies(1, kind, at, path, from, kOnceWindow, kOnceInterval);
}

void StageScript::items(int count, _itemgroup group, _spawnid at, _moveid path, float from, float window,
                        float interval) {
    for (int i = 0; i < count; ++i) spawns_.emplace_back(SPAWN_ITEM, group, at, path, from, window, interval);
}

void StageScript::item(_itemgroup group, _spawnid at, _moveid path, float from, float window,
                       float interval) {
    items(1, group, at, path, from, window, interval);
}

void StageScript::itemsOnce(int count, _itemgroup group, _spawnid at, _moveid path, float from) {
    items(count, group, at, path, from, kOnceWindow, kOnceInterval);
}

void StageScript::itemOnce(_itemgroup group, _spawnid at, _moveid path, float from) {
    items(1, group, at, path, from, kOnceWindow, kOnceInterval);
}

// `every` takes the place of the interval, and the endless window replaces a length in seconds.
void StageScript::itemsEndless(int count, _itemgroup group, _spawnid at, _moveid path, float from,
                               float every) {
    items(count, group, at, path, from, ObjectSpawn::kEndlessWindow, every);
}

void StageScript::itemEndless(_itemgroup group, _spawnid at, _moveid path, float from, float every) {
    items(1, group, at, path, from, ObjectSpawn::kEndlessWindow, every);
}

// Adds four entries with the same timing, so the columns drop together.
void StageScript::itemColumns(float from, float window, float interval) {
    for (const ItemColumn& column : kItemColumns)
        item(column.group, column.at, MOVE_DOWN_ITEM, from, window, interval);
}

void StageScript::itemColumnsEndless(float from, float every) {
    itemColumns(from, ObjectSpawn::kEndlessWindow, every);
}
