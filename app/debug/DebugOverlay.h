#pragma once
// Quillfire's debug view: frame times, counts, the stage's place and the physics shapes, over the game.

#include "app/debug/DebugFigures.h"
#include "app/debug/FrameTimeGraph.h"
#include "app/debug/PhysicsShapesNode.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Label.h"
#include "engine/host/DebugView.h"

#include <string>

/// Off until the host's F3. The figures show a frame-time graph with the 60 Hz line, the frame's
/// times, the engine's and the game's counts and the planet, wave and spawn-list position; the next
/// press adds the physics shapes. It lives in the Director's overlay (drawn above the scene, run by
/// no scheduler), takes no touches and only reads what it shows, so no frame of the game changes.
class DebugOverlay : public engine::DebugView {
  public:
    DebugOverlay() = default;
    ~DebugOverlay() override;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    /// Z-order of its root in the Director's overlay: above the pause screen and the volume bars.
    static constexpr int kOverlayZOrder = 1000;

    void cycle() override;
    void setLevel(Level level) override;
    Level getLevel() const override { return level_; }
    void afterFrame(const engine::FrameTimes& times) override;

    /// The figures and the text shown since the last frame (for tests).
    const DebugFigures& getFigures() const { return figures_; }
    std::string getText() const;
    /// True while its nodes are in the Director's overlay; the shapes only at Level::Shapes.
    bool isShown() const { return root_ != nullptr; }
    bool isShowingShapes() const { return shapes_ != nullptr; }

  private:
    void build();
    void remove();
    void fitBackdrop();

    Level level_ = Level::Off;
    engine::Size laidOutFor_;
    engine::Ptr<engine::Node> root_;
    engine::Ptr<FrameTimeGraph> graph_;
    engine::Ptr<engine::Label> text_;
    engine::Ptr<engine::ColorRect> textBackdrop_;
    engine::Ptr<PhysicsShapesNode> shapes_;
    DebugFigures figures_;
};
