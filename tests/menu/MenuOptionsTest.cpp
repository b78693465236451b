// Settings and language: edits are held until confirmed, confirm stores all five switches, the
// language page rebuilds the settings page in the new language.

#include "common/SoundManager.h"
#include "menu/MenuFixture.h"

namespace {

/// A settings row, its stored key and its first-start value.
struct SwitchCase {
    // Added to the option row tag to find the row to tap.
    _menuoption option;
    const char* key;
    // The tests expect this value before confirming and its opposite after confirming.
    bool firstStart;
};
// The order matters: one test compares optionFlags[i] with row i of this table, so both must list
// the switches in the same sequence.
constexpr SwitchCase kSwitches[] = {
    {OPTION_SOUND_EFFECT, keys::DataSfxOn, true},
    {OPTION_BACKGROUND_MUSIC, keys::DataBgmOn, true},
    {OPTION_HIGH_SENSITIVITY, keys::DataHighSensitivity, false},
    {OPTION_SCREEN_SHAKE, keys::DataScreenShake, true},
    {OPTION_AUTO_FIRE, keys::DataAutoFireOn, true},
};

} // namespace

// Starts each test on the settings page with first-start values in the store, and adds helpers
// that tap rows by tag.
class SettingsPage : public MenuFixture {
  protected:
    // The base set-up must run first because open() relies on it. A failed ASSERT here makes
    // GoogleTest skip the test body, so no test runs on the wrong page.
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(open());
        tapTag(MenuScene::TAG_SETTINGS);
        runFor(0.5f);
        ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_OPTIONS);
    }
    /// Taps a row right of its middle, away from the back button's reach.
    void tapRow(int tag) {
        engine::Rect box = menu->getChildByTag(tag)->getBoundingBox();
        // Aims at 60 % of the width: a row from x = 100 that is 500 wide is tapped at x = 400,
        // while its middle is 350.
        host->tap({box.getMinX() + 0.6f * box.size.width, box.getMidY()});
        host->runFrames(1);
    }
    // Flips each switch once, so afterwards each one shows the opposite of its first-start value.
    void toggleAll() {
        for (const SwitchCase& s : kSwitches) tapRow(MenuScene::TAG_OPTION_ROW + s.option);
    }
};

TEST_F(SettingsPage, BackingOutLosesTheEdits) {
    toggleAll();
    // The first check shows that tapping alone writes nothing; the same check after backing out
    // shows that leaving writes nothing either.
    for (const SwitchCase& s : kSwitches) EXPECT_EQ(store().getBool(s.key), s.firstStart) << s.key;
    tapBack();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    for (const SwitchCase& s : kSwitches) EXPECT_EQ(store().getBool(s.key), s.firstStart) << s.key;
    // Music was toggled on the page as well, so this shows that sound changes also wait for the
    // confirm.
    EXPECT_FALSE(SoundManager::getInstance().isMusicOff());
    tapTag(MenuScene::TAG_SETTINGS);
    // The page is opened again and must take its flags from the store, not from the edits made
    // earlier.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu->optionFlags[size_t(i)], kSwitches[i].firstStart);
}

TEST_F(SettingsPage, ConfirmStoresAllFiveAndAppliesTheSound) {
    toggleAll();
    // Forgets the sounds of the toggling taps, so the counts below belong to the confirm alone.
    audio->clear();
    tapTag(MenuScene::TAG_OPTION_CONFIRM);
    runFor(0.5f);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    // Writes finish in the background; reopening the file before they are done could read the old
    // values.
    store().waitForWrites();
    auto reopened = engine::Settings::open(dir.file("settings.db"));
    for (const SwitchCase& s : kSwitches) EXPECT_EQ(reopened->getBool(s.key), !s.firstStart) << s.key;
    EXPECT_TRUE(SoundManager::getInstance().isEffectsOff());
    EXPECT_TRUE(SoundManager::getInstance().isMusicOff());
    // Effects went off first, so the confirm's own tap is silent; the music stops.
    EXPECT_EQ(audio->count("playEffect", "menu_tap.wav"), 0u);
    EXPECT_GE(audio->count("stopMusic"), 1u);
    // Leaving through confirm must release the page's nodes too.
    EXPECT_TRUE(menu->settingsNodes.empty());
}

