#include "app/debug/DebugOverlay.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "platform/OverlayText.h"

#include <cstdio>

using namespace engine;

namespace {

/// Sizes relative to the visible width; the panel sits at the left, under the HUD's top bar.
constexpr float kMargin = 0.015f;
constexpr float kGraphWidth = 0.42f;
constexpr float kGraphHeight = 0.12f;
constexpr float kTextSize = 0.024f;
constexpr float kPanelTop = 0.82f; ///< of the visible height
constexpr float kPadding = 0.008f;
constexpr Color4B kTextBackdrop{0, 0, 0, 150};
constexpr Color3B kTextColour{230, 255, 230};

std::string timesLine(const FrameTimes& t) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %.2f ms  sim %.2f  draw %.2f  present %.2f",
                  t.simulationMs + t.drawMs + t.presentMs, t.simulationMs, t.drawMs, t.presentMs);
    return line;
}

} // namespace

DebugOverlay::~DebugOverlay() {
    remove();
}

void DebugOverlay::cycle() {
    switch (level_) {
    case Level::Off:
        setLevel(Level::Figures);
        break;
    case Level::Figures:
        setLevel(Level::Shapes);
        break;
    case Level::Shapes:
        setLevel(Level::Off);
        break;
    }
}

void DebugOverlay::setLevel(Level level) {
    level_ = level;
    remove();
    if (level_ != Level::Off) build();
}

void DebugOverlay::build() {
    Size visible = Director::getInstance().getVisibleSize();
    laidOutFor_ = visible;
    float w = visible.width;
    root_ = Node::create();
    root_->setLocalZOrder(kOverlayZOrder);
    // The shapes go under the panel, so the figures stay legible over a crowded field.
    if (level_ == Level::Shapes) {
        shapes_ = PhysicsShapesNode::create();
        root_->addChild(shapes_);
    }
    float left = w * kMargin;
    float graphTop = visible.height * kPanelTop;
    graph_ = FrameTimeGraph::create(w * kGraphWidth, w * kGraphHeight);
    graph_->setPosition({left, graphTop - w * kGraphHeight});
    root_->addChild(graph_);
    textBackdrop_ = ColorRect::create(kTextBackdrop, 0.0f, 0.0f);
    root_->addChild(textBackdrop_);
    text_ = Label::createWithTTF(getText(), OverlayText::font(), w * kTextSize);
    if (text_) {
        text_->setAnchorPoint({0.0f, 1.0f});
        text_->setPosition({left, graphTop - w * (kGraphHeight + kMargin)});
        text_->setColor(kTextColour);
        root_->addChild(text_);
    }
    fitBackdrop();
    Director::getInstance().getOverlay().addChild(root_);
}

void DebugOverlay::remove() {
    if (root_) root_->removeFromParent();
    root_ = nullptr;
    graph_ = nullptr;
    text_ = nullptr;
    textBackdrop_ = nullptr;
    shapes_ = nullptr;
}

// The text gets a dark box of its own size, so it reads over any background.
void DebugOverlay::fitBackdrop() {
    if (!text_ || !textBackdrop_) return;
    float pad = laidOutFor_.width * kPadding;
    Rect box = text_->getBoundingBox();
    textBackdrop_->setPosition({box.origin.x - pad, box.origin.y - pad});
    textBackdrop_->setContentSize({box.size.width + 2 * pad, box.size.height + 2 * pad});
}

void DebugOverlay::afterFrame(const FrameTimes& times) {
    if (level_ == Level::Off) return;
    // The menu and the battle lay the screen out at different widths: follow a change.
    if (Director::getInstance().getVisibleSize() != laidOutFor_) setLevel(level_);
    graph_->push(times);
    figures_ = DebugFigures::read();
    if (text_) text_->setString(getText());
    fitBackdrop();
}

std::string DebugOverlay::getText() const {
    FrameTimes latest = graph_ ? graph_->latest() : FrameTimes{};
    return timesLine(latest) + "\n" + figures_.describe();
}
