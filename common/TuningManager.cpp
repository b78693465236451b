/*
 * Looks up how long a movement path takes, drawing a random time where the path has a range.
 */
#include "common/TuningManager.h"

#include "common/ZelkUtil.h"

namespace {

struct PathDuration {
    int moveId;
    float minSeconds;
    float maxSeconds; // equal to minSeconds for a fixed duration
};

constexpr PathDuration kPathDurations[] = {
    {MOVE_DOWN_7S, 7.0f, 7.0f},       {MOVE_DOWN_5S, 5.0f, 5.0f},    {MOVE_DOWN_2S, 2.0f, 2.0f},
    {MOVE_DOWN_9S, 9.0f, 9.0f},       {MOVE_DOWN_30S, 30.0f, 30.0f}, {MOVE_DOWN_15S, 15.0f, 15.0f},
    {MOVE_DOWN_10_14S, 10.0f, 14.0f}, {MOVE_DOWN_6_8S, 6.0f, 8.0f},  {MOVE_DOWN_RUSH, 1.5f, 3.5f},
    {MOVE_UP_26S, 26.0f, 26.0f},      {MOVE_DOWN_ITEM, 9.0f, 9.0f},  {MOVE_ACROSS, 6.0f, 6.0f},
    {MOVE_DOWN_8_11S, 8.0f, 11.0f},
};

} // namespace

TuningManager& TuningManager::getInstance() {
    static TuningManager instance;
    return instance;
}

float TuningManager::getSpeedFromMoveId(int moveId) const {
    // Linear search; the first entry with a matching id wins, so ids should stay unique.
    for (const PathDuration& entry : kPathDurations) {
        if (entry.moveId != moveId) continue;
        if (entry.minSeconds == entry.maxSeconds) return entry.minSeconds;
        // MOVE_DOWN_RUSH with a draw of 0.5 gives 1.5 + 0.5 * 2.0 = 2.5 s.
        return ZelkUtil::getInstance().randomFloat(entry.minSeconds, entry.maxSeconds);
    }
    // Callers that divide a distance by the result must check for 0 first.
    return 0.0f;
}