// Visiting the language page rebuilds the settings page from the store, so a toggle that was not
// confirmed is lost on the way.
TEST_F(SettingsPage, LanguageRoundTripDropsUnconfirmedToggles) {
    tapRow(MenuScene::TAG_OPTION_ROW + OPTION_HIGH_SENSITIVITY);
    // Index 2 is high sensitivity. It starts as false, so one tap makes it true.
    EXPECT_TRUE(menu->optionFlags[2]);
    tapRow(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE);
    runFor(0.5f);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_LANGUAGE);
    tapBack();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_OPTIONS);
    EXPECT_FALSE(menu->optionFlags[2]);
    EXPECT_FALSE(store().getBool(keys::DataHighSensitivity));
}

TEST_F(SettingsPage, ConfirmingKoreanRebuildsTheSettingsPageInKorean) {
    // Taken before the language changes, for the comparison that proves the title really changed.
    const std::string englishTitle = textOf(MENU_TAG_OPTION_TITLE);
    tapRow(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE);
    runFor(0.5f);
    auto* koreanRow = dynamic_cast<engine::Label*>(menu->languageNodes[4].get());
    (void)koreanRow;
    tapRow(MenuScene::TAG_LANG_ROW + LANG_KOREAN);
    EXPECT_EQ(menu->langChoice, LANG_KOREAN);
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_ENGLISH) << "stored only on confirm";
    tapTag(MenuScene::TAG_LANG_CONFIRM);
    runFor(0.5f);
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_KOREAN);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_OPTIONS);
    // Asks for the Korean text by explicit language, so the expectation does not depend on the
    // language the menu has set.
    EXPECT_EQ(textOf(MENU_TAG_OPTION_TITLE), TextManager::getInstance().getText(TEXT_SETTINGS, LANG_KOREAN));
    // Guards against a text table with the same title in both languages, where the check above
    // would prove nothing.
    EXPECT_NE(textOf(MENU_TAG_OPTION_TITLE), englishTitle);
    // Every label of the page is in Korean and drawn with the Korean font; one of them names Korean.
    bool namesKorean = false;
    for (const auto& node : menu->settingsNodes) {
        auto* label = dynamic_cast<engine::Label*>(node.get());
        // The list also holds nodes that are not labels; the cast gives null for them and they are
        // skipped.
        if (!label) continue;
        EXPECT_EQ(label->getFontFile().find("hanna.ttf") != std::string::npos, true) << label->getString();
        // Collects over all labels, as one match anywhere on the page is enough.
        namesKorean |= label->getString() == TextManager::getInstance().getText(TEXT_KOREAN, LANG_KOREAN);
    }
    EXPECT_TRUE(namesKorean);
}

// Each language name is drawn in its own font, even though the menu itself is in English here.
TEST_F(SettingsPage, LanguagePageShowsKoreanInTheKoreanFontEitherWay) {
    tapRow(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE);
    runFor(0.5f);
    std::string koreanFont, englishFont;
    for (const auto& node : menu->languageNodes) {
        auto* label = dynamic_cast<engine::Label*>(node.get());
        if (!label) continue;
        // Without a language argument the text comes in the current language, which is what the
        // rows show.
        if (label->getString() == TextManager::getInstance().getText(TEXT_KOREAN))
            koreanFont = label->getFontFile();
        if (label->getString() == TextManager::getInstance().getText(TEXT_ENGLISH))
            englishFont = label->getFontFile();
    }
    // Covers a missing label as well: the font name would then be empty, find() would return npos
    // and the check would fail.
    EXPECT_NE(koreanFont.find("hanna.ttf"), std::string::npos);
    EXPECT_NE(englishFont.find("04b.ttf"), std::string::npos);
    // Backing out stores nothing.
    tapRow(MenuScene::TAG_LANG_ROW + LANG_KOREAN);
    tapBack();
    EXPECT_EQ(store().getInt(keys::DataLanguage), LANG_ENGLISH);
}

// The language row opens a page instead of holding a value, so setOption must ignore it.
TEST_F(SettingsPage, LanguageRowHasNoSwitch) {
    std::array<bool, 5> before = menu->optionFlags;
    menu->setOption(OPTION_LANGUAGE, true);
    // The value 9 lies outside the five flags. It has to be ignored, since using it as an index
    // would write past the end of the array.
    menu->setOption(static_cast<_menuoption>(9), true);
    EXPECT_EQ(menu->optionFlags, before);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_OPTION_CHECK + OPTION_LANGUAGE), nullptr);
}
