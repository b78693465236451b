/*
 * Draws a hollow frame around a control from twelve plain rectangles, three nested frames of four
 * bars, gathered under one node. showAround rebuilds that node only when the box changes and
 * otherwise just attaches it where it is wanted. hide detaches the node but keeps it, so showing
 * the same box again costs no rebuild.
 */
#include "app/desktop/FocusRing.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

constexpr Color4B kRing{0, 255, 255, 255};
constexpr Color4B kOutline{0, 20, 40, 230};

/// A hollow rectangle of four bars of `stroke` width just inside `outer`.
void addFrame(Node& to, const Rect& outer, float stroke, const Color4B& color) {
    // The side bars stop short of the top and bottom bars, so the translucent outline isn't
    // blended twice at the corners: a 100 by 40 frame with stroke 4 gets side bars 32 high.
    const float w = outer.size.width, h = outer.size.height;
    const Rect bars[] = {{outer.origin.x, outer.origin.y, w, stroke},
                         {outer.origin.x, outer.getMaxY() - stroke, w, stroke},
                         {outer.origin.x, outer.origin.y + stroke, stroke, h - 2 * stroke},
                         {outer.getMaxX() - stroke, outer.origin.y + stroke, stroke, h - 2 * stroke}};
    for (const Rect& bar : bars) {
        Ptr<ColorRect> rect = ColorRect::create(color, bar.size.width, bar.size.height);
        rect->setPosition(bar.origin);
        to.addChild(rect);
    }
}

Rect grown(const Rect& box, float by) {
    return {box.origin.x - by, box.origin.y - by, box.size.width + 2 * by, box.size.height + 2 * by};
}

bool sameBox(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

} // namespace

FocusRing::~FocusRing() {
    hide();
}

void FocusRing::showAround(const Rect& box, Node* parent) {
    if (!node_ || !sameBox(box, box_)) build(box);
    Node& into = parent ? *parent : Director::getInstance().getOverlay();
    if (node_->getParent() == &into) return;
    node_->removeFromParent();
    into.addChild(node_, kOverlayZ);
}

void FocusRing::build(const Rect& box) {
    Node* parent = node_ ? node_->getParent() : nullptr;
    if (node_) node_->removeFromParent();
    box_ = box;
    node_ = Node::create();
    // Outline, ring, outline: the cyan stroke has a dark edge on both sides.
    addFrame(*node_, grown(box, kGap + 2 * kStroke), 1.5f * kStroke, kOutline);
    // Distances outside the box: the outer outline spans 14 to 8 units, this ring 10 to 6 and the
    // inner outline 6 to 4.
    addFrame(*node_, grown(box, kGap + kStroke), kStroke, kRing);
    addFrame(*node_, grown(box, kGap), 0.5f * kStroke, kOutline);
    if (parent) parent->addChild(node_, kOverlayZ);
}

void FocusRing::hide() {
    if (node_) node_->removeFromParent();
}
