#pragma once
// The battle's numeric rules: steering factors, the double-tap window, infinity scoring and clock,
// score colours and background pictures by planet.

#include "engine/base/Types.h"

#include <cstdint>
#include <string>

/// Pure functions and constants of the battle, kept apart from the scene so they can be tested alone.
class BattleRules {
  public:
    /// Factor from finger movement to ship movement.
    static constexpr float kSteeringFactor = 1.1f;
    /// Extra factor with high sensitivity (applied after kSteeringFactor).
    static constexpr float kHighSensitivityFactor = 1.4f;
    /// Longest gap between two taps that still warps, milliseconds.
    static constexpr uint32_t kDoubleTapMillis = 219;
    /// Two taps warp only when closer than this, scene units.
    static constexpr float kDoubleTapDistance = 100.0f;
    /// Special ring hit radius as a multiple of the ring's bounding-box width.
    static constexpr double kSpecialHitFactor = 1.1;

    /// Ship movement for a finger movement.
    static engine::Vec2 steeringStep(const engine::Vec2& delta, bool highSensitivity);
    /// `value` clamped into [low, high]; the bounds are swapped first when low > high.
    static float clampAxis(float value, float low, float high);
    /// True when a tap `millis` after the last one and `distance` away from the previous tap warps.
    static bool isDoubleTap(uint32_t millis, float distance);
    /// Infinity-mode score of a run: 5 x coins + kills.
    static unsigned endlessScore(int coins, int kills);
    /// Infinity clock text "m:ss" of elapsed seconds (whole seconds, minutes unbounded).
    static std::string formatEndlessTime(float seconds);
    /// Score label colour for a score; false when the colour stays as it is (below 300).
    static bool scoreColor(unsigned score, engine::Color3B& color);
    /// Background picture of a planet (a _planetid value).
    static const char* backgroundFile(int planet);
};
