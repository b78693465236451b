#pragma once
// Appends the entries of a stage script to a spawn list, in the words the scripts are written in.

#include "common/Enums.h"
#include "stage/ObjectSpawn.h"

#include <string>
#include <vector>

/// What an enemy entry spawns, where each one appears and the path it flies.
struct EnemyRoute {
    _enemyid kind;
    _spawnid at;
    _moveid path;
};

/// What an item entry drops (a type drawn from `group` for each item), where and along which path.
struct ItemRoute {
    _itemgroup group;
    _spawnid at;
    _moveid path;
};

/// A stream's timing: the first spawn at `from`, then one every `interval` within `window`.
struct Repeat {
    float from;     ///< seconds from the start of the wave to the first spawn
    float window;   ///< seconds the stream lasts
    float interval; ///< seconds between two spawns
};

/// A single spawn at `from`.
struct Once {
    float from; ///< seconds from the start of the wave
};

/// An endless stream's timing: the first spawn at `from`, then one every `every` seconds until the
/// next wave starts.
struct Endless {
    float from;  ///< seconds from the start of the wave to the first spawn
    float every; ///< seconds between two spawns
};

/// Writes script entries into one spawn list. Every call appends, in call order; a count before the
/// entry appends that many identical entries. Routes and timings are written with designated
/// initialisers, so every number on a script line says what it is. Times are seconds; "once" entries have
/// window 1 and interval 1 (one spawn), "endless" entries window -1 (until the next wave starts).
class StageScript {
  public:
    /// Appends to `spawns` as it is.
    explicit StageScript(std::vector<ObjectSpawn>& spawns) : spawns_(spawns) {}
    /// Empties `spawns`, then appends to it.
    static StageScript fresh(std::vector<ObjectSpawn>& spawns);

    /// A scripted event at `time`.
    void manual(_manualcallbackid callback, float time);
    /// The wave marker (CALLBACK_WAVE_END) at `time`.
    void marker(float time);
    /// A title of the catalogue text `text` at `time`.
    void title(_enumText text, float time);
    /// A title of the catalogue text `text` followed by `suffix` (" 2/5") at `time`.
    void title(_enumText text, const char* suffix, float time);

    /// `count` identical enemy entries.
    void enemies(int count, const EnemyRoute& route, const Repeat& timing);
    /// One enemy entry.
    void enemy(const EnemyRoute& route, const Repeat& timing);
    /// `count` entries of one enemy each.
    void enemiesOnce(int count, const EnemyRoute& route, const Once& timing);
    /// One entry of one enemy.
    void enemyOnce(const EnemyRoute& route, const Once& timing);

    /// `count` identical item entries.
    void items(int count, const ItemRoute& route, const Repeat& timing);
    /// One item entry.
    void item(const ItemRoute& route, const Repeat& timing);
    /// `count` entries of one item each.
    void itemsOnce(int count, const ItemRoute& route, const Once& timing);
    /// One entry of one item.
    void itemOnce(const ItemRoute& route, const Once& timing);
    /// `count` endless item entries.
    void itemsEndless(int count, const ItemRoute& route, const Endless& timing);
    /// One endless item entry.
    void itemEndless(const ItemRoute& route, const Endless& timing);

    /// The four item columns side by side (green 1/6, red 1/3, blue 2/3, white 5/6, item path).
    void itemColumns(const Repeat& timing);
    /// The four item columns, endless.
    void itemColumnsEndless(const Endless& timing);

  private:
    std::vector<ObjectSpawn>& spawns_;
};
