#pragma once
// Actions made of other actions: sequence, spawn (parallel), repeat, repeat forever.

#include "engine/core/Action.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Runs actions one after the other; time left over when one ends carries into the next.
class Sequence : public ActionInterval {
  public:
    static Ptr<Sequence> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Sequence> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    /// Finishes every part whose end has passed (in order, within this one call) and moves the
    /// current part to its own time.
    void updateTime(double seconds) override;
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<double> ends_; ///< cumulative end time of each action
    size_t current_ = 0;       ///< the part running now (== size when all are done)
    bool currentStarted_ = false;
};

/// Runs actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Spawn> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    /// Null when `action` is null.
    static Ptr<Repeat> create(const Ptr<FiniteTimeAction>& action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    /// Ends every round whose end has passed and starts the next one at once, so time left over
    /// from one round carries into the next.
    void updateTime(double seconds) override;
    void stop() override;
    bool isDone() const override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

/// Runs an action again and again until stopped; time left over from one round carries into the
/// next. An inner action of zero duration runs once per frame. Its duration is infinite, so it may
/// end a Sequence (Sequence(DelayTime, RepeatForever) waits, then repeats) or run inside a Spawn.
class RepeatForever : public ActionInterval {
  public:
    /// Null when `action` is null.
    static Ptr<RepeatForever> create(const Ptr<ActionInterval>& action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { (void)t; }
    /// Runs every round that ends by `seconds` since the start, then the current one up to it.
    void updateTime(double seconds) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ptr<Action> clone() const override;

  private:
    /// Finishes the current round and starts the next; false when the action was stopped meanwhile.
    bool nextRound(double round);
    Ptr<ActionInterval> inner_;
    double roundStart_ = 0.0; ///< time since the start at which the current round began
};

} // namespace engine
