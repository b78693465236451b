/*
 * Checks which text and font TextManager gives for a language, and how the stored setting steers
 * that choice. Tests write DataLanguage through store() and then use getText(id) or getFont(),
 * which read it; getText(id, language) takes the language directly and needs nothing stored. The
 * TextManager is one process-wide object, while the settings behind it are replaced for each test,
 * so every check relies on lookups following the current store.
 */
#include "progress/TextManager.h"

#include "ProgressFixture.h"
#include "common/Enums.h"

#include <filesystem>
#include <set>

namespace {

class TextManagerTest : public ProgressFixture {
  protected:
    TextManager& texts = TextManager::getInstance();
};

struct TextCase {
    int id;
    const char* english;
    const char* korean;
};

// Hand-picked rows: plain, multi-line, quoted, blanks at the ends, shared and shuffled-looking ones.
const TextCase kSpotChecks[] = {
    {TEXT_CONQUEST_MODE, "Conquest Mode", "정복 모드"},
    {TEXT_LANGUAGE, "Language", "언어 설정(Language)"},
    {TEXT_KOREAN, "한국어", "한국어"},
    {TEXT_TUTORIAL_MOVE, "Drag to move.\nDouble tap to warp.",
     "화면을 드래그해서 움직이고,\n더블 탭으로 워프하세요!"},
    {TEXT_TUTORIAL_SPECIAL, "Special Weapon \"Button\"", "특수 무기 \"버튼\""},
    {TEXT_DONT_SHOOT, "Don't shoot. It will shoot back!", "쏘지 마세요! 피격시 반격합니다."},
    {TEXT_BADGE_KILL_STAT, "\n- Enemy Kills ", "\n- 격추 횟수 "},
    {TEXT_TIP_HEADER, "Did you know?\n\n", "유용한 정보\n\n"},
    {TEXT_TIP_6, "Placeholder text 1", "이 게임은 1인 개발자가 만들었습니다."},
    {TEXT_TIP_27, "Placeholder text 5", "양꼬치엔 칭따오"},
    {TEXT_SCORE, "Score : ", "점수 : "},
    {TEXT_RATE_REQUEST,
     "If you are enjoying this game, please take a spare second to rate it.\n\nYour opinion is greatly "
     "appreciated!\n\nYou can skip it by pressing red button.",
     "여기까지 오다니..!\n\n이쯤되면 꽤 잘하시는 것 같은데, 당신의 무심한듯 시크한, 하지만 사랑 넘치는 리뷰 "
     "하나를 받아보고 싶습니다.\n\n재빠른 평가 후 다음 행성에 도전해보세요!"},
    {TEXT_READY, "Ready?", "2"},
    {TEXT_WAVE_ONE_OF_FIVE, "Wave 1/5", "1"},
    {TEXT_GO, "Go!", "웨이브 1/5"},
};

} // namespace

TEST_F(TextManagerTest, SpotCheckedTextsInBothLanguages) {
    for (const TextCase& c : kSpotChecks) {
        // The language is switched before each lookup on the same TextManager, so a text
        // remembered from the previous language would fail here.
        store().setInt("DataLanguage", LANG_ENGLISH);
        EXPECT_EQ(texts.getText(c.id), c.english) << c.id;
        store().setInt("DataLanguage", LANG_KOREAN);
        EXPECT_EQ(texts.getText(c.id), c.korean) << c.id;
    }
}

TEST_F(TextManagerTest, EveryIdHasTextInBothLanguagesAndOthersAreEmpty) {
    for (int id = 0; id < kTextCount; ++id) {
        EXPECT_FALSE(texts.getText(id, LANG_ENGLISH).empty()) << id;
        EXPECT_FALSE(texts.getText(id, LANG_KOREAN).empty()) << id;
    }
    // 112 and up must give empty text while every id below kTextCount must not, so both loops hold
    // only with kTextCount at most 112; a text added at id 112 means changing this list.
    for (int id : {-1, 112, 113, 100000, -100000}) {
        EXPECT_EQ(texts.getText(id, LANG_ENGLISH), "") << id;
        EXPECT_EQ(texts.getText(id, LANG_KOREAN), "") << id;
        store().setInt("DataLanguage", LANG_KOREAN);
        EXPECT_EQ(texts.getText(id), "") << id;
    }
}

TEST_F(TextManagerTest, EnglishTipsArePlaceholdersKoreanTipsAreDistinct) {
    // The set drops duplicates, so a size of 40 after the loop means no two Korean tips are equal.
    std::set<std::string> korean;
    for (int id = TEXT_TIP_1; id <= TEXT_TIP_40; ++id) {
        std::string english = texts.getText(id, LANG_ENGLISH);
        // rfind with position 0 can match only at the start, which makes this a prefix test: 0 on
        // a match, npos otherwise.
        EXPECT_EQ(english.rfind("Placeholder text ", 0), 0u) << id;
        korean.insert(texts.getText(id, LANG_KOREAN));
    }
    EXPECT_EQ(korean.size(), 40u);
}

TEST_F(TextManagerTest, LanguageAndFontFollowTheStoredValue) {
    struct Case {
        bool stored;
        int language;
        bool korean;
    };
    // A missing value and the unknown values 2 and -1 all select English. In the first case
    // nothing is written, and its language 0 only labels failures.
    for (Case c : {Case{false, 0, false}, Case{true, LANG_ENGLISH, false}, Case{true, LANG_KOREAN, true},
                   Case{true, 2, false}, Case{true, -1, false}}) {
        // The instance is dropped before its file is removed, so the next store() call starts
        // without the previous case's value.
        engine::Settings::resetInstance();
        std::filesystem::remove(dir.file("settings.db"));
        if (c.stored) store().setInt("DataLanguage", c.language);
        EXPECT_EQ(texts.getText(TEXT_SETTINGS), c.korean ? "환경 설정" : "Settings") << c.language;
        EXPECT_EQ(texts.getText(TEXT_SETTINGS), texts.getText(TEXT_SETTINGS_LABEL));
        EXPECT_EQ(texts.getFont(), c.korean ? "hanna.ttf" : "04b.ttf") << c.language;
        EXPECT_EQ(texts.getEnglishFont(), "04b.ttf");
        EXPECT_EQ(texts.getKoreanFont(), "hanna.ttf");
    }
}
