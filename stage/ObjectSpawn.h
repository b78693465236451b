#pragma once
// One entry of a stage script: an enemy or item stream, a scripted event or a title.

#include "common/Enums.h"

#include <string>

/// One entry of a spawn list. Each constructor sets its own kind's fields; the others stay zero
/// (`callbackId` is -1 on every kind but SPAWN_MANUAL, `text` is empty on every kind but SPAWN_TEXT).
class ObjectSpawn {
  public:
    /// `window` value of an entry that repeats until the next wave starts.
    static constexpr float kEndlessWindow = -1.0f;
    /// Repeat window, seconds, that an endless entry is scheduled with.
    static constexpr float kEndlessSpan = 18000.0f;

    /// A scripted event (SPAWN_MANUAL) due `time` seconds into its wave.
    ObjectSpawn(_spawntype type, _manualcallbackid callback, float time);
    /// An enemy stream (SPAWN_ENEMY): first spawn at `time`, then every `interval` seconds within `window`.
    ObjectSpawn(_spawntype type, _enemyid enemy, _spawnid spawn, _moveid move, float time, float window,
                float interval);
    /// An item stream (SPAWN_ITEM): first spawn at `time`, then every `interval` seconds within `window`.
    ObjectSpawn(_spawntype type, _itemgroup group, _spawnid spawn, _moveid move, float time, float window,
                float interval);
    /// A title (SPAWN_TEXT) showing `text` at `time`.
    ObjectSpawn(_spawntype type, std::string text, float time);

    /// Number of spawns of a window/interval pair: W / interval in single precision, truncated toward zero,
    /// W being `window` or kEndlessSpan for an endless entry; 0 for any other negative window, a
    /// non-positive interval or a quotient that does not fit an int.
    static int spawnCount(float window, float interval);
    /// spawnCount of this entry's window and interval.
    int spawnCount() const { return spawnCount(window, interval); }
    /// True for an entry whose window is kEndlessWindow.
    bool isEndless() const { return window == kEndlessWindow; }
    /// True for a wave marker (a manual CALLBACK_WAVE_END entry).
    bool isWaveMarker() const { return callbackId == CALLBACK_WAVE_END; }

    /// Kind of entry.
    _spawntype spawnType = SPAWN_MANUAL;
    /// Scripted event of a manual entry; -1 on every other kind.
    _manualcallbackid callbackId = static_cast<_manualcallbackid>(-1);
    /// Enemy kind of an enemy entry.
    _enemyid enemyId = ENEMY_ROCK;
    /// Item group of an item entry.
    _itemgroup itemGroup = ITEMGROUP_ANY_WEAPON;
    /// Title text of a text entry.
    std::string text;
    /// Where each spawned object appears.
    _spawnid spawnId = POS_ITEM_SLOT;
    /// Path each spawned object flies.
    _moveid moveId = MOVE_NONE;
    /// Seconds from the start of the wave to the first spawn or to the event.
    float time = 0.0f;
    /// Length of the repeat window, seconds; kEndlessWindow for endless.
    float window = 0.0f;
    /// Seconds between two spawns.
    float interval = 0.0f;
};
