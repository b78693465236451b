/*
 * Computes the battle's numbers and looks up its colours and pictures, without keeping any state
 * between calls. Score colours and planet backgrounds come from constant tables scanned from the
 * top, where the first matching row wins; the remaining functions are plain arithmetic on their
 * arguments.
 */
#include "battle/BattleRules.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

using engine::Color3B;
using engine::Vec2;

namespace {

struct ScoreColor {
    unsigned minimum;
    Color3B color;
};

/// Highest band first; scores below the last band keep their colour.
constexpr std::array<ScoreColor, 7> kScoreColors{{
    {10000, {255, 255, 255}},
    {7000, {255, 255, 0}},
    {5000, {0, 0, 255}},
    {3000, {255, 0, 0}},
    {2000, {255, 0, 255}},
    {1000, {255, 127, 0}},
    {300, {0, 255, 0}},
}};

struct PlanetBackground {
    int first;
    int last;
    const char* file;
};

// Both ends of a range are inclusive, and the ranges cover 0 to 16 without a gap; other planet
// values get the default picture.
constexpr std::array<PlanetBackground, 6> kBackgrounds{{
    {0, 0, "bg5.png"},
    {1, 3, "bg.png"},
    {4, 7, "bg2.png"},
    {8, 11, "bg3.png"},
    {12, 15, "bg4.png"},
    {16, 16, "bg2.png"},
}};

constexpr const char* kDefaultBackground = "bg.png";

} // namespace

// A finger movement of 10 gives 11, or 15.4 with high sensitivity.
Vec2 BattleRules::steeringStep(const Vec2& delta, bool highSensitivity) {
    float dx = delta.x * kSteeringFactor;
    float dy = delta.y * kSteeringFactor;
    if (highSensitivity) {
        dx *= kHighSensitivityFactor;
        dy *= kHighSensitivityFactor;
    }
    return {dx, dy};
}

float BattleRules::clampAxis(float value, float low, float high) {
    if (low > high) std::swap(low, high);
    return value < low ? low : (value > high ? high : value);
}

// The time limit is inclusive, the distance limit is not: 219 ms at 99.9 units passes, exactly 100
// units does not.
bool BattleRules::isDoubleTap(uint32_t millis, float distance) {
    return millis <= kDoubleTapMillis && distance < kDoubleTapDistance;
}

unsigned BattleRules::endlessScore(int coins, int kills) {
    return 5u * static_cast<unsigned>(coins) + static_cast<unsigned>(kills);
}

// Fractions are cut off, not rounded: 125.9 s becomes 125, then "2:05". Zero and negative times
// give "0:00".
std::string BattleRules::formatEndlessTime(float seconds) {
    long whole = seconds > 0.0f ? static_cast<long>(std::floor(seconds)) : 0;
    long minutes = whole / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", minutes, whole - 60 * minutes);
    return text;
}

// A score of 6999 misses 7000 and takes the 5000 band. On false `color` is left untouched, so the
// caller's value stays valid.
bool BattleRules::scoreColor(unsigned score, Color3B& color) {
    for (const ScoreColor& band : kScoreColors) {
        if (score >= band.minimum) {
            color = band.color;
            return true;
        }
    }
    return false;
}

const char* BattleRules::backgroundFile(int planet) {
    for (const PlanetBackground& row : kBackgrounds) {
        if (planet >= row.first && planet <= row.last) return row.file;
    }
    return kDefaultBackground;
}
