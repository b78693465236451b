#pragma once
// Records the input a run receives into a replay while passing it on.

#include "engine/host/headless/ReplayFile.h"
#include "engine/host/headless/ReplayInput.h"

#include <cstdint>

namespace engine {

/// Forwards input to another ReplayInput and appends every event to a replay with the number of
/// frames that had run when it arrived.
class ReplayRecorder : public ReplayInput {
  public:
    /// `framesRun` is read at every event: the frames run so far.
    ReplayRecorder(ReplayFile& file, ReplayInput& target, const uint64_t& framesRun)
        : file_(file), target_(target), framesRun_(framesRun) {}
    void touches(int phase, const std::vector<std::pair<int, Vec2>>& fingers) override;
    void lifecycle(bool background) override;
    void keyReleased(int keyCode) override;

  private:
    void add(ReplayEventKind kind, int finger, const Vec2& at, bool joined);

    ReplayFile& file_;
    ReplayInput& target_;
    const uint64_t& framesRun_;
};

} // namespace engine
