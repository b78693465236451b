/*
 * Limits numbers from the settings store, through a table of key ranges for ints and one special
 * case for the float key.
 */
#include "progress/StoredRange.h"

#include "progress/StoredKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct IntRange {
    const char* key;
    int low;
    int high;
};

constexpr IntRange kIntRanges[] = {
    {keys::DataCurrentPlanet, 0, StoredRange::kMaxPlanets},
    {keys::DataCoinCount, 0, INT_MAX},
    {keys::DataTotalCoinCount, 0, INT_MAX},
    {keys::DataKillCount, 0, INT_MAX},
    {keys::DataDeathCount, 0, INT_MAX},
    {keys::DataSnsCount, 0, INT_MAX},
    {keys::DataWarpCount, 0, INT_MAX},
    {keys::DataRunCount, 0, INT_MAX},
};

} // namespace

int StoredRange::clampInt(const std::string& key, int value) {
    for (const IntRange& range : kIntRanges)
        if (key == range.key) return std::clamp(value, range.low, range.high);
    return value;
}

float StoredRange::clampFloat(const std::string& key, float value) {
    // NaN has no nearest bound, so a bad value is replaced by 0 instead of clamped: -3.5, infinity
    // and NaN all give 0, while 72.5 stays.
    if (key == keys::DataEndlessTime && !(std::isfinite(value) && value >= 0.0f)) return 0.0f;
    return value;
}
