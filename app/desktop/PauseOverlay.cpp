/*
 * Builds each page as nodes under one root and routes touches, focus moves and presses to the
 * handlers stored with its buttons. show, showQuitQuestion and showCount all start with build,
 * which clears the former page; the first two then add buttons, set the focus and place the ring,
 * in that order. Quit and No switch pages in here, while Resume and Yes call onResume and onQuit,
 * which do nothing until the owner sets them. hide drops root and listener together, and the next
 * page creates both anew.
 */
#include "app/desktop/PauseOverlay.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "platform/OverlayText.h"

#include <string>

using namespace engine;

namespace {

/// Black at this opacity leaves the brightest text underneath a twentieth of its light: the game
/// can just be made out, but none of its words read through the pause screen's.
constexpr Color4B kDim{0, 0, 0, 244};
/// The menu's title cyan and its green button text.
constexpr Color3B kHeadlineColour{0, 255, 255};
constexpr Color3B kButtonText{27, 227, 139};
constexpr const char* kButtonArt = "btn_green.png";
/// Sizes relative to the visible width.
constexpr float kHeadlineSize = 0.08f;
constexpr float kCountSize = 0.3f;
constexpr float kButtonTextSize = 0.05f;
constexpr float kButtonWidth = 0.5f;
/// Heights relative to the visible height: the headline, the first button, the gap between buttons.
constexpr float kHeadlineY = 0.62f;
constexpr float kFirstButtonY = 0.48f;
constexpr float kButtonStep = 0.12f;

Size visible() {
    return Director::getInstance().getVisibleSize();
}

// Without a usable font the result is an empty node, so callers can place and add it without a
// check; getHeadline and getButtonText then return "".
Ptr<Node> makeLabel(const std::string& text, float size, const Color3B& colour) {
    Ptr<Label> label = Label::createWithTTF(text, OverlayText::font(), size);
    if (!label) return Node::create();
    label->setColor(colour);
    return label;
}

// The null test matters on the count page and after hide, when the button slots are empty.
bool contains(const Node* node, const Vec2& point) {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}

/// The green button art scaled to the button width, or a plain box of its proportions without it.
Ptr<Node> makeButtonArt(float width) {
    if (Ptr<Sprite> art = Sprite::create(kButtonArt)) {
        art->setScale(width / art->getContentSize().width);
        return art;
    }
    Ptr<ColorRect> box = ColorRect::create({10, 60, 45, 255}, width, width / 4);
    box->setAnchorPoint({0.5f, 0.5f});
    return box;
}

} // namespace

PauseOverlay::~PauseOverlay() {
    hide();
}

void PauseOverlay::show() {
    build(Page::Paused, OverlayText::get(OVERLAY_PAUSED));
    addButton(0, OverlayText::get(OVERLAY_RESUME), [this] {
        if (onResume) onResume();
    });
    addButton(1, OverlayText::get(OVERLAY_QUIT), [this] { showQuitQuestion(); });
    focus_ = 0;
    placeRing();
}

void PauseOverlay::showQuitQuestion() {
    build(Page::QuitQuestion, OverlayText::get(OVERLAY_QUIT_QUESTION));
    addButton(0, OverlayText::get(OVERLAY_YES), [this] {
        if (onQuit) onQuit();
    });
    addButton(1, OverlayText::get(OVERLAY_NO), [this] { show(); });
    // A key pressed by habit answers No.
    focus_ = 1;
    placeRing();
}

void PauseOverlay::showCount(int count) {
    build(Page::Count, std::to_string(count));
}

void PauseOverlay::build(Page page, const std::string& headline) {
    // Root and listener live and die together, so turning from page to page keeps one listener
    // instead of registering another each time.
    if (!root_) {
        root_ = Node::create();
        Director::getInstance().getOverlay().addChild(root_);
        listen();
    }
    root_->removeAllChildren();
    ring_.hide();
    // The old buttons and the touch begun on them are forgotten, so a finger still down when the
    // page changes can't press a button of the new page as it lifts.
    buttons_ = {};
    pressed_ = -1;
    page_ = page;
    Size size = visible();
    root_->addChild(ColorRect::create(kDim, size.width, size.height), -1);
    bool counting = page == Page::Count;
    headline_ = makeLabel(headline, (counting ? kCountSize : kHeadlineSize) * size.width,
                          counting ? Color3B::WHITE : kHeadlineColour);
    headline_->setPosition(0.5f * size.width, (counting ? 0.55f : kHeadlineY) * size.height);
    root_->addChild(headline_, 1);
}

