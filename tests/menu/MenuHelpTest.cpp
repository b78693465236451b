// Front-page help: the labels under the top-row buttons and the tip or the first boss.

#include "engine/core/Label.h"
#include "menu/MenuFixture.h"

namespace {

// Checks what the front page shows in its tip area and when its help labels appear. The tip area
// holds either a boss, recognised as a single node that is not a label, or a text tip whose index
// is kept in the store. The tip tests hide and show the area many times because the pick is
// random, while the label tests send touches through the host.
bool showsBoss(MenuScene* menu) {
    return menu->tipNodes.size() == 1 && dynamic_cast<engine::Label*>(menu->tipNodes[0].get()) == nullptr;
}

} // namespace

TEST_F(MenuFixture, NewPlayersAndEnglishPlayersAlwaysSeeTheBoss) {
    struct Case {
        int language, deaths, conquered;
    };
    // The Korean player has too little progress for tips; the English one has plenty, so there the
    // language alone must decide.
    for (const Case& c : {Case{LANG_KOREAN, 2, 2}, Case{LANG_ENGLISH, 50, 10}}) {
        store().setBool(keys::UserDataEverSaved, true);
        store().setInt(keys::DataLanguage, c.language);
        store().setInt(keys::DataDeathCount, c.deaths);
        store().setInt(keys::DataCurrentPlanet, c.conquered);
        ASSERT_TRUE(open());
        for (int visit = 0; visit < 20; ++visit) {
            // Hiding first empties the area, since showsBoss() accepts exactly one node.
            menu->hideModeSelectPageTip();
            menu->showModeSelectPageTip();
            EXPECT_TRUE(showsBoss(menu)) << "language " << c.language;
        }
        // Showing a boss must not record a tip, so the index stays 0.
        EXPECT_EQ(store().getInt(keys::DataLastTipIndex), 0);
        engine::Director::getInstance().reset();
    }
}

TEST_F(MenuFixture, KoreanVeteransSeeChangingTipsMostOfTheTime) {
    store().setBool(keys::UserDataEverSaved, true);
    store().setInt(keys::DataLanguage, LANG_KOREAN);
    store().setInt(keys::DataDeathCount, 5);
    ASSERT_TRUE(open());
    int tips = 0, last = store().getInt(keys::DataLastTipIndex);
    const int visits = 400;
    for (int visit = 0; visit < visits; ++visit) {
        menu->hideModeSelectPageTip();
        menu->showModeSelectPageTip();
        // A boss visit leaves `last` alone, so a tip is compared with the previous tip even when
        // bosses came between them.
        if (showsBoss(menu)) continue;
        ++tips;
        int shown = store().getInt(keys::DataLastTipIndex);
        EXPECT_GE(shown, TEXT_TIP_1);
        EXPECT_LE(shown, TEXT_TIP_40);
        EXPECT_NE(shown, last) << "the same tip twice in a row";
        auto* text = dynamic_cast<engine::Label*>(menu->tipNodes[0].get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), TextManager::getInstance().getText(TEXT_TIP_HEADER) +
                                         TextManager::getInstance().getText(shown));
        last = shown;
    }
    // With 400 visits, 301 to 379 of them must show a tip, which leaves room for chance on both
    // sides.
    EXPECT_GT(tips, visits * 75 / 100);
    EXPECT_LT(tips, visits * 95 / 100);
}

TEST_F(MenuFixture, HelpLabelsShowWhileAFingerRestsAwayFromTheButtons) {
    ASSERT_TRUE(open());
    ASSERT_EQ(menu->helpLabels.size(), 3u);
    host->touchBegan(0, {0.5f * menu->visibleWidth, 0.5f * menu->visibleHeight});
    // Gives the labels 30 frames to become fully opaque while the finger stays down.
    runFor(0.5f);
    for (const auto& label : menu->helpLabels) EXPECT_EQ(label->getOpacity(), 255);
    host->touchEnded(0, {0.5f * menu->visibleWidth, 0.5f * menu->visibleHeight});
    runFor(0.3f);
    for (const auto& label : menu->helpLabels) EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
}

TEST_F(MenuFixture, OnlyThreeHelpLabelsAfterVisitingSettings) {
    ASSERT_TRUE(open());
    tapTag(MenuScene::TAG_SETTINGS);
    runFor(0.5f);
    EXPECT_TRUE(menu->tipNodes.empty());
    tapBack();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    EXPECT_EQ(menu->helpLabels.size(), 3u);
    EXPECT_EQ(menu->tipNodes.size(), 1u);
    // Counts the menu's real children, because a leftover label from the first visit would not
    // show in the size of helpLabels.
    int labels = 0;
    for (const auto& child : menu->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label && label->getString() == TextManager::getInstance().getText(TEXT_RANK)) ++labels;
    }
    EXPECT_EQ(labels, 1);
}
