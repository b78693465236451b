#pragma once
// Appends the entries of a stage script to a spawn list, in the words the scripts are written in.

#include "common/Enums.h"
#include "stage/ObjectSpawn.h"

#include <string>
#include <vector>

/// Writes script entries into one spawn list. Every call appends, in call order; a count before the
/// other arguments appends that many identical entries. Window and interval are seconds; "once" entries
/// have window 1 and interval 1 (one spawn), "endless" entries window -1 (until the next wave starts).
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

    /// `count` enemy entries, first spawn at `from`, then every `interval` within `window`.
    void enemies(int count, _enemyid kind, _spawnid at, _moveid path, float from, float window,
                 float interval);
    /// One enemy entry.
    void enemy(_enemyid kind, _spawnid at, _moveid path, float from, float window, float interval);
    /// `count` entries of one enemy each.
    void enemiesOnce(int count, _enemyid kind, _spawnid at, _moveid path, float from);
    /// One entry of one enemy.
    void enemyOnce(_enemyid kind, _spawnid at, _moveid path, float from);

    /// `count` item entries, first spawn at `from`, then every `interval` within `window`.
    void items(int count, _itemgroup group, _spawnid at, _moveid path, float from, float window,
               float interval);
    /// One item entry.
    void item(_itemgroup group, _spawnid at, _moveid path, float from, float window, float interval);
    /// `count` entries of one item each.
    void itemsOnce(int count, _itemgroup group, _spawnid at, _moveid path, float from);
    /// One entry of one item.
    void itemOnce(_itemgroup group, _spawnid at, _moveid path, float from);
    /// `count` endless item entries dropping one item every `every` seconds from `from`.
    void itemsEndless(int count, _itemgroup group, _spawnid at, _moveid path, float from, float every);
    /// One endless item entry.
    void itemEndless(_itemgroup group, _spawnid at, _moveid path, float from, float every);

    /// The four item columns side by side (green 1/6, red 1/3, blue 2/3, white 5/6, item path).
    void itemColumns(float from, float window, float interval);
    /// The four item columns, endless, one item each every `every` seconds.
    void itemColumnsEndless(float from, float every);

  private:
    std::vector<ObjectSpawn>& spawns_;
};
