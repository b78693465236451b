// The achievements page: locked badges are blue with their progress, unlocked ones reveal it on a tap.

#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"

// Reaches the achievements page by a real tap and checks its pictures and texts. Each badge has
// two children, found by adding its index to TAG_BADGE for the picture and to TAG_BADGE_TEXT for
// the text. Stored values and unlocked badges are prepared before enter(), so that the page is
// built from them.
class AchievementsPage : public MenuFixture {
  protected:
    void enter() {
        ASSERT_TRUE(open());
        tapTag(MenuScene::TAG_ACHIEVEMENTS);
        runFor(1.0f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_ACHIEVEMENTS);
    }
    // Null when the child is missing or is not a sprite.
    engine::Sprite* picture(int a) {
        return dynamic_cast<engine::Sprite*>(menu->getChildByTag(MenuScene::TAG_BADGE + a));
    }
};

TEST_F(AchievementsPage, FreshInstallationShowsTenLockedBadgesWithProgress) {
    enter();
    // Ten pictures and ten texts.
    EXPECT_EQ(menu->achievementNodes.size(), 20u);
    for (int a = 0; a < 10; ++a) {
        SCOPED_TRACE(a);
        ASSERT_NE(picture(a), nullptr);
        EXPECT_EQ(picture(a)->getColor(), engine::Color3B::BLUE);
        EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_BADGE_TEXT + a)->getOpacity(), 255);
    }
    // Only the end of the text is compared, which leaves the wording before the progress free to
    // change: "0/1" is the last 3 characters, "0:00/15:00" the last 10.
    const std::string beginner = textOf(MenuScene::TAG_BADGE_TEXT + BADGE_BEGINNER);
    EXPECT_EQ(beginner.substr(beginner.size() - 3), "0/1");
    const std::string endless = textOf(MenuScene::TAG_BADGE_TEXT + BADGE_ENDLESS_TIME);
    EXPECT_EQ(endless.substr(endless.size() - 10), "0:00/15:00");
}

TEST_F(AchievementsPage, TappingALockedBadgeDoesNothingAnUnlockedOneRevealsItsText) {
    store().setInt(keys::DataCurrentPlanet, 1);
    // One conquered planet meets the beginner goal of 0/1, and this call turns the stored number
    // into an unlocked badge before the page opens.
    BadgeManager::getInstance().checkAllBadges();
    enter();
    EXPECT_EQ(picture(BADGE_BEGINNER)->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_BADGE_TEXT + BADGE_BEGINNER)->getOpacity(), 0);
    // This badge is still locked, so its picture must stay opaque after the tap.
    tapTag(MenuScene::TAG_BADGE + BADGE_KILL_COUNT);
    EXPECT_EQ(picture(BADGE_KILL_COUNT)->getOpacity(), 255);
    tapTag(MenuScene::TAG_BADGE + BADGE_BEGINNER);
    // Runs 126 frames, enough for the picture to fade out and the text to appear.
    runFor(2.1f);
    EXPECT_EQ(picture(BADGE_BEGINNER)->getOpacity(), 0);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_BADGE_TEXT + BADGE_BEGINNER)->getOpacity(), 255);
}

TEST_F(AchievementsPage, KoreanUsesTheKoreanPicturesAndTexts) {
    store().setBool(keys::UserDataEverSaved, true);
    store().setInt(keys::DataLanguage, LANG_KOREAN);
    enter();
    auto& cache = engine::SpriteFrameCache::getInstance();
    // Badge indices start at 0 but picture names at 1, so badge 9 uses badge_kor_10.png.
    EXPECT_EQ(picture(0)->getSpriteFrame(), cache.getSpriteFrameByName("badge_kor_1.png"));
    EXPECT_EQ(picture(9)->getSpriteFrame(), cache.getSpriteFrameByName("badge_kor_10.png"));
    EXPECT_EQ(textOf(MenuScene::TAG_BADGE_TEXT + 3), BadgeManager::getInstance().getBadgeUnlockedText(3));
    EXPECT_NE(textOf(MenuScene::TAG_BADGE_TEXT + 3)
                  .find(TextManager::getInstance().getText(TEXT_BADGE_CONQUEROR_TITLE)),
              std::string::npos);
}

TEST_F(AchievementsPage, BackReturnsToTheFrontPageAndEmptiesTheList) {
    enter();
    tapBack();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    EXPECT_TRUE(menu->achievementNodes.empty());
    // Checked besides the list, because emptying the list alone could leave the pictures on the
    // menu.
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_BADGE), nullptr);
}

TEST_F(AchievementsPage, BadgesStandInTwoColumnsOfFive) {
    enter();
    const float W = menu->visibleWidth, H = menu->visibleHeight;
    // Columns sit at a quarter and three quarters of the width; five even rows from 0.82 to 0.14
    // of the height would be 0.17 apart.
    EXPECT_FLOAT_EQ(menu->getBadgePosition(BADGE_BEGINNER).x, 0.25f * W);
    EXPECT_NEAR(menu->getBadgePosition(BADGE_BEGINNER).y, 0.82f * H, 0.01f);
    EXPECT_FLOAT_EQ(menu->getBadgePosition(BADGE_ENDLESS_TIME).x, 0.75f * W);
    EXPECT_NEAR(menu->getBadgePosition(BADGE_ENDLESS_TIME).y, 0.14f * H, 0.01f);
}
