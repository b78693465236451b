#pragma once
// The player's own battles on the online boards: each battle is recorded from its start as a replay
// the service can verify, and sent when it is won or lost; the day's challenge starts from here.

#include "app/GhostFlight.h"
#include "battle/StartRun.h"
#include "engine/base/Types.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/host/headless/ReplayRecorder.h"
#include "platform/online/OnlineBoard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class OnlineService;

/// Records every battle the player begins, from the battle's start state (BattleStartState, the
/// settings store's snapshot and a fresh seed given to the draws), every touch the scene receives and
/// the lifecycle events by fixed frame, a state hash every 300 frames and, when the battle is won or
/// lost, the summary; then hands the replay to its sender (the online service's outbox). A battle the
/// player leaves undecided (quit from the pause screen) is dropped. Only one recorder exists at a time:
/// it hears the battle's start, the hosts' touch trackers and the Director's frames while it lives.
/// It records in the window hosts only, where every Director frame is one fixed 1/60 s step.
class PlayerRunRecorder {
  public:
    /// Where a finished battle's replay goes.
    using Sender = std::function<void(std::string replay)>;
    /// Name of the daily challenge's own settings store, in the player's data folder.
    static constexpr const char* kDailyStoreName = "daily-challenge.db";

    /// Sends to `send`; `online`, when given, supplies the day's ghost for startDaily.
    PlayerRunRecorder(Sender send, OnlineService* online);
    /// The recorder for a running game with an online service: its replays go to the outbox.
    static std::unique_ptr<PlayerRunRecorder> forService(OnlineService& online);
    ~PlayerRunRecorder();
    PlayerRunRecorder(const PlayerRunRecorder&) = delete;
    PlayerRunRecorder& operator=(const PlayerRunRecorder&) = delete;

    /// Starts the day's battle for the player, from the menu: the day's planet, ship and seed, from
    /// the fixed start the service requires (no coins, the planets before the day's one conquered),
    /// in a settings store of its own so the player's is untouched (it is back when the battle leaves
    /// for the menu). The day's best flies beside the ship as a ghost when the service has one.
    void startDaily(const DailyChallenge& challenge);
    /// The application goes to the background (true) or comes back: recorded into the battle by the
    /// recorder that lives, if any (the application tells it from its own lifecycle calls).
    static void lifecycle(bool background);
    /// True while a battle is being recorded.
    bool recording() const { return file_ != nullptr; }
    /// True while the daily challenge's own store is in use.
    bool inDailyStore() const { return !playerStorePath_.empty(); }

  private:
    /// Drops events; the recorder only keeps them.
    struct Nowhere : engine::ReplayInput {
        void touches(int, const std::vector<std::pair<int, engine::Vec2>>&) override {}
        void lifecycle(bool) override {}
        void keyReleased(int) override {}
    };

    void runStarts(const RunStart& run);
    void heard(bool background);
    void touches(int phase, const std::vector<std::pair<int, engine::Vec2>>& fingers);
    void afterFrame();
    void finish(const std::string& outcome);
    void drop();
    void beginDaily(const DailyChallenge& challenge, _planetid planet, _playershiptype ship);
    void enterDailyStore(_planetid planet);
    void leaveDailyStore();

    Sender send_;
    OnlineService* online_;
    std::unique_ptr<engine::ReplayFile> file_;
    std::unique_ptr<engine::ReplayRecorder> recorder_;
    Nowhere nowhere_;
    uint64_t startFrame_ = 0;
    uint64_t framesRun_ = 0;
    int warpsAtStart_ = 0;
    std::optional<DailyChallenge> daily_; ///< the challenge whose battle begins next
    std::string dailyDay_;                ///< the day of the battle being recorded ("" for a free run)
    DailyGhost ghostPath_;
    std::unique_ptr<GhostFlight> ghost_;
    std::string playerStorePath_; ///< the player's store while the daily one is in use
    bool ownsMenuExit_ = false;
    /// Answers the service delivers after the recorder is gone find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
