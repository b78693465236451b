#pragma once
// Looks at a screen as a player does: where every visible text sits against the other texts and the
// art around it, and how well its colour stands out from the pixels drawn behind it.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {
class HeadlessHost;
class Label;
class Sprite;
} // namespace engine

/// Collects the visible texts and pictures of a scene graph and checks them. A text may not overlap
/// another text, must lie on the screen and, when it is a child of a picture (a button, a panel),
/// inside that picture on a plain stretch of it (no rim, arrow or bracket under it). Of the other
/// pictures, those drawn over the text must cover all of it (an overlay) or none, and so must those
/// between the text and its backdrop (the last picture behind it that covers it whole): an icon or
/// a bracket half over a word, or a text spilling over the edge of the art under it, is a fault.
/// Pictures are measured by their opaque pixels, texts by their boxes; game objects with physics
/// bodies and additive glows (stars) are not art a text is laid out against.
class ScreenAudit {
  public:
    /// One visible text, in scene units.
    struct Text {
        std::string text;
        engine::Rect box;
        engine::Color3B colour; ///< the colour it is drawn in
        engine::Label* label = nullptr;
        engine::Sprite* container = nullptr; ///< the picture it is written on, if any
        int order = 0;                       ///< place in the drawing order
        bool dimmed = false;                 ///< under an overlay that covers it: not judged for contrast
    };

    /// Reads everything visible under `root` (normally the running scene).
    explicit ScreenAudit(engine::Node* root);

    const std::vector<Text>& texts() const { return texts_; }
    /// Every layout fault found, one line each; empty when the screen is clean.
    std::vector<std::string> layoutFaults() const;
    /// Texts whose colour contrasts less than `minimum` : 1 with the median of the pixels behind them.
    /// `background` is the frame drawn with every text hidden (RGBA rows, top to bottom). Texts under an
    /// overlay (found by layoutFaults, which runs first) are not judged. `toPixels` maps the texts'
    /// units to the background's pixels (the Director's scene-to-pixel transform when null).
    std::vector<std::string> contrastFaults(const std::vector<uint8_t>& background, int width, int height,
                                            float minimum = 3.0f,
                                            const engine::AffineTransform* toPixels = nullptr) const;
    /// Hides or shows again every collected text (to draw the background of the contrast check).
    void setTextsVisible(bool visible) const;

    /// Checks the running scene (or what is drawn under `root`, such as the Director's overlay) as
    /// `page`: layout, then (when the host can draw) contrast against the whole frame drawn behind it,
    /// at least `minimum` : 1. Prints one line naming the page and what was checked; returns every fault.
    static std::vector<std::string> checkPage(engine::HeadlessHost& host, const std::string& page,
                                              engine::Node* root = nullptr, float minimum = 3.0f);

    /// WCAG relative luminance of an sRGB colour, 0..1.
    static float luminance(float r, float g, float b);
    /// Contrast ratio of two luminances, 1..21.
    static float contrast(float a, float b);

  private:
    struct Picture {
        engine::Sprite* sprite = nullptr;
        engine::Rect box;
        int order = 0;
    };
    void judge(Text& text, std::vector<std::string>& faults) const;
    void collect(engine::Node* node);
    /// Fraction of the text box over which the picture is opaque; `plain` gets the fraction of those
    /// covered points whose colour stays near the picture's most common colour there.
    float coverage(const Picture& picture, const engine::Rect& box, float* plain = nullptr) const;
    std::string describe(const Text& text) const;

    mutable std::vector<Text> texts_;
    int drawn_ = 0;
    std::vector<Picture> pictures_;
    engine::Rect screen_;
};
