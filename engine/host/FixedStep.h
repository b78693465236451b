#pragma once
// Turns a window's real draw times into fixed 1/60 s game frames.
//
// The game plays the same in a window as in the headless verifier only when every frame is the same
// length: so a window host steps the game in whole frames, as many as real time has made due before
// each draw (0, 1 or a few), and never in a variable step. The game's clock moves by exactly one frame
// per step (Clock::advanceFrame; frameMicros gives its length), as in the driven and headless loops.

#include <cstdint>

namespace engine {

class Renderer;

/// The stepping rule shared by the desktop window and the page: fed the real time of each draw, it
/// says how many fixed frames run before that draw.
class FixedStep {
  public:
    static constexpr uint64_t FRAMES_PER_SECOND = 60;
    /// Seconds of one step, as Director::mainLoop is given it.
    static constexpr float FRAME_SECONDS = 1.0f / float(FRAMES_PER_SECOND);
    /// After a stall (a breakpoint, a dragged window, a slow tab) at most this many steps run before
    /// the next draw and the rest of the time is dropped, so the game never races to catch up.
    static constexpr int MAX_STEPS_PER_DRAW = 4;
    /// A draw interval within this many real microseconds of a whole or half frame counts as exactly
    /// that: a display's refresh jitters a little, and unsnapped jitter would make a 60 Hz window run
    /// 0 steps on one draw and 2 on the next.
    static constexpr uint64_t SNAP_MICROS = 1000;

    /// Microseconds the game's clock moves in frame `framesRun` + 1: frame n ends at
    /// n * 1'000'000 / 60, rounded down, so the clock never drifts from the frame count.
    static uint64_t frameMicros(uint64_t framesRun);

    /// Runs up to `steps` frames of the game: for each, the game's clock moves one frame and
    /// Director::mainLoop runs once. Only the last step draws with `renderer` (or one with a screen
    /// capture waiting), so catching up costs no extra drawing. Stops early when the game is held or
    /// ends, or once `framesRun` reaches `stopAt`; `framesRun` counts the steps. False when no step
    /// drew the game as it now is (none ran, or the game was held after one): the host draws it.
    static bool play(int steps, uint64_t& framesRun, uint64_t stopAt, Renderer* renderer);

    /// Steps to run before the draw at `realMicros` (real time, any origin, not decreasing).
    int stepsAt(uint64_t realMicros);
    /// The game was held (paused, in the background): the next draw runs one step, as the first
    /// draw does, and the time held counts for nothing.
    void restart() { started_ = false; }

  private:
    /// Time is counted in 1/60 µs, so that one frame is exactly FRAME_UNITS.
    static constexpr uint64_t FRAME_UNITS = 1'000'000;
    static uint64_t snapped(uint64_t units);

    bool started_ = false;
    uint64_t lastMicros_ = 0;
    /// Real time owed to the game that is less than a frame; kept near half a frame, so that a draw
    /// interval may jitter by almost half a frame either way without a step more or less.
    uint64_t owedUnits_ = 0;
};

} // namespace engine
