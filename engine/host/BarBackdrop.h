#pragma once
// The art on the bars around the game's frame.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {

/// What a side bar may say when it has room: a title and a few short lines (a controls legend),
/// in a font of the game's pack. Empty lines are kept as gaps.
struct BarNotes {
    std::string font;
    std::string title;
    std::vector<std::string> lines;
    bool operator==(const BarNotes&) const = default;
};

/// Fills the bars around the frame with a calm continuation of the game's look: its nebula tiles
/// and a star field drifting slowly down, dimmed so the frame stands out, and in the left bar, when
/// it is wide enough, the notes. Lives in the Director's backdrop, which never draws inside the
/// frame. Every host with bars can use it.
class BarBackdrop {
  public:
    /// The nebula tile of the battle's first planets; its side in frame heights.
    static constexpr const char* kTile = "bg.png";
    static constexpr float kTileFrameHeights = 0.24f;
    /// Drift of the tiles and of the stars, output pixels per second (the stars are nearer).
    static constexpr float kTileDrift = 6.0f;
    static constexpr float kStarDrift = 14.0f;
    /// Opacity of the black laid over the art.
    static constexpr uint8_t kDim = 165;
    /// A bar narrower than this (output pixels) shows only the art.
    static constexpr float kNotesMinWidth = 260.0f;

    BarBackdrop() = default;
    ~BarBackdrop();
    BarBackdrop(const BarBackdrop&) = delete;
    BarBackdrop& operator=(const BarBackdrop&) = delete;

    /// Off: the bars stay black (nothing is added to the backdrop).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Lays the art out for an output of this size around the frame's viewport (pixels, top-left
    /// origin, as FrameFit gives it). Nothing is drawn when there are no bars.
    void layout(const Size& output, const Rect& viewport);
    void setNotes(const BarNotes& notes);
    /// Moves the art on by `seconds` of real time.
    void update(float seconds);
    /// True while art is in the backdrop.
    bool isShown() const { return root_ && root_->getParent(); }
    /// The texts now shown on the bars, title first (empty when the bar has no room for them).
    std::vector<std::string> getShownTexts() const;

  private:
    void build();
    void buildNotes(const Rect& bar);
    void placeDrifting();
    void clear();

    bool enabled_ = true;
    Size output_;
    Rect viewport_;
    BarNotes notes_;
    float drift_ = 0.0f;
    float tileSide_ = 1.0f;
    Ptr<Node> root_;
    Ptr<Node> tiles_;
    Ptr<Node> stars_;
    struct Star {
        Node* node;
        Vec2 at; ///< position at no drift
    };
    std::vector<Star> starList_;
    std::vector<std::string> shownTexts_;
};

} // namespace engine
