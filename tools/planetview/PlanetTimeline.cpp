/*
 * Places a spawn list on one running clock in two passes. The first adds up the wave markers'
 * times to get the wave starts, the second sets each entry at its wave's start plus its own time.
 * The wave index moves on after a marker has been placed, so a marker belongs to the wave it
 * closes.
 */
#include "tools/planetview/PlanetTimeline.h"

#include <algorithm>

namespace planetview {

namespace {

/// Where the waves start: wave k begins when the markers of waves 0..k-1 have fired.
std::vector<float> waveStartsOf(const std::vector<ObjectSpawn>& spawns) {
    // Markers at 10 and 20 s give 0, 10, 30: one start more than there are markers, so back() is
    // valid even for an empty list.
    std::vector<float> starts{0.0f};
    for (const ObjectSpawn& entry : spawns)
        if (entry.isWaveMarker()) starts.push_back(starts.back() + entry.time);
    return starts;
}

bool isStream(const ObjectSpawn& entry) {
    return entry.spawnType == SPAWN_ENEMY || entry.spawnType == SPAWN_ITEM;
}

} // namespace

PlanetTimeline::PlanetTimeline(const std::vector<ObjectSpawn>& spawns) : waveStarts_(waveStartsOf(spawns)) {
    const int waves = static_cast<int>(waveStarts_.size()) - 1;
    duration_ = waveStarts_.back();
    int wave = 0;
    for (int i = 0; i < static_cast<int>(spawns.size()); ++i) {
        const ObjectSpawn& entry = spawns[i];
        TimelineMark mark{.entry = i,
                          .wave = wave,
                          .start = waveStarts_[wave] + entry.time,
                          .last = 0.0f,
                          .spawns = 1,
                          .scheduled = wave < waves,
                          .spawn = entry};
        mark.last = mark.start;
        if (isStream(entry)) {
            mark.spawns = entry.isEndless() ? -1 : entry.spawnCount();
            // An endless stream runs until the next wave starts; draw it to its own wave's end.
            float end = wave < waves ? waveStarts_[wave + 1] : mark.start;
            // The first spawn falls on the start itself, so 5 spawns 2 s apart span 8 s; the max
            // keeps a count of 0 from giving a negative span.
            float span = entry.isEndless()
                             ? std::max(0.0f, end - mark.start)
                             : static_cast<float>(std::max(mark.spawns - 1, 0)) * entry.interval;
            mark.last = mark.start + span;
        }
        duration_ = std::max(duration_, mark.last);
        marks_.push_back(mark);
        if (entry.isWaveMarker()) ++wave;
    }
}

} // namespace planetview
