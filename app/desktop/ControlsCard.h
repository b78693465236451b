#pragma once
// The small card that teaches the desktop controls at the first battle flown with keys or a pad.

#include "app/desktop/ControlsLegend.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

/// A panel in the Director's overlay, over the lower middle of the frame: "Controls" and one line
/// per control of the keyboard or the pad. It takes no touches; the game runs under it. It goes after
/// SHOW_SECONDS or at the first key or pad press. Once it has been shown, a marker file in the data
/// folder keeps it from showing again.
class ControlsCard {
  public:
    static constexpr float SHOW_SECONDS = 6.0f;
    /// The marker's name in the data folder.
    static constexpr const char* MARKER_FILE = "controls_card_shown";

    ControlsCard() = default;
    ~ControlsCard();
    ControlsCard(const ControlsCard&) = delete;
    ControlsCard& operator=(const ControlsCard&) = delete;

    /// True when the card has already been shown from the data folder `dir` (with its slash).
    static bool wasShown(const std::string& dir);
    /// Shows the rows and writes the marker into `dir` (a write that fails is logged; the card still
    /// shows, and may show again next time).
    void show(const std::vector<ControlsLegend::Row>& rows, const std::string& dir);
    void hide();
    /// Counts real seconds down and hides the card when they have run out.
    void update(float seconds);
    bool isShown() const { return root_ != nullptr; }
    /// The texts on the card, title first.
    std::vector<std::string> getTexts() const;

  private:
    engine::Ptr<engine::Node> root_;
    std::vector<std::string> texts_;
    float left_ = 0.0f;
};
