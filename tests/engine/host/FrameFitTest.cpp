// The fit of the portrait frame into windows of any shape: the frame chosen at launch, the scale
// and centred viewport, where a press lands in frame pixels and that a press on a bar is ignored.

#include "engine/host/FrameFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

struct FrameCase {
    Size surface;
    Size frame;
};

TEST(FrameFitTest, TheLaunchFrameIsThePortraitShapeThatFitsClampedBetween9x21And9x16) {
    const std::vector<FrameCase> cases{
        {{540, 960}, {540, 960}},    // 9:16 as it is
        {{400, 900}, {400, 900}},    // 4:9 lies between the two limits
        {{900, 600}, {337, 600}},    // landscape: 9:16 of the full height
        {{1920, 1080}, {607, 1080}}, // a fullscreen desktop
        {{600, 600}, {337, 600}},    // square
        {{300, 900}, {300, 700}},    // narrower than 9:21: 9:21 of the full width
        {{1, 1}, {1, 1}},            // degenerate, still a usable frame
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surface.width << "x" << c.surface.height);
        Size frame = FrameFit::chooseFrame(c.surface);
        EXPECT_EQ(frame.width, c.frame.width);
        EXPECT_EQ(frame.height, c.frame.height);
    }
}

struct FitCase {
    Size surface;
    float scale;
    Rect viewport;
};

TEST(FrameFitTest, TheFrameIsScaledUniformlyCentredAndWholeScalesAreKeptWhenTheyLoseLittle) {
    const Size frame{540, 960};
    const std::vector<FitCase> cases{
        {{540, 960}, 1.0f, {0, 0, 540, 960}},
        {{900, 600}, 0.625f, {281, 0, 338, 600}},         // bars left and right
        {{400, 900}, 400.0f / 540.0f, {0, 94, 400, 711}}, // bars above and below
        {{1080, 1920}, 2.0f, {0, 0, 1080, 1920}},
        {{1200, 2000}, 2.0f, {60, 40, 1080, 1920}},  // 2 of 2.08: whole scale, thin bars all round
        {{1920, 1080}, 1.125f, {656, 0, 608, 1080}}, // 1 of 1.125 would lose too much: fractional
        {{560, 980}, 1.0f, {10, 10, 540, 960}},      // a little larger than the frame: stays 1:1
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surface.width << "x" << c.surface.height);
        FrameFit fit(frame, c.surface);
        EXPECT_FLOAT_EQ(fit.getScale(), c.scale);
        EXPECT_EQ(fit.getViewport(), c.viewport);
        EXPECT_EQ(fit.isIntegerScale(), c.scale == float(int(c.scale)));
    }
}

struct PressCase {
    Size surface;
    Vec2 press;
    std::optional<Vec2> landsAt; ///< frame pixels; nothing on a bar
};

TEST(FrameFitTest, APressLandsWhereTheFrameIsDrawnAndAPressOnABarIsIgnored) {
    const Size frame{540, 960};
    const std::vector<PressCase> cases{
        {{540, 960}, {0, 0}, Vec2(0, 0)},
        {{540, 960}, {539.5f, 959.5f}, Vec2(539.5f, 959.5f)},
        {{540, 960}, {540, 10}, std::nullopt},    // the right edge is outside
        {{900, 600}, {450, 300}, Vec2(270, 480)}, // the centre is the centre
        {{900, 600}, {281, 0}, Vec2(0, 0)},       // top-left corner of the frame
        {{900, 600}, {280, 300}, std::nullopt},   // left bar
        {{900, 600}, {619, 300}, std::nullopt},   // right bar
        {{400, 900}, {200, 50}, std::nullopt},    // top bar
        {{400, 900}, {200, 805}, std::nullopt},   // bottom bar
        {{400, 900}, {100, 94 + 711.0f / 2}, Vec2(135, 480)},
        {{1200, 2000}, {60 + 2 * 100, 40 + 2 * 200}, Vec2(100, 200)},
        {{1920, 1080}, {960, 540}, Vec2(270, 480)},
        {{1920, 1080}, {100, 540}, std::nullopt},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surface.width << "x" << c.surface.height << " at " << c.press.x
                                        << "," << c.press.y);
        FrameFit fit(frame, c.surface);
        std::optional<Vec2> got = fit.surfaceToFrame(c.press);
        ASSERT_EQ(got.has_value(), c.landsAt.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, c.landsAt->x, 0.01f);
        EXPECT_NEAR(got->y, c.landsAt->y, 0.01f);
        Vec2 back = fit.frameToSurface(*got);
        EXPECT_NEAR(back.x, c.press.x, 0.01f);
        EXPECT_NEAR(back.y, c.press.y, 0.01f);
    }
}

TEST(FrameFitTest, AFingerThatSlidesOntoABarStaysOnTheFramesEdge) {
    FrameFit fit({540, 960}, {900, 600});
    Vec2 left = fit.surfaceToFrameClamped({10, 300});
    EXPECT_FLOAT_EQ(left.x, 0.0f);
    EXPECT_NEAR(left.y, 480.0f, 0.01f);
    Vec2 right = fit.surfaceToFrameClamped({899, -50});
    EXPECT_FLOAT_EQ(right.x, 540.0f);
    EXPECT_FLOAT_EQ(right.y, 0.0f);
}

} // namespace
