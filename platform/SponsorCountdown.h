#pragma once
// The desktop's rewarded video: a short sponsor countdown over the running scene.

#include "platform/ModalOverlay.h"

#include "engine/core/Label.h"

#include <string>

/// "Sponsor message" with a countdown from kSeconds to 1 on a dark screen. When the countdown ends
/// it reports the video watched through PlatformBridge::postAdWatched (the game hears "adwatchevent"
/// at the next drain, as from a real network) and closes. Touches and keys are swallowed meanwhile;
/// leaving the scene before the end forfeits the reward, like closing a video early.
class SponsorCountdown : public ModalOverlay {
  public:
    /// Tag of the countdown in the running scene.
    static constexpr int kTag = 0x51D1;
    /// Length of the countdown, seconds.
    static constexpr int kSeconds = 5;

    /// Builds the countdown for a network ("Unity" or "AdColony"); never null.
    static engine::Ptr<SponsorCountdown> create(const std::string& network);
    /// Starts a countdown over the running scene; null (nothing posted) without a scene or while one
    /// is already running.
    static SponsorCountdown* play(const std::string& network);

    /// Whole seconds left as shown (kSeconds down to 1).
    int secondsLeft() const;
    void onEnter() override;
    void update(float dt) override;

  protected:
    SponsorCountdown() = default;

  private:
    void build(const std::string& network);

    engine::Ptr<engine::Label> countLabel;
    double elapsed = 0.0;
    bool finished = false;
};
