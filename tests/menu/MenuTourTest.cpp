// A walk through every page in English and in Korean, drawn with the real renderer. Every page is
// checked as a player sees it (every text fits its art and stands out from it, see ScreenAudit);
// pictures of each page go to $QF_MENU_SHOTS (or the test's temp directory) as
// menu_<page>_<language>.png.

#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"
#include "support/ScreenAudit.h"

#include <cstdlib>

namespace {

class MenuTour : public MenuFixture {
  protected:
    std::string shotPath(const std::string& name) {
        const char* wanted = std::getenv("QF_MENU_SHOTS");
        return (wanted != nullptr ? std::string(wanted) : dir.path()) + "/" + name;
    }
    /// Checks the page, draws it into a picture, then stops drawing (software rendering is slow).
    void screenshot(const std::string& page, float contrast = 3.0f) {
        std::vector<std::string> faults =
            ScreenAudit::checkPage(*host, "menu " + page + " " + language, nullptr, contrast);
        EXPECT_TRUE(faults.empty()) << page << ": " << faults.size()
                                    << " faults, the first: " << faults.front();
        if (!host->enableRendering()) return;
        std::string file = shotPath("menu_" + page + "_" + language + ".png");
        EXPECT_TRUE(host->saveScreenshot(file)) << file;
        engine::Director::getInstance().setRenderer(nullptr);
    }
    void tour() {
        ASSERT_TRUE(open());
        runFor(1.0f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
        screenshot("front");

        tapTag(MenuScene::TAG_CONQUEST_BUTTON);
        runFor(1.5f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
        screenshot("planets");

        tapTag(MenuScene::TAG_PLANET + 3);
        runFor(1.5f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
        tapTag(MenuScene::TAG_COIN_BONUS);
        runFor(2.0f);
        screenshot("ships");
        tapBack();
        tapBack();
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);

        tapTag(MenuScene::TAG_SETTINGS);
        runFor(1.0f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_OPTIONS);
        screenshot("settings");

        engine::Rect row = menu->getChildByTag(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE)->getBoundingBox();
        host->tap({row.getMidX(), row.getMidY()});
        runFor(1.0f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_LANGUAGE);
        screenshot("language");
        tapBack();
        tapBack();

        tapTag(MenuScene::TAG_ACHIEVEMENTS);
        runFor(1.5f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_ACHIEVEMENTS);
        // Two small lines on every plaque: they must read at the stricter ratio for small text.
        screenshot("achievements", 4.5f);
    }
    /// A player some way in: five planets, coins for a bonus, a few badges.
    void veteran(int lang) {
        language = lang == LANG_KOREAN ? "ko" : "en";
        store().setBool(keys::UserDataEverSaved, true);
        store().setBool(keys::DataSfxOn, true);
        store().setBool(keys::DataBgmOn, true);
        store().setBool(keys::DataAutoFireOn, true);
        store().setBool(keys::DataScreenShake, true);
        store().setInt(keys::DataLanguage, lang);
        store().setInt(keys::DataCurrentPlanet, 5);
        store().setInt(keys::DataCoinCount, 420);
        store().setInt(keys::DataKillCount, 1234);
        store().setInt(keys::DataRunCount, 11);
        BadgeManager::getInstance().checkAllBadges();
        bridge->setUnityAdReady(true);
    }
    /// A first start: nothing conquered, the device language given.
    void newcomer(int lang) {
        language = lang == LANG_KOREAN ? "ko" : "en";
        store().setBool(keys::UserDataEverSaved, true);
        store().setInt(keys::DataLanguage, lang);
        store().setInt(keys::DataCurrentPlanet, 0);
    }
    std::string language;
};

} // namespace

TEST_F(MenuTour, EveryPageInEnglish) {
    veteran(LANG_ENGLISH);
    tour();
}

TEST_F(MenuTour, EveryPageInKorean) {
    veteran(LANG_KOREAN);
    tour();
}

// A new player's front page: the infinity button is locked and carries its lock.
TEST_F(MenuTour, LockedFrontPageInEnglish) {
    newcomer(LANG_ENGLISH);
    ASSERT_TRUE(open());
    runFor(1.0f);
    screenshot("front-locked");
}

TEST_F(MenuTour, LockedFrontPageInKorean) {
    newcomer(LANG_KOREAN);
    ASSERT_TRUE(open());
    runFor(1.0f);
    screenshot("front-locked");
}
