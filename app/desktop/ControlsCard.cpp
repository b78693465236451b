/*
 * Builds a panel of control and action rows in the Director's overlay and takes it down after a
 * set time. show writes a marker file that wasShown later looks for, then starts the countdown;
 * update runs it down and calls hide. root_ is the sign that a card is up, and texts_ mirrors the
 * labels on it.
 */
#include "app/desktop/ControlsCard.h"

#include "engine/base/Log.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "platform/OverlayText.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

constexpr Color4B kPanel{0, 10, 24, 255};
constexpr Color4B kEdge{0, 255, 255, 255};
constexpr Color3B kTitle{0, 255, 255};
constexpr Color3B kControl{255, 255, 0};
constexpr Color3B kAction{230, 240, 245};
/// Sizes relative to the visible width.
constexpr float kWidth = 0.8f;
constexpr float kTextSize = 0.042f;
constexpr float kRowStep = 0.065f;
constexpr float kEdgeSide = 0.006f;
/// The z of the card in the overlay: over the game and the focus ring, under the pause screen.
constexpr int kOverlayZ = 95;

Ptr<Label> makeLabel(const std::string& text, float size, const Color3B& colour) {
    Ptr<Label> label = Label::createWithTTF(text, OverlayText::font(), size);
    if (label) label->setColor(colour);
    return label;
}

} // namespace

// The overlay holds the card's nodes too, so they must be detached here or they would stay on
// screen.
ControlsCard::~ControlsCard() {
    hide();
}

bool ControlsCard::wasShown(const std::string& dir) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. The folder and
    // file name are joined as they stand, with no separator added.
    return std::filesystem::exists(dir + MARKER_FILE, error);
}

void ControlsCard::show(const std::vector<ControlsLegend::Row>& rows, const std::string& dir) {
    hide();
    // Opening the stream is enough to create the marker. A failure is only logged, and the card
    // still appears.
    if (!std::ofstream(dir + MARKER_FILE).good())
        Log::warn("[desktop] cannot write %s%s; the controls card may show again", dir.c_str(), MARKER_FILE);
    Size visible = Director::getInstance().getVisibleSize();
    const float w = visible.width, side = kEdgeSide * w;
    // In row steps: 0.9 above the title, 1.5 down to the first row, one between rows and 1 below
    // the last, which makes the row count plus 2.4. Five rows take 7.4 steps, or 0.481 of the
    // width.
    const float height = (kRowStep * (float(rows.size()) + 2.4f)) * w;
    Ptr<ColorRect> edge = ColorRect::create(kEdge, kWidth * w + 2 * side, height + 2 * side);
    // Moved left by the border's thickness, because the panel is inset by as much; the panel
    // itself then starts at a tenth of the width.
    edge->setPosition(0.5f * (1.0f - kWidth) * w - side, 0.12f * visible.height);
    Ptr<ColorRect> panel = ColorRect::create(kPanel, kWidth * w, height);
    panel->setPosition(side, side);
    edge->addChild(panel);
    float y = height - 0.9f * kRowStep * w;
    // The title stands a row and a half above the first row: it is the larger text.
    float step = 1.5f * kRowStep * w;
    if (Ptr<Label> title = makeLabel(OverlayText::get(OVERLAY_CONTROLS), 1.2f * kTextSize * w, kTitle)) {
        title->setPosition(0.5f * kWidth * w, y);
        panel->addChild(title);
        texts_.push_back(title->getString());
    }
    for (const ControlsLegend::Row& row : rows) {
        y -= step;
        step = kRowStep * w;
        // The control right-aligned left of the middle, what it does left-aligned right of it.
        Ptr<Label> control = makeLabel(row.control, kTextSize * w, kControl);
        Ptr<Label> action = makeLabel(row.action, kTextSize * w, kAction);
        // Skips the row if either label failed; y has already moved, so the other rows keep their
        // places.
        if (!control || !action) continue;
        control->setAnchorPoint({1.0f, 0.5f});
        control->setPosition(0.48f * kWidth * w, y);
        action->setAnchorPoint({0.0f, 0.5f});
        action->setPosition(0.54f * kWidth * w, y);
        panel->addChild(control);
        panel->addChild(action);
        texts_.push_back(row.control + " " + row.action);
    }
    root_ = edge;
    Director::getInstance().getOverlay().addChild(root_, kOverlayZ);
    left_ = SHOW_SECONDS;
}

// Does nothing harmful when no card is up, which show, update and the destructor all count on.
void ControlsCard::hide() {
    if (root_) root_->removeFromParent();
    root_ = nullptr;
    texts_.clear();
}

void ControlsCard::update(float seconds) {
    if (!root_) return;
    left_ -= seconds;
    if (left_ <= 0.0f) hide();
}

std::vector<std::string> ControlsCard::getTexts() const {
    return texts_;
}
