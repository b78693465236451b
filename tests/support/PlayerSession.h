#pragma once
// A running game in this process with its PlayerRunRecorder listening, played as a player would
// play it: touches into the headless host (the autopilot's, frame by frame), the menus first. The
// replays the recorder sends are kept here instead of going to a service.

#include "app/GameApplication.h"
#include "app/PlayerRunRecorder.h"
#include "app/autopilot/AutoPlayer.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/storage/TempDirectory.h"

#include <memory>
#include <string>
#include <vector>

class PlayerSession {
  public:
    /// Frames a battle may take before the session gives up on it: ten minutes of play.
    static constexpr uint64_t kBattleFrames = 10 * 60 * 60;

    /// Launches the game over a fresh data folder with the draws seeded from `seed`; with `online`
    /// the recorder takes the day's ghost from it, and it is polled every frame.
    explicit PlayerSession(uint32_t seed, OnlineService* online = nullptr);
    ~PlayerSession();

    /// Picks `planet` and `ship` in the menu and plays the battle until it is won or lost, or for
    /// `frames` frames of it; true when the battle was decided.
    bool playBattle(_planetid planet, _playershiptype ship, uint64_t frames = kBattleFrames);
    /// Plays the battle that is about to begin or runs (the daily challenge's) as the autopilot would.
    bool playBegunBattle(_playershiptype ship, uint64_t frames = kBattleFrames);
    /// Leaves the battle for the menu's front page, as the battle's own exit does.
    void backToMenu();
    /// As the desktop's pause screen does: the finger taken away, the game to the background for
    /// `frames` host frames (no game frame runs), then back.
    void pauseAndResume(uint64_t frames);
    /// Runs `count` frames without input.
    void idle(uint64_t count);
    /// Runs frames without input until a battle runs, at most `frames`; true when one does.
    bool waitForBattle(uint64_t frames);

    PlayerRunRecorder& recorder() { return *recorder_; }
    /// The replays the recorder has sent, oldest first.
    const std::vector<std::string>& sent() const { return sent_; }
    const TempDirectory& folder() const { return dir_; }

  private:
    bool drive(AutoPlayer& pilot, uint64_t frames, bool menuFirst);

    void frame();

    OnlineService* online_;
    TempDirectory dir_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<GameApplication> app_;
    std::unique_ptr<PlayerRunRecorder> recorder_;
    std::vector<std::string> sent_;
};
