/*
 * Turns the short calls of a stage script into spawn entries at the end of one list owned by the
 * caller. The variants for one entry, for single spawns and for endless streams only fill in a
 * count, a window or an interval and pass on to enemies() or items(), which build the entries.
 * Nothing is sorted: entries stay in call order and carry their own start time.
 */
#include "stage/StageScript.h"

#include "progress/TextManager.h"

namespace {

// Belongs with the interval below: a window longer than the interval would let a once entry
// repeat.
constexpr float kOnceWindow = 1.0f;
constexpr float kOnceInterval = 1.0f;

struct ItemColumn {
    _itemgroup group;
    _spawnid at;
};

// The columns stand at 1, 2, 4 and 5 sixths of the width, which leaves the middle free.
constexpr ItemColumn kItemColumns[] = {
    {.group = ITEMGROUP_GREEN, .at = POS_TOP_SIXTH_1},
    {.group = ITEMGROUP_RED, .at = POS_TOP_THIRD_1},
    {.group = ITEMGROUP_BLUE, .at = POS_TOP_THIRD_2},
    {.group = ITEMGROUP_WHITE, .at = POS_TOP_SIXTH_5},
};

} // namespace

// Clearing first keeps a rebuild from adding to the previous entries. The script holds only a
// reference, so the list must outlive it.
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

// The catalogue is read while the list is built, not when the title appears, so the entry keeps
// the wording of that moment.
void StageScript::title(_enumText text, float time) {
    spawns_.emplace_back(SPAWN_TEXT, TextManager::getInstance().getText(text), time);
}

void StageScript::title(_enumText text, const char* suffix, float time) {
    spawns_.emplace_back(SPAWN_TEXT, TextManager::getInstance().getText(text) + suffix, time);
}

// With count 3 and from 2, three separate entries all start at second 2; a count of zero or less
// appends nothing.
void StageScript::enemies(int count, const EnemyRoute& route, const Repeat& timing) {
    for (int i = 0; i < count; ++i)
        spawns_.emplace_back(SPAWN_ENEMY, route.kind, route.at, route.path, timing.from, timing.window,
                             timing.interval);
}

void StageScript::enemy(const EnemyRoute& route, const Repeat& timing) {
    enemies(1, route, timing);
}

void StageScript::enemiesOnce(int count, const EnemyRoute& route, const Once& timing) {
    enemies(count, route, {.from = timing.from, .window = kOnceWindow, .interval = kOnceInterval});
}

void StageScript::enemyOnce(const EnemyRoute& route, const Once& timing) {
    enemiesOnce(1, route, timing);
}

void StageScript::items(int count, const ItemRoute& route, const Repeat& timing) {
    for (int i = 0; i < count; ++i)
        spawns_.emplace_back(SPAWN_ITEM, route.group, route.at, route.path, timing.from, timing.window,
                             timing.interval);
}

void StageScript::item(const ItemRoute& route, const Repeat& timing) {
    items(1, route, timing);
}

void StageScript::itemsOnce(int count, const ItemRoute& route, const Once& timing) {
    items(count, route, {.from = timing.from, .window = kOnceWindow, .interval = kOnceInterval});
}

void StageScript::itemOnce(const ItemRoute& route, const Once& timing) {
    itemsOnce(1, route, timing);
}

void StageScript::itemsEndless(int count, const ItemRoute& route, const Endless& timing) {
    items(count, route,
          {.from = timing.from, .window = ObjectSpawn::kEndlessWindow, .interval = timing.every});
}

void StageScript::itemEndless(const ItemRoute& route, const Endless& timing) {
    itemsEndless(1, route, timing);
}

void StageScript::itemColumns(const Repeat& timing) {
    for (const ItemColumn& column : kItemColumns)
        item({.group = column.group, .at = column.at, .path = MOVE_DOWN_ITEM}, timing);
}

void StageScript::itemColumnsEndless(const Endless& timing) {
    itemColumns({.from = timing.from, .window = ObjectSpawn::kEndlessWindow, .interval = timing.every});
}
