#pragma once
// The developer's view a window host can show over the game: frame times, counts, physics shapes.

namespace engine {

/// Real time one host loop spent on each part of the frame, milliseconds.
struct FrameTimes {
    double simulationMs = 0.0; ///< the frame's scheduler, actions, physics and scene change
    double drawMs = 0.0;       ///< drawing the scene through the renderer
    double presentMs = 0.0;    ///< handing the frame to the window
};

/// Off by default. The window hosts pass it F3 (and the start-up option that opens it) and every
/// frame's times; it draws itself in the Director's overlay and only reads the engine and the game,
/// so a run plays the same with it shown.
class DebugView {
  public:
    /// What it shows: nothing, the figures, or the figures and the physics shapes.
    enum class Level { Off, Figures, Shapes };

    virtual ~DebugView() = default;
    /// F3: off, then the figures, then the figures and the shapes, then off again.
    virtual void cycle() = 0;
    virtual void setLevel(Level level) = 0;
    virtual Level getLevel() const = 0;
    /// After each frame the host ran, with that frame's times; what it shows is redrawn for the
    /// next frame.
    virtual void afterFrame(const FrameTimes& times) = 0;
};

} // namespace engine
