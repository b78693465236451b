/*
 * Inspects a page of the interface for texts that are cut off, overlap, collide with pictures or
 * stand out too little from what is behind them. The constructor walks the node tree once,
 * recording texts and pictures with their world boxes and a shared drawing order. layoutFaults()
 * then compares those boxes and samples the pictures' pixels, while contrastFaults() reads a
 * rendering made with the texts hidden. checkPage() runs the whole sequence; the layout pass has
 * to come first because it marks the dimmed texts that the contrast pass skips. The boxes are
 * snapshots, so the scene must not move in between.
 */
#include "support/ScreenAudit.h"

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

using engine::Rect;

namespace {

// A text or picture drawn fainter than this is fading and not judged.
constexpr uint8_t kShownOpacity = 40;
// A picture opaque over at least this share of a text box lies behind the text.
constexpr float kBehind = 0.97f;
// A picture opaque over less than this share of a text box stays clear of it.
constexpr float kClear = 0.003f;
// Share of a container's pixels under its text that must be its plain face colour: a mark of a
// few pixels under a word (an arrow it runs into) already counts.
constexpr float kPlain = 0.998f;
// Colour distance (sum of channel differences) still counted as the same face colour.
constexpr int kSameColour = 90;
// Text boxes are sampled every this many scene units (thin rims and brackets are a few units wide),
// with at most this many points along a side.
constexpr float kSampleStep = 2.0f;
constexpr int kMaxSamples = 400;

// The result is an upright box in world coordinates, so a rotated node yields a box larger than
// its visible shape.
Rect worldBox(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// Boxes that merely touch count as apart: spans 0 to 10 and 10 to 20 give an empty rectangle.
// Callers can therefore test the width alone to learn whether there is any overlap.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect(0, 0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. Values up to 10 take the
// straight part of the curve (10 / 255 is about 0.0392), and 11 and above take the power part.
float channel(float c) {
    c /= 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::string boxText(const Rect& r) {
    char out[96];
    std::snprintf(out, sizeof out, "(%.0f,%.0f %.0fx%.0f)", r.getMinX(), r.getMinY(), r.size.width,
                  r.size.height);
    return out;
}

std::string pictureName(engine::Sprite* sprite) {
    std::string name = "picture";
    if (engine::Texture* texture = sprite->getTexture(); texture && !texture->getPath().empty()) {
        std::string path = texture->getPath();
        // A path without a slash is kept whole, since npos + 1 wraps to 0. The frame's corner is
        // appended because many pictures can share one atlas file.
        name = path.substr(path.find_last_of('/') + 1);
        const Rect& r = sprite->getSpriteFrame()->getRect();
        char at[64];
        std::snprintf(at, sizeof at, "@%.0f,%.0f", r.getMinX(), r.getMinY());
        name += at;
    }
    if (sprite->getTag() != engine::Node::INVALID_TAG) name += " tag " + std::to_string(sprite->getTag());
    return name;
}

} // namespace

float ScreenAudit::luminance(float r, float g, float b) {
    return 0.2126f * channel(r) + 0.7152f * channel(g) + 0.0722f * channel(b);
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, the highest
// possible ratio, and equal luminances give 1.
float ScreenAudit::contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

ScreenAudit::ScreenAudit(engine::Node* root) {
    engine::Size visible = engine::Director::getInstance().getVisibleSize();
    screen_ = Rect(0, 0, visible.width, visible.height);
    collect(root);
}

void ScreenAudit::collect(engine::Node* node) {
    // A hidden node takes its whole subtree out of the audit, so every recorded label is itself
    // visible. checkPage() relies on this when it shows all the texts again.
    if (!node->isVisible()) return;
    // The same order the renderer draws in: children below z 0, the node, then the other children.
    const auto& children = node->getChildren();
    size_t i = 0;
    // The loop stops at the first child with z 0 or higher, so it depends on the children being
    // sorted by z order. The order number is taken between the two loops, which makes a larger
    // number mean drawn later, for texts and pictures alike.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i]);
    const int order = drawn_++;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        const std::string& s = label->getString();
        bool blank = std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; });
        if (!blank && label->getDisplayedOpacity() > kShownOpacity) {
            Text text;
            text.text = s;
            text.box = worldBox(label);
            const engine::Color4B& ink = label->getTextColor();
            const engine::Color3B tint = label->getDisplayedColor();
            // The drawn colour is the ink multiplied by the node's tint: ink 200 under tint 128
            // gives 200 * 128 / 255 = 100.
            text.colour = {uint8_t(ink.r * tint.r / 255), uint8_t(ink.g * tint.g / 255),
                           uint8_t(ink.b * tint.b / 255)};
            text.label = label;
            text.order = order;
            // The nearest sprite ancestor that is not a label becomes the container, however many
            // plain nodes lie between. If that sprite fails the picture test below, it is missing
            // from pictures_ and judge() makes no container check for the text.
            for (engine::Node* up = label->getParent(); up && !text.container; up = up->getParent())
                if (auto* sprite = dynamic_cast<engine::Sprite*>(up);
                    sprite && !dynamic_cast<engine::Label*>(up))
                    text.container = sprite;
            texts_.push_back(text);
        }
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        // Sprites that are faint, blended in another mode or driven by a physics body are left
        // out, so they can neither collide with a text nor serve as its backdrop.
        if (sprite->getTexture() && sprite->getDisplayedOpacity() > kShownOpacity &&
            sprite->getBlendMode() == engine::BlendMode::Normal && sprite->getPhysicsBody() == nullptr)
            pictures_.push_back({sprite, worldBox(sprite), order});
    }
    for (; i < children.size(); ++i) collect(children[i]);
}

