/*
 * Builds the pause screen as a node tree under root_ and listens for touches for as long as that
 * tree exists. show() creates the tree and the listener, showCount() turns the same tree into the
 * countdown, and hide() takes everything down; a non-null root_ is what marks the overlay as
 * shown. A tap counts when it begins and ends on the same button, and then calls onResume or
 * onQuit. Positions and sizes are computed from the visible size when the nodes are built.
 */
#include "app/desktop/PauseOverlay.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "platform/OverlayText.h"

#include <string>

using namespace engine;

namespace {

constexpr Color4B kDim{0, 0, 0, 170};
constexpr Color4B kButton{20, 60, 70, 235};
constexpr Color3B kText{230, 255, 250};
/// Sizes relative to the visible width.
constexpr float kHeadlineSize = 0.1f;
constexpr float kCountSize = 0.3f;
constexpr float kButtonTextSize = 0.055f;
constexpr float kButtonWidth = 0.5f;
constexpr float kButtonHeight = 0.11f;

Size visible() {
    return Director::getInstance().getVisibleSize();
}

// Falls back to an empty node when the label cannot be created, so callers can position and add
// the result without a null check.
Ptr<Node> makeLabel(const std::string& text, float size) {
    Ptr<Label> label = Label::createWithTTF(text, OverlayText::font(), size);
    if (!label) return Node::create();
    label->setColor(kText);
    return label;
}

// A null or hidden node is never hit.
bool contains(const Node* node, const Vec2& point) {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}

} // namespace

PauseOverlay::~PauseOverlay() {
    // The listener's callbacks hold `this`, so it has to be removed before the object goes away.
    hide();
}

void PauseOverlay::show() {
    // Rebuilding from scratch brings the buttons back after a count and avoids a second listener.
    if (root_) hide();
    build();
    Director::getInstance().getOverlay().addChild(root_);
    listener_ = EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](const TouchList& touches) { touchesBegan(touches); };
    listener_->onTouchesEnded = [this](const TouchList& touches) { touchesEnded(touches); };
    listener_->onTouchesMoved = [](const TouchList&) {};
    // Forgetting the press keeps a cancelled touch from triggering a button later.
    listener_->onTouchesCancelled = [this](const TouchList&) { pressed_ = nullptr; };
    listener_->setSwallowEvents(true);
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener_,
                                                                                   kListenerPriority);
}

void PauseOverlay::build() {
    Size size = visible();
    root_ = Node::create();
    root_->addChild(ColorRect::create(kDim, size.width, size.height), -1);
    counting_ = false;
    headline_ = makeLabel(OverlayText::get(OVERLAY_PAUSED), kHeadlineSize * size.width);
    headline_->setPosition(0.5f * size.width, 0.62f * size.height);
    root_->addChild(headline_, 1);
    resume_ = makeButton(OverlayText::get(OVERLAY_RESUME), 0.48f * size.height);
    // The centres lie 1.5 button heights apart: at a width of 1000 the buttons are 110 high and
    // 165 apart, which leaves a gap of 55.
    quit_ =
        makeButton(OverlayText::get(OVERLAY_QUIT), 0.48f * size.height - 1.5f * kButtonHeight * size.width);
}

// `y` is the button's centre, while the rectangle is placed by its lower left corner: at a width
// of 1000 it is 500 wide and starts at x = 250. The label is a child, so it is hidden along with
// the button.
Ptr<Node> PauseOverlay::makeButton(const std::string& text, float y) {
    Size size = visible();
    float width = kButtonWidth * size.width, height = kButtonHeight * size.width;
    Ptr<ColorRect> button = ColorRect::create(kButton, width, height);
    button->setPosition(0.5f * (size.width - width), y - 0.5f * height);
    Ptr<Node> label = makeLabel(text, kButtonTextSize * size.width);
    label->setPosition(0.5f * width, 0.5f * height);
    button->addChild(label);
    root_->addChild(button, 1);
    return button;
}

void PauseOverlay::showCount(int count) {
    if (!root_) show();
    counting_ = true;
    resume_->setVisible(false);
    quit_->setVisible(false);
    // The old headline must leave the tree before headline_ is overwritten, or it would stay on
    // screen under the number.
    root_->removeChild(headline_);
    headline_ = makeLabel(std::to_string(count), kCountSize * visible().width);
    headline_->setPosition(0.5f * visible().width, 0.55f * visible().height);
    root_->addChild(headline_, 1);
}

// May be called when nothing is shown. pressed_ is a plain pointer into the tree released here, so
// it is cleared too.
void PauseOverlay::hide() {
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    listener_ = nullptr;
    if (root_) root_->removeFromParent();
    root_ = resume_ = quit_ = headline_ = nullptr;
    pressed_ = nullptr;
    counting_ = false;
}

std::string PauseOverlay::getHeadline() const {
    // Gives "" both when nothing is shown and when makeLabel() fell back to an empty node.
    auto* label = dynamic_cast<Label*>(headline_.get());
    return label ? label->getString() : "";
}

Vec2 PauseOverlay::getResumeCentre() const {
    if (!resume_) return {};
    Rect box = resume_->getBoundingBox();
    return {box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
}

Vec2 PauseOverlay::getQuitCentre() const {
    if (!quit_) return {};
    Rect box = quit_->getBoundingBox();
    return {box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
}

void PauseOverlay::touchesBegan(const TouchList& touches) {
    if (counting_ || touches.empty()) return;
    Vec2 at = touches.back()->getLocation();
    // A touch that begins outside both buttons clears an earlier press.
    pressed_ = contains(resume_, at) ? resume_.get() : contains(quit_, at) ? quit_.get() : nullptr;
}

void PauseOverlay::touchesEnded(const TouchList& touches) {
    if (counting_ || touches.empty() || !pressed_) return;
    Node* pressed = pressed_;
    // Cleared before the checks, so the press is used up even when the finger has slid off the
    // button.
    pressed_ = nullptr;
    if (!contains(pressed, touches.back()->getLocation())) return;
    // The handlers may hide (and rebuild) the overlay.
    if (pressed == resume_.get()) {
        if (onResume) onResume();
    } else if (pressed == quit_.get()) {
        if (onQuit) onQuit();
    }
}
