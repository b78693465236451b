#pragma once
// The valid range of each stored number, applied wherever a stored value is read or restored.

#include <string>

/// Brings stored numbers into the range the game can use: a hand-edited or damaged store (or a
/// replay's settings) must never size a loop, index a table or overflow arithmetic.
class StoredRange {
  public:
    /// Conquered planets: 0 to 16.
    static constexpr int kMaxPlanets = 16;

    /// `value` of the int key `key` clamped to its range: the planet count to 0-16, counters to 0 and
    /// above. Keys without a range (the language, the last tip) come back unchanged: their readers
    /// only compare them.
    static int clampInt(const std::string& key, int value);
    /// `value` of the float key `key`: the best infinity time is finite and not negative, else 0.
    static float clampFloat(const std::string& key, float value);
};
