// Placing the window with its decorations counted, on a made-up table of displays: a window that
// would hang under a panel or off an edge moves in, one too large shrinks in shape, one on no
// display is centred on the first.

#include "engine/host/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace engine;
using Area = WindowPlacement::Area;

namespace {

// Two displays side by side; the first has a 32-pixel panel at its top, so its usable area starts
// lower. A title bar of 30 and borders of 2.
const std::vector<Area> kDisplays{{0, 32, 1920, 1048}, {1920, 0, 1366, 768}};
constexpr WindowPlacement::Borders kBorders{30, 2, 2, 2};

struct Case {
    const char* name;
    Area wanted;
    bool hasPosition;
    Area expected;
};

const Case kCases[] = {
    // 90 % of the first display's usable height, centred: the title bar stays under the panel and
    // the bottom border above the screen's edge.
    {"centred first start", {0, 0, 532, 943}, false, {694, 98, 532, 943}},
    {"fits where it was", {100, 200, 540, 800}, true, {100, 200, 540, 800}},
    {"15 pixels under the bottom", {100, 150, 540, 945}, true, {100, 133, 540, 945}},
    {"title bar under the panel", {300, 10, 540, 800}, true, {300, 62, 540, 800}},
    {"hanging off the right", {1600, 100, 540, 800}, true, {1378, 100, 540, 800}},
    {"on the second display, too tall", {2000, 50, 540, 960}, true, {2000, 30, 414, 736}},
    {"on no display", {-5000, -5000, 540, 960}, false, {690, 90, 540, 960}},
    {"off every display, remembered", {-5000, -5000, 540, 960}, true, {690, 90, 540, 960}},
};

} // namespace

TEST(WindowPlacementTest, TheWholeDecoratedWindowLandsOnADisplay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Area placed = WindowPlacement::place(kDisplays, kBorders, c.wanted, c.hasPosition);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
        // Whatever the case, the frame the window manager draws is inside one display's usable area.
        bool inside = false;
        for (const Area& d : kDisplays)
            inside = inside || (placed.x - kBorders.left >= d.x && placed.y - kBorders.top >= d.y &&
                                placed.x + placed.width + kBorders.right <= d.x + d.width &&
                                placed.y + placed.height + kBorders.bottom <= d.y + d.height);
        EXPECT_TRUE(inside);
    }
}

TEST(WindowPlacementTest, WithoutDisplaysNothingChanges) {
    Area wanted{10, 20, 540, 960};
    EXPECT_EQ(WindowPlacement::place({}, kBorders, wanted, true), wanted);
}
