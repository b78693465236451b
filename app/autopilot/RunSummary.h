#pragma once
// The final line of an autopilot or replay run.

#include <cstdint>
#include <optional>
#include <string>

/// How a run ended and what it achieved. Everything but wallSeconds is decided by the game alone,
/// so a replay reproduces it exactly.
struct RunSummary {
    std::string outcome = "frames_exhausted"; ///< "stage_clear", "game_over" or "frames_exhausted"
    uint64_t frames = 0;                      ///< frames run
    int kills = 0;
    int coins = 0;
    int livesLeft = 0;
    int shots = 0;
    int warps = 0;
    double wallSeconds = 0.0; ///< real time the run took; not reproducible
    /// Wall time of the slowest simulated frame (headless runs, which time each frame); not reproducible.
    std::optional<double> worstFrameMs;

    /// What the running battle has achieved after `frames` frames: kills, coins, lives left, shots and
    /// the warps beyond `warpsAtStart` (the outcome and the wall time are the caller's).
    static RunSummary measure(uint64_t frames, int warpsAtStart);
    /// Game time in seconds (frames of 1/60 s).
    double gameTime() const { return double(frames) / 60.0; }
    /// The reproducible part as one JSON object: outcome, frames, game_time, kills, coins, lives_left,
    /// shots, warps.
    std::string toJson() const;
    /// toJson with worst_frame_ms (when frames were timed) and, as the last member, wall_seconds added.
    std::string toJsonWithWall() const;
};
