#pragma once
// Plays a recorded event list back into a host, frame by frame, and checks the state hashes.

#include "engine/host/headless/ReplayFile.h"
#include "engine/host/headless/ReplayInput.h"

#include <cstdint>
#include <optional>

namespace engine {

/// Walks a replay's events and checkpoints in frame order. Before running frame `n + 1` the host
/// calls deliver(n, input); after it, check(n + 1, hash) compares the recorded hash, if any.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(const ReplayFile& file) : file_(file) {}
    /// Delivers every event recorded while `framesRun` frames had run.
    void deliver(uint64_t framesRun, ReplayInput& input);
    /// The recorded hash after `frame`, if one was recorded there.
    std::optional<uint64_t> expectedHash(uint64_t frame) const;
    /// True when every event has been delivered.
    bool finished() const { return nextEvent_ >= file_.events.size(); }

  private:
    const ReplayFile& file_;
    size_t nextEvent_ = 0;
};

} // namespace engine
