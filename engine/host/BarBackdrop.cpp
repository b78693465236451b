/*
 * Fills the screen around the game's viewport with drifting tiles and stars, a dimming layer and
 * optional text in the left bar. Changes to the output, viewport, notes or enabled flag all go
 * through build, which discards the old node tree and makes a new one under the Director's
 * backdrop node. Between rebuilds, update only advances drift_ and repositions the existing nodes.
 */
#include "engine/host/BarBackdrop.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

/// One star per this many square output pixels of bar.
constexpr float kPixelsPerStar = 9000.0f;
/// A 4K screen gets no more stars than this: each is a quad drawn every frame.
constexpr int kMaxStars = 400;
constexpr Color3B kTitleColour{0, 255, 255};
constexpr Color3B kNoteColour{190, 220, 230};

/// A small fixed generator: the same sky on every run.
uint32_t nextRandom(uint32_t& state) {
    // The state must start nonzero, since shifts and xors would keep zero at zero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float unit(uint32_t& state) {
    return float(nextRandom(state) & 0xffff) / 65535.0f;
}

float wrapped(float value, float period) {
    // fmod keeps the sign of value, so negatives are lifted by one period: -30 with period 1080
    // gives 1050.
    float r = std::fmod(value, period);
    return r < 0.0f ? r + period : r;
}

} // namespace

BarBackdrop::~BarBackdrop() {
    clear();
}

void BarBackdrop::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Also right for switching off: build clears first, then stops when disabled.
    build();
}

void BarBackdrop::layout(const Size& output, const Rect& viewport) {
    bool same = output.width == output_.width && output.height == output_.height &&
                viewport.origin.x == viewport_.origin.x && viewport.origin.y == viewport_.origin.y &&
                viewport.size.width == viewport_.size.width && viewport.size.height == viewport_.size.height;
    output_ = output;
    viewport_ = viewport;
    // A missing root is built even for unchanged sizes, so layout restores the backdrop after
    // clear.
    if (!same || !root_) build();
}

void BarBackdrop::setNotes(const BarNotes& notes) {
    if (notes == notes_) return;
    notes_ = notes;
    build();
}

void BarBackdrop::clear() {
    if (root_) root_->removeFromParent();
    root_ = tiles_ = stars_ = nullptr;
    // The entries point at star nodes of the removed tree, so they must go with it.
    starList_.clear();
    shownTexts_.clear();
}

// Backdrop units are output pixels with the origin at the bottom left; the viewport comes with its
// origin at the top left.
void BarBackdrop::build() {
    clear();
    // The half pixel keeps rounding in the viewport size from counting as a bar.
    bool bars = viewport_.size.width < output_.width - 0.5f || viewport_.size.height < output_.height - 0.5f;
    if (!enabled_ || !bars || viewport_.size.height <= 0.0f) return;
    root_ = Node::create();
    tiles_ = Node::create();
    root_->addChild(tiles_);
    tileSide_ = std::max(32.0f, std::round(kTileFrameHeights * viewport_.size.height));
    // Tiles shift down by up to one side, so rows continue past the top edge to keep it covered.
    for (float y = -tileSide_; y < output_.height + tileSide_; y += tileSide_) {
        for (float x = 0.0f; x < output_.width; x += tileSide_) {
            Ptr<Sprite> tile = Sprite::create(kTile);
            if (!tile) break;
            if (tile->getTexture()) tile->getTexture()->setFilter(TextureFilter::Nearest);
            tile->setAnchorPoint({0.0f, 0.0f});
            tile->setScale(tileSide_ / tile->getContentSize().width,
                           tileSide_ / tile->getContentSize().height);
            tile->setPosition(x, y);
            tiles_->addChild(tile);
        }
    }
    stars_ = Node::create();
    root_->addChild(stars_);
    uint32_t seed = 0x5eed1234u;
    // Counted over the whole output: 1920 by 1080 gives 230, while 3840 by 2160 would give 921 and
    // is capped at 400.
    int count = std::min(kMaxStars, int(output_.width * output_.height / kPixelsPerStar));
    for (int i = 0; i < count; ++i) {
        float side = unit(seed) < 0.8f ? 2.0f : 3.0f;
        auto bright = uint8_t(120 + 135 * unit(seed));
        Ptr<ColorRect> star = ColorRect::create({bright, bright, 255, 255}, side, side);
        Vec2 at(unit(seed) * output_.width, unit(seed) * output_.height);
        stars_->addChild(star);
        starList_.push_back({star.get(), at});
    }
    // Added after tiles and stars but before the notes, so it darkens the former and leaves the
    // text at full colour.
    root_->addChild(ColorRect::create({0, 0, 0, kDim}, output_.width, output_.height));
    buildNotes({0.0f, 0.0f, viewport_.origin.x, output_.height});
    // Stars have no position until this call. clear leaves drift_ alone, so a rebuild continues
    // the motion.
    placeDrifting();
    Director::getInstance().getBackdrop().addChild(root_);
}

// The title and the lines, centred in the left bar at the height of the frame's upper third.
void BarBackdrop::buildNotes(const Rect& bar) {
    if (notes_.title.empty() || notes_.font.empty() || bar.size.width < kNotesMinWidth) return;
    // A bar 240 wide beside a viewport 1080 high gives min(20, 36) = 20, hence a title of size 40.
    float unitSize = std::min(bar.size.width / 12.0f, viewport_.size.height / 30.0f);
    float y = 0.72f * output_.height;
    auto add = [&](const std::string& text, float size, const Color3B& colour) {
        if (!text.empty()) {
            Ptr<Label> label = Label::createWithTTF(text, notes_.font, size);
            if (label) {
                label->setColor(colour);
                label->setPosition(bar.getMidX(), y);
                root_->addChild(label);
                shownTexts_.push_back(text);
            }
        }
        // Runs for empty text too, so a blank line leaves a gap.
        y -= 1.6f * size;
    };
    add(notes_.title, 2.0f * unitSize, kTitleColour);
    y -= unitSize;
    for (const std::string& line : notes_.lines) add(line, unitSize, kNoteColour);
}

void BarBackdrop::update(float seconds) {
    // Drift stands still while nothing is shown.
    if (!root_) return;
    drift_ += seconds;
    placeDrifting();
}

void BarBackdrop::placeDrifting() {
    float tileShift = wrapped(drift_ * kTileDrift, tileSide_);
    tiles_->setPosition(0.0f, -tileShift);
    float starShift = drift_ * kStarDrift;
    for (const Star& star : starList_)
        star.node->setPosition(star.at.x, wrapped(star.at.y - starShift, output_.height));
}

std::vector<std::string> BarBackdrop::getShownTexts() const {
    return shownTexts_;
}

} // namespace engine
