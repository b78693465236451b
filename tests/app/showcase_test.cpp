// The engine showcase, kept as an engine test program: headless, with its synthetic finger, it shows
// atlas frames and both fonts, reports its physics contact and follows the touches.

#include "app/showcase/ShowcaseApplication.h"
#include "app/showcase/ShowcaseLayer.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

TEST(ShowcaseProgram, ShowsTheEngineAtWorkHeadless) {
    engine::Resources::addSearchPath(QF_ASSET_DIR);
    ShowcaseLayer::stats() = {};
    {
        engine::HeadlessHost host(540, 960);
        ShowcaseApplication app(true);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        host.runFrames(600);
        const ShowcaseStats& stats = ShowcaseLayer::stats();
        EXPECT_GE(stats.contacts, 1) << "the two bodies meet and the contact is reported";
        EXPECT_GT(stats.touchesBegan, 0);
        EXPECT_GT(stats.touchesMoved, 0);
        EXPECT_FALSE(stats.atlasFrames.empty()) << "sprites come from the generated atlas";
        EXPECT_GE(stats.fonts.size(), 2u) << "English and Korean labels";
        engine::Director::getInstance().reset();
    }
}