// Returns the share of the box's sample points that land on an opaque part of the picture, from 0
// to 1. When plain is given, it receives the share of those opaque samples close to the face
// colour, and stays 1 when no pixel could be read.
float ScreenAudit::coverage(const Picture& picture, const Rect& box, float* plain) const {
    const Rect overlap = intersection(picture.box, box);
    if (plain) *plain = 1.0f;
    if (overlap.size.width <= 0) return 0.0f;
    const engine::SpriteFrame* frame = picture.sprite->getSpriteFrame();
    const engine::Texture* texture = frame->getTexture();
    const engine::Size original = frame->getOriginalSize();
    const Rect& r = frame->getRect();
    // Node coordinates match texture pixels one to one only when the frame is neither rotated nor
    // trimmed. Other frames count every point inside their original size as covered and contribute
    // no colours.
    const bool mapped = !frame->isRotated() && std::fabs(r.size.width - original.width) < 0.5f &&
                        std::fabs(r.size.height - original.height) < 0.5f;
    // Each sample is carried back into the sprite's own space, so scaled or turned sprites are
    // judged by their real shape and not by their world box.
    const engine::AffineTransform toNode = picture.sprite->getNodeToWorldTransform().inverse();
    const std::vector<uint8_t>& pixels = texture->getPixels();
    int covered = 0;
    std::vector<std::tuple<int, int, int>> colours;
    // A box of 100 by 30 units gets 50 by 15 samples, 750 in all. With kClear at 0.003, two
    // covered samples (0.0027) still pass as clear and three (0.004) do not. Sides longer than 800
    // units keep 400 samples and are spaced wider.
    const int samplesX = std::clamp(int(box.size.width / kSampleStep), 1, kMaxSamples);
    const int samplesY = std::clamp(int(box.size.height / kSampleStep), 1, kMaxSamples);
    for (int j = 0; j < samplesY; ++j)
        for (int i = 0; i < samplesX; ++i) {
            engine::Vec2 p(box.getMinX() + (i + 0.5f) * box.size.width / samplesX,
                           box.getMinY() + (j + 0.5f) * box.size.height / samplesY);
            engine::Vec2 n = toNode.apply(p);
            if (n.x < 0 || n.y < 0 || n.x >= original.width || n.y >= original.height) continue;
            if (!mapped) { // a packed frame: judged by its box
                ++covered;
                continue;
            }
            int tx = std::clamp(int(r.getMinX() + n.x), 0, texture->getPixelsWide() - 1);
            // Node y grows upwards while texture rows run downwards, hence the flip: in a frame
            // 100 high that starts at row 0, n.y = 10 reads row 90.
            int ty = std::clamp(int(r.getMinY() + original.height - n.y), 0, texture->getPixelsHigh() - 1);
            const uint8_t* px = &pixels[(size_t(ty) * size_t(texture->getPixelsWide()) + size_t(tx)) * 4];
            if (px[3] < 128) continue;
            ++covered;
            colours.emplace_back(px[0], px[1], px[2]);
        }
    if (plain && !colours.empty()) {
        // The face colour: the most common one, in buckets of 16 per channel.
        std::map<int, int> buckets;
        for (auto [cr, cg, cb] : colours) ++buckets[(cr >> 4) << 8 | (cg >> 4) << 4 | (cb >> 4)];
        int face = std::max_element(buckets.begin(), buckets.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                   })->first;
        // Rebuilds a colour from the bucket key, using the middle of each bucket. The pixel 200,
        // 100, 50 falls in bucket 12, 6, 3, whose middle is 200, 104, 56; its distance of 10 is
        // well within kSameColour.
        int fr = ((face >> 8) & 15) * 16 + 8, fg = ((face >> 4) & 15) * 16 + 8, fb = (face & 15) * 16 + 8;
        int same = 0;
        for (auto [cr, cg, cb] : colours)
            if (std::abs(cr - fr) + std::abs(cg - fg) + std::abs(cb - fb) <= kSameColour) ++same;
        *plain = float(same) / float(colours.size());
    }
    return float(covered) / float(samplesX * samplesY);
}

