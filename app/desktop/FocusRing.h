#pragma once
// The ring that shows which control the keyboard or pad would tap.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

/// A cyan frame (the menu titles' colour) with a dark outline, so it reads over bright art and over
/// the star field alike, drawn in the Director's overlay a few units outside a control's box.
class FocusRing {
  public:
    /// Units between the control's box and the ring, and the width of each of its two strokes.
    static constexpr float kGap = 6.0f;
    static constexpr float kStroke = 4.0f;
    /// z in the Director's overlay: over the game, under the pause screen.
    static constexpr int kOverlayZ = 90;

    FocusRing() = default;
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    /// Shows the ring around `box` (scene units) under `parent` (the overlay when null).
    void showAround(const engine::Rect& box, engine::Node* parent = nullptr);
    void hide();
    bool isShown() const { return node_ && node_->getParent(); }
    /// The box the ring was last put around.
    const engine::Rect& getBox() const { return box_; }

  private:
    void build(const engine::Rect& box);

    engine::Ptr<engine::Node> node_;
    engine::Rect box_;
};
