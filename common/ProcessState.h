#pragma once
// The game's process-wide state: values that live from launch to exit and that the game keeps
// between runs on purpose (the bosses' move counters, the drones' counters, the ship singleton, the
// managers' fields). Every owner enrols its state here, beside the declaration, so one call puts the
// whole process back to how a new process starts: a run after resetAll() plays as a first run.

#include <functional>
#include <utility>

class ProcessState {
  public:
    /// Objects resets run first (they drop scene-graph nodes), then Values resets.
    enum class Phase { Objects, Values };

    /// One enrolled reset. Declare it with static storage duration next to the state it resets.
    class Enrolment {
      public:
        Enrolment(Phase phase, std::function<void()> reset);
        Enrolment(const Enrolment&) = delete;
        Enrolment& operator=(const Enrolment&) = delete;
    };

    /// Runs every enrolled reset, Objects before Values, each phase in enrolment order.
    static void resetAll();
};

/// A process-wide value that enrols itself: resetAll() gives it back its initial value. Only for
/// variables of static storage duration (class statics, namespace-scope variables).
template <typename T> class ProcessWide {
  public:
    explicit ProcessWide(T initial)
        : initial_(initial), value_(std::move(initial)),
          enrolment_(ProcessState::Phase::Values, [this] { value_ = initial_; }) {}
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    ProcessWide& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

  private:
    const T initial_;
    T value_;
    ProcessState::Enrolment enrolment_;
};