std::string ScreenAudit::describe(const Text& text) const {
    std::string s = text.text;
    std::replace(s.begin(), s.end(), '\n', ' ');
    return "\"" + s + "\" " + boxText(text.box);
}

// Checks one text against every picture. Its container must lie under the whole text and be plain
// there; any other picture must either cover the text box almost entirely or stay clear of it, as
// a partial overlap is a fault.
void ScreenAudit::judge(Text& t, std::vector<std::string>& faults) const {
    int backdrop = -1; // drawing order of the last picture behind the text that covers it whole
    // Say pictures 1 and 3 both lie fully behind text 5: the backdrop becomes 3, and any picture
    // drawn before 3 is ignored, even one that only partly overlaps the text.
    for (const Picture& picture : pictures_)
        if (picture.order < t.order && picture.sprite != t.container && coverage(picture, t.box) >= kBehind)
            backdrop = std::max(backdrop, picture.order);
    for (const Picture& picture : pictures_) {
        if (picture.sprite == t.container) {
            float plain = 1.0f;
            if (coverage(picture, t.box, &plain) < kBehind)
                faults.push_back(describe(t) + " spills out of its " + pictureName(picture.sprite) + " " +
                                 boxText(picture.box));
            else if (plain < kPlain)
                faults.push_back(describe(t) + " sits on the rim or a mark of its " +
                                 pictureName(picture.sprite));
            continue;
        }
        if (picture.order < backdrop) continue; // hidden behind the backdrop
        const float covered = coverage(picture, t.box);
        if (covered <= kClear) continue;
        if (covered >= kBehind) {
            // A picture over the whole text, such as a shade, is no layout fault, but the contrast
            // pass leaves the text out.
            if (picture.order > t.order) t.dimmed = true;
            continue;
        }
        faults.push_back(describe(t) + (picture.order > t.order ? " is half covered by " : " is half over ") +
                         pictureName(picture.sprite) + " " + boxText(picture.box));
    }
}

