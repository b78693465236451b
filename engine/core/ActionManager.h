#pragma once
// Runs every node's actions once per frame.

#include "engine/core/Action.h"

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
///   N+1, N+2, … first reaches D.
/// - A Sequence carries the time left over when one step ends into the next step within the same
///   frame, and a Repeat/RepeatForever carries it into the next round, so DelayTime(24) then
///   Repeat(DelayTime(6) + CallFunc) fires at 24, 30 and 36 s exactly to the frame.
/// - Actions of a paused target do not advance. Removing a node with clean-up stops its actions.
/// - Stopping or adding actions, or removing nodes, from inside an action's callback is safe.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();
    /// Steps every action by dt seconds.
    void update(float dt);
    /// Total running actions across all targets.
    size_t getRunningActionCount() const;

private:
    struct Entry {
        Ptr<Action> action;
        bool fresh = true; ///< added this frame: first steps next frame
        bool removed = false;
    };
    struct TargetActions {
        Ptr<Node> target;
        std::vector<Entry> actions;
        bool paused = false;
    };
    std::unordered_map<const Node*, TargetActions> targets_;
    std::vector<const Node*> order_; ///< targets in the order they first got an action
    bool updating_ = false;
};

} // namespace engine
