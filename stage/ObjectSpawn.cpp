/*
 * Builds the entries of a stage script and works out how often a stream repeats.
 */
#include "stage/ObjectSpawn.h"

#include <cmath>
#include <limits>
#include <utility>

ObjectSpawn::ObjectSpawn(_spawntype type, _manualcallbackid callback, float time_)
    : spawnType(type), callbackId(callback), time(time_) {}

ObjectSpawn::ObjectSpawn(_spawntype type, _enemyid enemy, _spawnid spawn, _moveid move, float time_,
                         float window_, float interval_)
    : spawnType(type), enemyId(enemy), spawnId(spawn), moveId(move), time(time_), window(window_),
      interval(interval_) {}

ObjectSpawn::ObjectSpawn(_spawntype type, _itemgroup group, _spawnid spawn, _moveid move, float time_,
                         float window_, float interval_)
    : spawnType(type), itemGroup(group), spawnId(spawn), moveId(move), time(time_), window(window_),
      interval(interval_) {}

// The text is taken by value and moved, so a temporary string is not copied again.
ObjectSpawn::ObjectSpawn(_spawntype type, std::string text_, float time_)
    : spawnType(type), text(std::move(text_)), time(time_) {}

int ObjectSpawn::spawnCount(float window, float interval) {
    float span = window == kEndlessWindow ? kEndlessSpan : window;
    // Written as negated comparisons so that NaN also gives 0; testing interval <= 0 would let it
    // through.
    if (!(interval > 0.0f) || !(span >= 0.0f)) return 0;
    // The quotient stays in single precision on purpose: 18 / 0.6f is 29.999998f, so 29 spawns.
    float count = span / interval;
    // Checked before the cast, because converting a float outside the int range is undefined
    // behaviour.
    if (!std::isfinite(count) || count >= static_cast<float>(std::numeric_limits<int>::max())) return 0;
    // Truncation drops a partial interval: 10 / 3 gives 3 spawns.
    return static_cast<int>(count);
}
