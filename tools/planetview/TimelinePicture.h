#pragma once
// Draws a PlanetTimeline as a picture: time across, spawn position down, one glyph per enemy kind,
// items and coins, titles and scripted events on their own rows, a line at every wave marker.

#include "tools/assetgen/Image.h"
#include "tools/planetview/PlanetTimeline.h"

#include <string>
#include <vector>

namespace planetview {

/// The picture of one stage's timeline and where it put each entry.
class TimelinePicture {
  public:
    /// Pixels per second of stage time at most; long lists are squeezed to kMaxChartWidth.
    static constexpr float kPixelsPerSecond = 8.0f;
    static constexpr int kMaxChartWidth = 3600;

    /// Draws `timeline` under the heading `title` (capitals, digits and - : / . ! ? are drawn).
    TimelinePicture(const PlanetTimeline& timeline, const std::string& title);

    const assetgen::Image& image() const { return image_; }
    /// The list indices of the entries in the order they were drawn: one per entry.
    const std::vector<int>& drawnEntries() const { return drawn_; }
    /// Picture column of a stage time, seconds.
    int xOf(float seconds) const;
    /// Picture row of the centre of an entry's glyph.
    int yOf(const TimelineMark& mark) const;

  private:
    void drawFrame(const std::string& title);
    void drawAxis();
    void drawWaves();
    void drawMark(const TimelineMark& mark);
    void drawStream(const TimelineMark& mark, int y);
    void drawEndlessArrow(int x, int y, assetgen::Rgba colour);
    void drawLegend();

    const PlanetTimeline& timeline_;
    float pixelsPerSecond_ = kPixelsPerSecond;
    int chartWidth_ = 0;
    assetgen::Image image_;
    std::vector<int> drawn_;
    int titleCount_ = 0;
};

} // namespace planetview
