/*
 * Builds a small panel of coloured rectangles and labels in the Director's overlay and takes it
 * away after a time. Showing always discards the old panel and builds a new one, with one addRow
 * call for each volume, and restarts the countdown that update runs down. The panel exists exactly
 * while root_ is set.
 */
#include "engine/host/VolumeBar.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr Color4B kBack{0, 0, 0, 215};
constexpr Color4B kTrack{70, 70, 80, 255};
constexpr Color4B kEffects{255, 170, 40, 255};
constexpr Color4B kMusic{70, 160, 255, 255};
/// Sizes relative to the visible width: the bars, the row height, the margins, the number's room.
constexpr float kBarWidth = 0.44f;
constexpr float kRowHeight = 0.06f;
constexpr float kBarHeight = 0.025f;
constexpr float kGap = 0.02f;
constexpr float kNumberWidth = 0.15f;
constexpr int kIconSide = 8;

// The icons as pixel art, eight by eight: a speaker sounding, and two beamed notes.
constexpr const char* kSpeaker[kIconSide] = {"...#..#.", "..##...#", "####.#.#", "####.#.#",
                                             "####.#.#", "####.#.#", "..##...#", "...#..#."};
constexpr const char* kNotes[kIconSide] = {"..######", "..######", "..#....#", "..#....#",
                                           "..#....#", "###..###", "###..###", "###..###"};

/// The icon's pixels in `colour`, `pixel` units each, its bottom left at the node's origin.
Ptr<Node> makeIcon(const char* const* rows, float pixel, const Color4B& colour) {
    Ptr<Node> icon = Node::create();
    for (int row = 0; row < kIconSide; ++row)
        for (int column = 0; column < kIconSide; ++column) {
            if (rows[row][column] != '#') continue;
            Ptr<ColorRect> dot = ColorRect::create(colour, pixel, pixel);
            // The art lists its top row first while y grows upwards, so rows are flipped: with a
            // pixel of 4, row 0 sits at y 28 and row 7 at y 0.
            dot->setPosition(float(column) * pixel, float(kIconSide - 1 - row) * pixel);
            icon->addChild(dot);
        }
    return icon;
}

} // namespace

VolumeBar::~VolumeBar() {
    hide();
}

void VolumeBar::show(int effectsPercent, int musicPercent) {
    // Removes the old panel and also empties texts_, to which addRow only appends.
    hide();
    effectsFill_ = std::clamp(effectsPercent, 0, 100) / 100.0f;
    musicFill_ = std::clamp(musicPercent, 0, 100) / 100.0f;
    Size visible = Director::getInstance().getVisibleSize();
    float w = visible.width;
    // The parts add up to 0.71 of the visible width, and the height to 0.18 of it: 383.4 by 97.2
    // units when the width is 540.
    float width = (kGap + kRowHeight + kGap + kBarWidth + kGap + kNumberWidth) * w;
    root_ = ColorRect::create(kBack, width, (2 * kRowHeight + 3 * kGap) * w);
    root_->setPosition(0.5f * (w - width), 0.8f * visible.height);
    addRow((2 * kGap + kRowHeight) * w, effectsFill_, kEffects, kSpeaker);
    addRow(kGap * w, musicFill_, kMusic, kNotes);
    Director::getInstance().getOverlay().addChild(root_, 200);
    left_ = SHOW_SECONDS;
}

void VolumeBar::addRow(float y, float fill, const Color4B& colour, const char* const* icon) {
    float w = Director::getInstance().getVisibleSize().width;
    // Whole units keep the icon's dots equal and aligned. At a width of 540 the row is 32.4 high,
    // so a dot is 4 and the icon 32, and the line below centres it with 0.2 to spare on either
    // side.
    float pixel = std::floor(kRowHeight * w / kIconSide);
    Ptr<Node> picture = makeIcon(icon, pixel, colour);
    picture->setPosition(kGap * w, y + 0.5f * (kRowHeight * w - kIconSide * pixel));
    root_->addChild(picture);
    float barX = (2 * kGap + kRowHeight) * w, barY = y + 0.5f * (kRowHeight - kBarHeight) * w;
    Ptr<ColorRect> track = ColorRect::create(kTrack, kBarWidth * w, kBarHeight * w);
    track->setPosition(barX, barY);
    if (fill > 0.0f) track->addChild(ColorRect::create(colour, fill * kBarWidth * w, kBarHeight * w));
    root_->addChild(track);
    // Dividing by 100 and multiplying back in float can land just under a whole number, so the
    // result is rounded, not cut.
    std::string percent = std::to_string(int(std::lround(fill * 100.0f))) + "%";
    // Recorded before the font is looked at, so getTexts has the percentages even when no label is
    // drawn.
    texts_.push_back(percent);
    if (font_.empty()) return;
    if (Ptr<Label> number = Label::createWithTTF(percent, font_, 0.8f * kRowHeight * w)) {
        number->setColor({colour.r, colour.g, colour.b});
        // Anchored at its right edge, so "5%" and "100%" end at the same distance from the panel's
        // side.
        number->setAnchorPoint({1.0f, 0.5f});
        number->setPosition(root_->getContentSize().width - kGap * w, y + 0.5f * kRowHeight * w);
        root_->addChild(number);
    }
}

void VolumeBar::update(float seconds) {
    if (!root_) return;
    left_ -= seconds;
    if (left_ <= 0.0f) hide();
}

// Does no harm when nothing is shown. The fills keep their last values; only the panel and its
// texts go.
void VolumeBar::hide() {
    if (root_) root_->removeFromParent();
    root_ = nullptr;
    texts_.clear();
}

} // namespace engine
