#pragma once
// Runs every node's actions once per frame.

#include "engine/core/Action.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/// Steps the running actions of every target once per frame.
///
/// Timing contract (held by tests):
/// - The Director steps actions once per frame, after the scheduler's timers, with the frame's dt.
/// - An action started during a frame (from a timer, a touch, a contact, or another action's
///   callback) first advances in the next frame's action step, by that frame's full dt. So an action
///   of duration D started in frame N completes in the frame where the accumulated dt of frames
///   N+1, N+2, … first reaches D. ("During a frame" means after the previous action step: anything
///   added between two action steps waits for the second one to pass.)
/// - A Sequence carries the time left over when one step ends into the next step within the same
///   frame, and a Repeat/RepeatForever carries it into the next round, so DelayTime(24) then
///   Repeat(CallFunc + DelayTime(6), 3) fires at 24, 30 and 36 s exactly to the frame (with
///   DelayTime(6) + CallFunc as the round it fires at 30, 36 and 42 s). A call due at time 0 runs in
///   the first frame that advances its action.
/// - Exactness: every action sums its dt in double precision, and composites hand their parts exact
///   times in seconds (not rounded progress). A run counts as complete once it is within
///   FiniteTimeAction::TIME_EPSILON (10 µs) of its length, which absorbs float dt values rounded
///   just below their nominal length. At 60 fps (dt = 1/60 as a float) 1440 frames reach 24 s.
/// - Instant actions inside a Sequence run in the frame their turn comes.
/// - Actions of a paused target do not advance. Removing a node with clean-up stops its actions.
/// - Stopping or adding actions, or removing nodes, from inside an action's callback is safe: the
///   manager holds the target and the action while stepping; entries removed during the update are
///   skipped and erased after it. A stopped or removed action gets stop() at once.
/// - Targets are stepped in the order they got their first running action (a target whose actions
///   all ended goes to the back when it gets a new one), each target's actions in the order added. The
///   manager holds each target with actions, so a node lives at least until its actions end or are stopped.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` at once (startWithTarget). `paused` applies when the target has no
    /// running actions yet; otherwise the target keeps its paused state.
    void addAction(Action* action, Node* target, bool paused);
    template <class U> void addAction(const Ptr<U>& action, Node* target, bool paused) {
        addAction(action.get(), target, paused);
    }
    /// Stops every action of the target.
    void removeAllActionsFromTarget(Node* target);
    /// Stops one running action (no effect when it is not running).
    void removeAction(Action* action);
    /// Stops the first running action of the target with this tag.
    void removeActionByTag(int tag, Node* target);
    /// Stops every running action of the target with this tag.
    void removeAllActionsByTag(int tag, Node* target);
    /// First running action of the target with this tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Running actions of the target (including ones started this frame).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Holds back the target's actions until resumeTarget.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Stops every action of every target.
    void removeAllActions();
    /// Steps every action by dt seconds.
    void update(float dt);
    /// Total running actions across all targets.
    size_t getRunningActionCount() const;

  private:
    struct Entry {
        Ptr<Action> action;
        bool fresh = true; ///< added since the last step: first steps in the next one
        bool removed = false;
    };
    struct TargetActions {
        Ptr<Node> target;
        std::vector<Entry> actions;
        bool paused = false;
        uint64_t serial = 0; ///< tells this entry from an older one of a node at the same address
    };
    using TargetMap = std::unordered_map<const Node*, TargetActions>;

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    void stepTarget(TargetActions& entry, float dt);
    /// Marks an entry removed and stops its action.
    static void removeEntry(Entry& entry);
    /// Erases removed entries and targets left without actions (not while busy).
    void purge(const Node* target);
    /// Erases every removed entry and emptied target; after an update also ends the actions'
    /// freshness, so that they step in the next one.
    void purgeAll(bool clearFresh);
    /// Moves the holds of removed entries (and of an emptied target) into `graveyard`; true when the
    /// target has no action left.
    static bool sweep(TargetActions& entry, bool clearFresh, std::vector<Ptr<Ref>>& graveyard);

    TargetMap targets_;
    std::vector<std::pair<const Node*, uint64_t>> order_; ///< targets in the order they first got an action
    uint64_t nextSerial_ = 0;
    int busy_ = 0; ///< > 0 while updating or stopping actions: erasing waits
};

} // namespace engine
