#pragma once
// The ship's path through a battle, sampled every few frames, for a ghost to fly along later.

#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

/// Reads the ship's position after each frame of a running battle and keeps one point every
/// SAMPLE_FRAMES battle frames. It only reads: a run with a path taken plays exactly as one without.
class ShipPath {
  public:
    /// Battle frames between two kept points.
    static constexpr uint64_t SAMPLE_FRAMES = 6;

    /// Looks at the state after a frame; counts battle frames from the first one with a ship.
    void afterFrame();
    /// `{"every":K,"points":[[x,y],...]}`, positions in scene units, point i at battle frame i*K.
    std::string toJson() const;
    /// Writes toJson to `path`; false when it cannot be written.
    bool save(const std::string& path) const;

  private:
    std::vector<engine::Vec2> points_;
    uint64_t battleFrames_ = 0;
};
