#pragma once
// One stage's spawn list laid out on the stage clock: where every entry falls once the waves before
// it have run for their markers' times.

#include "stage/ObjectSpawn.h"

#include <vector>

namespace planetview {

/// One entry of the list, placed on the stage clock.
struct TimelineMark {
    int entry;         ///< index of the entry in the spawn list
    int wave;          ///< 0-based wave the entry belongs to (the wave its marker closes)
    float start;       ///< seconds from the start of the stage to the entry's first spawn or event
    float last;        ///< seconds to its last spawn (= start for single spawns, events and texts)
    int spawns;        ///< objects the entry spawns; -1 for an endless entry, 1 for events and texts
    bool scheduled;    ///< false for entries behind the last marker, which no wave ever schedules
    ObjectSpawn spawn; ///< a copy of the entry
};

/// The whole list on one clock. A wave starts when the previous one is over, so waves are laid out
/// one after the other, each as long as its marker's time (the soonest it can end); within a wave
/// every entry sits at its own time, whatever its place in the script.
class PlanetTimeline {
  public:
    /// Lays out `spawns`, keeping one mark per entry in script order.
    explicit PlanetTimeline(const std::vector<ObjectSpawn>& spawns);

    /// One mark per entry, in script order.
    const std::vector<TimelineMark>& marks() const { return marks_; }
    /// Seconds from the start of the stage to the start of each wave.
    const std::vector<float>& waveStarts() const { return waveStarts_; }
    /// Seconds from the start of the stage to its end: the last wave's end or the last spawn,
    /// whichever is later (endless entries stop at their wave's end).
    float duration() const { return duration_; }

  private:
    std::vector<TimelineMark> marks_;
    std::vector<float> waveStarts_;
    float duration_ = 0.0f;
};

} // namespace planetview