std::vector<std::string> ScreenAudit::layoutFaults() const {
    std::vector<std::string> faults;
    for (size_t a = 0; a < texts_.size(); ++a) {
        Text& t = texts_[a];
        // Half a unit is allowed for rounding. A text wholly outside the screen has an empty
        // intersection and is reported too.
        if (intersection(t.box, screen_).size.width < t.box.size.width - 0.5f ||
            intersection(t.box, screen_).size.height < t.box.size.height - 0.5f)
            faults.push_back(describe(t) + " runs off the screen");
        // Starting at a + 1 reports each overlapping pair once and never compares a text with
        // itself.
        for (size_t b = a + 1; b < texts_.size(); ++b)
            if (intersection(t.box, texts_[b].box).size.width > 0)
                faults.push_back(describe(t) + " overlaps " + describe(texts_[b]));
        judge(t, faults);
    }
    return faults;
}

void ScreenAudit::setTextsVisible(bool visible) const {
    for (const Text& t : texts_) t.label->setVisible(visible);
}

// The background must hold four bytes per pixel, width times height, rendered without the texts,
// and the mapping must lead into that same pixel grid. Without a mapping, the director's current
// transform is used.
std::vector<std::string> ScreenAudit::contrastFaults(const std::vector<uint8_t>& background, int width,
                                                     int height, float minimum,
                                                     const engine::AffineTransform* mapping) const {
    std::vector<std::string> faults;
    const engine::AffineTransform toPixels =
        mapping ? *mapping : engine::Director::getInstance().getSceneToPixelTransform();
    for (const Text& t : texts_) {
        if (t.dimmed) continue;
        Rect px = toPixels.applyToRect(t.box);
        std::vector<float> behind;
        for (int y = std::max(0, int(px.getMinY())); y < std::min(height, int(px.getMaxY())); ++y)
            for (int x = std::max(0, int(px.getMinX())); x < std::min(width, int(px.getMaxX())); ++x) {
                const uint8_t* p = &background[(size_t(y) * size_t(width) + size_t(x)) * 4];
                behind.push_back(luminance(p[0], p[1], p[2]));
            }
        // Nothing was sampled, for instance because the text lies outside the image, so there is
        // nothing to compare.
        if (behind.empty()) continue;
        // The median keeps a few bright or dark specks from deciding the result as they could with
        // an average. For an even count the upper of the two middle values is taken.
        std::nth_element(behind.begin(), behind.begin() + long(behind.size() / 2), behind.end());
        float back = behind[behind.size() / 2];
        float ratio = contrast(luminance(t.colour.r, t.colour.g, t.colour.b), back);
        if (ratio < minimum) {
            char figure[64];
            std::snprintf(figure, sizeof figure, " contrasts only %.2f:1 with the art behind it", ratio);
            faults.push_back(describe(t) + figure);
        }
    }
    return faults;
}

std::vector<std::string> ScreenAudit::checkPage(engine::HeadlessHost& host, const std::string& page,
                                                engine::Node* root, float minimum) {
    engine::Director& director = engine::Director::getInstance();
    ScreenAudit audit(root ? root : director.getRunningScene());
    std::vector<std::string> faults = audit.layoutFaults();
    std::string contrastNote = "contrast not measured (no renderer)";
    // Without a renderer only the layout faults are returned, so an empty result does not prove
    // good contrast; the printed summary says which case applied.
    if (host.enableRendering()) {
        engine::Renderer* renderer = host.getRenderer();
        // The texts are hidden so that their own ink does not enter the measurement. They are
        // shown again after the pixels are read but not redrawn here, so the renderer's last image
        // stays without text until the next draw.
        audit.setTextsVisible(false);
        director.drawScene();
        std::vector<uint8_t> background = renderer->readPixels();
        audit.setTextsVisible(true);
        std::vector<std::string> low = audit.contrastFaults(background, renderer->getOutputWidth(),
                                                            renderer->getOutputHeight(), minimum);
        faults.insert(faults.end(), low.begin(), low.end());
        contrastNote = "contrast measured";
    }
    std::printf("[screen audit] %s: %zu texts over %zu pictures, %s, %zu faults\n", page.c_str(),
                audit.texts().size(), audit.pictures_.size(), contrastNote.c_str(), faults.size());
    for (const std::string& fault : faults) std::printf("[screen audit]   %s\n", fault.c_str());
    std::fflush(stdout);
    return faults;
}
