#pragma once
// Per-frame updates and interval timers.

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Calls per-frame updates (by priority, lower first; equal priorities in the order scheduled) and
/// keyed interval timers on targets. Timers of a paused target do not run. Scheduling, unscheduling
/// and removing nodes from inside any callback is safe: a target is kept alive while its callback
/// runs, and an entry removed during a tick is skipped for the rest of it.
///
/// Interval timers: with interval i > 0 a timer fires each time its accumulated time reaches i
/// (after the delay), keeping the remainder, at most once per frame. Interval 0 fires every frame.
/// `repeat` counts the extra calls after the first; Node::REPEAT_FOREVER never ends. The callback gets
/// the interval (the delay for the first call after one; the frame's dt for interval 0).
/// Scheduling a key that the target already has replaces that timer. Entries added during a tick first
/// run in the next one.
class Scheduler {
  public:
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    void schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Multiplies every dt handed to callbacks and actions (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Runs one frame: per-frame updates, then timers. dt in seconds, before time scaling.
    void update(float dt);

  private:
    struct Impl;
    float timeScale_ = 1.0f;
    std::shared_ptr<Impl> impl_ = makeImpl();
    static std::shared_ptr<Impl> makeImpl();
};

} // namespace engine
