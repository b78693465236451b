// The art on the bars around the frame: drawn on the bars only, never inside the frame, notes only
// where a bar has room for them, nothing with the bars set to black or when there are no bars.

#include "engine/host/BarBackdrop.h"
#include "engine/base/Resources.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/FrameFit.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/OffscreenRenderer.h"
#include "support/ScreenAudit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class BarBackdropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance().reset();
        Resources::addSearchPath(QF_ASSET_DIR);
        Director::getInstance().setDesignResolutionSize(540, 960);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { Director::getInstance().reset(); }
    const BarNotes kNotes{"04b.ttf", "Quillfire", {"Arrows  steer", "Space  fire"}};
    Ptr<Scene> scene;
};

TEST_F(BarBackdropTest, NotesAppearOnlyInABarWideEnoughAndNothingWithoutBarsOrWhenBlack) {
    struct Case {
        const char* name;
        Size output;
        bool enabled;
        bool art;
        bool notes;
    };
    const Case cases[] = {
        {"wide window", {1920, 1080}, true, true, true},
        {"narrow bars", {700, 960}, true, true, false},
        {"no bars", {540, 960}, true, false, false},
        {"bars = black", {1920, 1080}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarBackdrop bars;
        bars.setEnabled(c.enabled);
        bars.setNotes(kNotes);
        FrameFit fit(Size(540, 960), c.output);
        bars.layout(c.output, fit.getViewport());
        EXPECT_EQ(bars.isShown(), c.art);
        std::vector<std::string> texts = bars.getShownTexts();
        EXPECT_EQ(!texts.empty(), c.notes);
        if (c.notes) {
            EXPECT_EQ(texts.front(), "Quillfire");
        }
    }
}

// With a frame drawn in the middle of the output, the bars carry the art and every pixel inside the
// frame is what the scene draws there; the drift moves the art and never reaches into the frame.
TEST_F(BarBackdropTest, TheArtFillsTheBarsAndNeverCoversTheFrame) {
    if (!OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
    HeadlessHost host(400, 200);
    ASSERT_TRUE(host.enableRendering());
    const Rect frame{150, 0, 100, 200}; // output pixels, top-left origin
    Director::getInstance().setViewport(frame);
    BarBackdrop bars;
    bars.layout(Size(400, 200), frame);
    ASSERT_TRUE(bars.isShown());
    for (float seconds : {0.0f, 7.3f, 60.0f}) {
        bars.update(seconds);
        Director::getInstance().drawScene();
        std::vector<uint8_t> pixels = host.getRenderer()->readPixels();
        ASSERT_EQ(pixels.size(), size_t(400 * 200 * 4));
        int litOnBars = 0, litInFrame = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 400 + size_t(x)) * 4];
                bool lit = p[0] + p[1] + p[2] > 0;
                bool inFrame = frame.containsPoint(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                (inFrame ? litInFrame : litOnBars) += lit;
            }
        }
        EXPECT_EQ(litInFrame, 0) << "the empty scene's frame stays black";
        EXPECT_GT(litOnBars, 300 * 200 / 2) << "the nebula covers the bars";
    }
}

// The title and the controls on the bar, in both languages' fonts, stand out from the dimmed art
// behind them by at least 4.5:1 (they are small text), measured as the screen audit measures.
TEST_F(BarBackdropTest, TheNotesReadOverTheArtInBothFonts) {
    if (!OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
    HeadlessHost host(1280, 720);
    ASSERT_TRUE(host.enableRendering());
    const Size output(1280, 720);
    FrameFit fit(Size(540, 960), output);
    Director::getInstance().setViewport(fit.getViewport());
    for (const char* font : {"04b.ttf", "hanna.ttf"}) {
        SCOPED_TRACE(font);
        BarBackdrop bars;
        bars.setNotes({font, "Quillfire", {"Arrows  steer", "Space  fire", "X  특수 무기"}});
        bars.layout(output, fit.getViewport());
        ASSERT_EQ(bars.getShownTexts().size(), 4u);
        ScreenAudit audit(&Director::getInstance().getBackdrop());
        ASSERT_EQ(audit.texts().size(), 4u);
        audit.setTextsVisible(false);
        Director::getInstance().drawScene();
        std::vector<uint8_t> background = host.getRenderer()->readPixels();
        audit.setTextsVisible(true);
        AffineTransform toPixels; // backdrop units: output pixels, y up
        toPixels.d = -1.0f;
        toPixels.ty = output.height;
        std::vector<std::string> faults = audit.contrastFaults(background, 1280, 720, 4.5f, &toPixels);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

} // namespace
