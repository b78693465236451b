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
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<float> ends_; ///< cumulative end time of each action
    int current_ = -1;
};

/// Runs actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
    static Ptr<Spawn> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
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
    static Ptr<Repeat> create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public ActionInterval {
public:
    static Ptr<RepeatForever> create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { (void)t; }
    bool isDone() const override { return false; }
    void stop() override;
    Ptr<Action> clone() const override;

private:
    Ptr<ActionInterval> inner_;
};

} // namespace engine