void PauseOverlay::addButton(size_t index, const std::string& text, std::function<void()> press) {
    Size size = visible();
    Ptr<Node> button = makeButtonArt(kButtonWidth * size.width);
    // Button 0 sits at 0.48 of the height and button 1 at 0.36, so a higher index is lower on the
    // screen, as moveFocus assumes.
    button->setPosition(0.5f * size.width, (kFirstButtonY - kButtonStep * float(index)) * size.height);
    Ptr<Node> label = makeLabel(text, kButtonTextSize * size.width, kButtonText);
    // The label sits in the art's own units, so it is scaled back up to the overlay's.
    float scale = button->getScaleX() > 0.0f ? 1.0f / button->getScaleX() : 1.0f;
    // For example, art 240 units wide shown 360 wide has scale 1.5; the label gets 1/1.5, so its
    // text keeps the size asked for, and its centre is at 120 in the art's units.
    label->setScale(scale);
    label->setPosition(0.5f * button->getContentSize().width, 0.5f * button->getContentSize().height);
    button->addChild(label);
    root_->addChild(button, 1);
    buttons_[index] = {button, std::move(press)};
}

void PauseOverlay::listen() {
    listener_ = EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](const TouchList& touches) { touchesBegan(touches); };
    listener_->onTouchesEnded = [this](const TouchList& touches) { touchesEnded(touches); };
    // Moves need no action, because touchesEnded checks where the finger lifts.
    listener_->onTouchesMoved = [](const TouchList&) {};
    listener_->onTouchesCancelled = [this](const TouchList&) { pressed_ = -1; };
    listener_->setSwallowEvents(true);
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener_,
                                                                                   kListenerPriority);
}

// Needs the button in focus to be in place already, since the ring is fitted to its box. Both are
// children of the root, so the box needs no conversion.
void PauseOverlay::placeRing() {
    Node* button = buttons_[focus_].node.get();
    if (button) ring_.showAround(button->getBoundingBox(), root_.get());
}

// May be called when nothing is shown, as the destructor does; every step then has no effect.
void PauseOverlay::hide() {
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    listener_ = nullptr;
    ring_.hide();
    if (root_) root_->removeFromParent();
    root_ = headline_ = nullptr;
    buttons_ = {};
    pressed_ = -1;
    page_ = Page::Hidden;
}

std::string PauseOverlay::getHeadline() const {
    auto* label = dynamic_cast<Label*>(headline_.get());
    return label ? label->getString() : "";
}

std::string PauseOverlay::getButtonText(size_t index) const {
    if (index >= buttons_.size() || !buttons_[index].node) return "";
    for (const Ptr<Node>& child : buttons_[index].node->getChildren())
        if (auto* label = dynamic_cast<Label*>(child.get())) return label->getString();
    return "";
}

Vec2 PauseOverlay::getButtonCentre(size_t index) const {
    if (index >= buttons_.size() || !buttons_[index].node) return {};
    Rect box = buttons_[index].node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

void PauseOverlay::moveFocus(int step) {
    // The count page has no buttons, so there is no focus to move.
    if (!buttons_[0].node) return;
    if (step < 0) focus_ = 0;
    if (step > 0) focus_ = 1;
    placeRing();
}

void PauseOverlay::pressFocused() {
    press(focus_);
}

void PauseOverlay::back() {
    // The order of these tests matters: No returns to the "Paused" page, so with the question
    // tested first, one back press would go on to resume the game.
    if (page_ == Page::Paused) press(0);
    if (page_ == Page::QuitQuestion) press(1);
}

// The handlers rebuild or hide the overlay, so the call is taken out of the button first.
void PauseOverlay::press(size_t index) {
    if (index >= buttons_.size() || !buttons_[index].press) return;
    std::function<void()> call = buttons_[index].press;
    call();
}

void PauseOverlay::touchesBegan(const TouchList& touches) {
    if (touches.empty()) return;
    Vec2 at = touches.back()->getLocation();
    // A touch that begins off the buttons leaves -1, so sliding onto one before lifting doesn't
    // press it.
    pressed_ = -1;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (contains(buttons_[i].node.get(), at)) pressed_ = int(i);
}

void PauseOverlay::touchesEnded(const TouchList& touches) {
    if (touches.empty() || pressed_ < 0) return;
    size_t pressed = size_t(pressed_);
    // Cleared before the press, so a finger lifted off the button also ends the tap.
    pressed_ = -1;
    if (!contains(buttons_[pressed].node.get(), touches.back()->getLocation())) return;
    press(pressed);
}
