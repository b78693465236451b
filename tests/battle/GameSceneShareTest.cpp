// Sharing a screenshot from the end-of-run screen.

#include "BattleFixture.h"

#include "common/GameEvents.h"
#include "progress/BadgeManager.h"

#include <filesystem>

using namespace engine;
using Call = RecordingPlatformBridge::Call;

namespace {

// Brings a battle to its game-over screen and taps the share button there. A tap hides the button
// and counts the request at once; the capture finishes in the next frame, which shows the button
// again and, if a picture was written, hands its path to the platform bridge. Each test therefore
// runs a frame before looking at the result. The fixture clears the recorded calls and sounds at
// the end, so the tests see just their own.
class ShareTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        startBattle(PLANET_3);
        frames(5);
        dispatch(game_events::kGameOver);
        runFor(4.5f);
        ASSERT_EQ(layer->state, GAME_STATE_GAME_OVER);
        bridge->clear();
        audio->clear();
    }
    Node* button() { return layer->getChildByTag(GameScene::TAG_SHARE_TW); }
};

} // namespace

TEST_F(ShareTest, ButtonSitsAtTheTopRight) {
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_SHARE_FB), nullptr);
    Rect box = button()->getBoundingBox();
    // Both outer edges keep 40 units from the screen's top right corner.
    EXPECT_NEAR(box.getMaxX(), visible().width - 40, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), visible().height - 40, 1e-3f);
}

TEST_F(ShareTest, FailedCaptureSharesNothingButCountsAndShowsTheButtonAgain) {
    // Without a renderer there is nothing to capture, which forces the failure path.
    Director::getInstance().setRenderer(nullptr);
    host->tap(centreOf(GameScene::TAG_SHARE_TW));
    EXPECT_EQ(audio->count("playEffect", "menu_tap.wav"), 1u);
    EXPECT_FALSE(button()->isVisible());
    // Counted on the tap and not on success, so a failed capture still adds to the badge.
    EXPECT_EQ(BadgeManager::getInstance().getSnsCount(), 1);
    // A tap elsewhere on this screen leaves it; the button must take the tap for itself.
    EXPECT_TRUE(menuPlanets.empty());
    frames(1);
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(bridge->count("tweet"), 0);
}

TEST_F(ShareTest, ThirdShareRequestEarnsTheBadge) {
    Director::getInstance().setRenderer(nullptr);
    for (int i = 0; i < 3; ++i) {
        host->tap(centreOf(GameScene::TAG_SHARE_TW));
        // The frame brings the button back, so the next tap has a visible button to hit.
        frames(1);
    }
    EXPECT_EQ(BadgeManager::getInstance().getSnsCount(), 3);
    EXPECT_TRUE(BadgeManager::getInstance().getBadgeUnlocked(BADGE_SNS));
}

TEST_F(ShareTest, TwoSharesWriteScreen0ThenScreen1) {
    if (!host->enableRendering()) GTEST_SKIP() << "offscreen rendering is not available";
    // Taken once while the button is visible and used for both taps.
    Vec2 place = centreOf(GameScene::TAG_SHARE_TW);
    host->tap(place);
    EXPECT_FALSE(button()->isVisible());
    frames(1);
    EXPECT_TRUE(button()->isVisible());
    host->tap(place);
    frames(1);
    // The number in the file name goes up with each share, so the second picture does not replace
    // the first.
    std::string first = dir.file("screen0.png");
    std::string second = dir.file("screen1.png");
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    // Every tap on the game-over screen also hides the banner.
    EXPECT_EQ(bridge->calls(), (std::vector<Call>{{"hideBanner", {"0"}},
                                                  {"tweet", {"#quillfire", "", first}},
                                                  {"hideBanner", {"0"}},
                                                  {"tweet", {"#quillfire", "", second}}}));
}

TEST_F(ShareTest, FacebookCallbackSharesTheHashtagAndShowsTheButton) {
    button()->setVisible(false);
    // Called directly, because this screen has no Facebook button to tap.
    layer->onScreenShotCaptureForFB(true, "/tmp/screen7.png");
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(bridge->calls(),
              (std::vector<Call>{{"shareFacebook", {"", "", "#quillfire", "", "/tmp/screen7.png"}}}));
    // A failed capture must not reach the bridge, so the count stays at the one call from above.
    layer->onScreenShotCaptureForFB(false, "");
    EXPECT_EQ(bridge->count("shareFacebook"), 1);
}
