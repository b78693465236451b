/*
 * Looks up the player's texts in a fixed two-language table and picks the font file that goes with
 * the language. The table is indexed directly by text id, which works because a compile-time check
 * ties each row's position to its id. The calls without a language argument read the stored
 * setting afresh and keep no copy, so a changed language shows at the next call. Text a caller has
 * already fetched stays as it was until it is fetched again.
 */
#include "progress/TextManager.h"

#include "common/Enums.h"
#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"

namespace {

// One text in both languages. The pointers refer to string literals, which live as long as the
// program, so a row owns nothing and the whole table can be constexpr.
struct TextRow {
    // Not used for the lookup itself: it exists so that rowsAreInIdOrder can compare it with the
    // row's position.
    int id;
    // Some texts are fragments meant to be continued. The badge stat rows, such as "\n- Game Over
    // ", begin with a line break and end with a space, and both must survive an edit in either
    // language.
    const char* english;
    // The two language names read the same in both columns, so TEXT_KOREAN yields Hangul even
    // while English is stored. getFont would then name the English font, which is why
    // getKoreanFont exists beside it.
    const char* korean;
};

// One row per _enumText value, in value order. "\n" is a line break inside the text.
// clang-format off
constexpr TextRow kTexts[] = {
    {TEXT_CONQUEST_MODE, "Conquest Mode", "정복 모드"},
    {TEXT_HARDCORE_MODE, "Hardcore Mode", "하드코어 모드"},
    {TEXT_OK, "OK", "확인"},
    {TEXT_CHOOSE_SHIP, "Choose ship", "비행선을 선택하세요"},
    {TEXT_CHOOSE_PLANET, "Choose planet", "행성을 선택하세요"},
    {TEXT_SOUND_EFFECT, "Sound Effect", "효과음 켜기"},
    {TEXT_BACKGROUND_MUSIC, "Background Music", "배경 음악 켜기"},
    {TEXT_HIGH_SENSITIVITY, "High Sensitivity", "더 민감한 움직임"},
    {TEXT_SCREEN_SHAKE, "Screen Shake", "화면 흔들림"},
    {TEXT_LANGUAGE, "Language", "언어 설정(Language)"},
    {TEXT_AUTO_FIRE, "Auto-Fire", "자동 발사"},
    {TEXT_ENGLISH, "English", "English"},
    {TEXT_KOREAN, "한국어", "한국어"},
    {TEXT_SETTINGS, "Settings", "환경 설정"},
    {TEXT_RANK, "Rank", "순위"},
    {TEXT_ACHIEVEMENTS, "Achievements", "도전 과제"},
    {TEXT_SETTINGS_LABEL, "Settings", "환경 설정"},
    {TEXT_START, "Start", "시작"},
    {TEXT_LIGHTNING_LASER, "Lightning Laser", "호버 레이저 - 타겟팅으로 많은 레이저를 발사"},
    {TEXT_FINAL_FLASH, "Final Flash", "파이널 플래쉬 - 매우 강력한 레이저를 앞으로 발사"},
    {TEXT_STEEL_RAIN, "Steel Rain", "스틸 레인 - 화면 가득히 관통형 무기를 발사"},
    {TEXT_GHOST_SHIP, "Ghost Ship", "고스트 - 복제 비행선을 만들어 냄"},
    {TEXT_EMP, "EMP", "EMP - 적기의 공격을 무력화 시킴"},
    {TEXT_TUTORIAL_MOVE, "Drag to move.\nDouble tap to warp.", "화면을 드래그해서 움직이고,\n더블 탭으로 워프하세요!"},
    {TEXT_TUTORIAL_LIFE, "Current Life", "현재 생명"},
    {TEXT_TUTORIAL_SPECIAL, "Special Weapon \"Button\"", "특수 무기 \"버튼\""},
    {TEXT_TUTORIAL_WEAPON_ITEM, "Weapon Item", "웨폰 아이템"},
    {TEXT_TUTORIAL_WARP_REMINDER, "Remember,\nYou can double tap to warp.", "기억하세요,\n화면을 더블 탭 하면 워프합니다."},
    {TEXT_HOVER_TYPE, "Hover Type", "유도형"},
    {TEXT_GENERAL_TYPE, "General Type", "일반형"},
    {TEXT_PASS_THROUGH_TYPE, "Pass Through Type", "관통형"},
    {TEXT_EXPLOSION_TYPE, "Explosion Type", "폭발형"},
    {TEXT_RAINBOW_LASER, "Rainbow Laser", "무지개 레이저"},
    {TEXT_DONT_SHOOT, "Don't shoot. It will shoot back!", "쏘지 마세요! 피격시 반격합니다."},
    {TEXT_BADGE_DEATH_TITLE, "- The God Of Death", "- 죽음의 신"},
    {TEXT_BADGE_SNS_TITLE, "- SNS Addict", "- SNS 중독"},
    {TEXT_BADGE_RICH_TITLE, "- I Am Rich", "- 나는 부자다"},
    {TEXT_BADGE_KILL_TITLE, "- No Mercy", "- 엘리트 파일럿"},
    {TEXT_BADGE_CONQUEROR_TITLE, "- Conqueror", "- 정복자"},
    {TEXT_BADGE_PEACE_TITLE, "- Peace Maker", "- 평화주의자"},
    {TEXT_BADGE_BEGINNER_TITLE, "- The Beginner", "- 여정의 시작"},
    {TEXT_BADGE_WARP_TITLE, "- Warp Master", "- 워프 마스터"},
    {TEXT_BADGE_RUN_TITLE, "- Frequenter", "- 출석왕"},
    {TEXT_BADGE_ENDLESS_TITLE, "- Survivor", "- 생존왕"},
    {TEXT_BADGE_DEATH_STAT, "\n- Game Over ", "\n- 죽음 횟수 "},
    {TEXT_BADGE_SNS_STAT, "\n- SNS Share ", "\n- SNS 공유 "},
    {TEXT_BADGE_RICH_STAT, "\n- Total Coins ", "\n- 코인 획득 "},
    {TEXT_BADGE_KILL_STAT, "\n- Enemy Kills ", "\n- 격추 횟수 "},
    {TEXT_BADGE_CONQUEROR_STAT, "\n- Conquered Planets ", "\n- 정복한 행성 수 "},
    {TEXT_BADGE_PEACE_STAT, "\n- No Weapon Conquer ", "\n- 무기 없이 행성 정복 "},
    {TEXT_BADGE_BEGINNER_STAT, "\n- Complete Tutorial ", "\n- 첫 번째 행성 정복 "},
    {TEXT_BADGE_WARP_STAT, "\n- Warp Count ", "\n- 워프 횟수 "},
    {TEXT_BADGE_RUN_STAT, "\n- Game Run Count ", "\n- 게임 실행 "},
    {TEXT_BADGE_ENDLESS_STAT, "\n- Infinity Mode Time ", "\n- 무한 모드 시간 "},
    {TEXT_TIP_HEADER, "Did you know?\n\n", "유용한 정보\n\n"},
    {TEXT_TIP_1, "Placeholder text 1", "동일 아이템을 4개 모으면 더 강력한 무기를 발사합니다."},
    {TEXT_TIP_2, "Placeholder text 2", "더블 탭 하면 비행선이 그 위치로 워프합니다."},
    {TEXT_TIP_3, "Placeholder text 3", "서로 다른 아이템 4개를 장착하면 무지개 레이저를 발사합니다."},
    {TEXT_TIP_4, "Placeholder text 4", "특정 행성에 유리한 비행선이 존재합니다."},
    {TEXT_TIP_5, "Placeholder text 5", "빨간색 아이템은 관통형 무기를 발사합니다."},
    {TEXT_TIP_6, "Placeholder text 1", "이 게임은 1인 개발자가 만들었습니다."},
    {TEXT_TIP_7, "Placeholder text 2", "하얀색 아이템은 폭발형 무기를 발사합니다."},
    {TEXT_TIP_8, "Placeholder text 3", "파란색 아이템은 유도형 무기를 발사합니다."},
    {TEXT_TIP_9, "Placeholder text 4", "녹색 아이템을 4개 모으면 강력한 레이저를 발사합니다."},
    {TEXT_TIP_10, "Placeholder text 5", "모든 드론은 일회용입니다."},
    {TEXT_TIP_11, "Placeholder text 5", "간절히 원하면 우주가 도와줍니다."},
    {TEXT_TIP_12, "Placeholder text 5", "특수 무기는 아끼지 말고 사용하세요. 사용 횟수에 제약이 없습니다."},
    {TEXT_TIP_13, "Placeholder text 5", "파란색 아이템을 3개 이상 모으면 레이저를 조준해서 발사합니다."},
    {TEXT_TIP_14, "Placeholder text 5", "언어를 영어로 설정하면 이 도움말이 나오지 않습니다. 개발자가 영어를 잘 못하기 때문입니다."},
    {TEXT_TIP_15, "Placeholder text 5", "보유한 코인이 많아지면 구입할 수 있는 드론의 종류가 많아집니다."},
    {TEXT_TIP_16, "Placeholder text 5", "무한 모드는 코인 하나당 5점을 부여합니다."},
    {TEXT_TIP_17, "Placeholder text 5", "게임에 원하시는 점 있으면 연락주세요. 다음 업데이트에 꼭 반영할 수 있도록 노력하겠습니다."},
    {TEXT_TIP_18, "Placeholder text 5", "게임이 많이 어렵다고 느껴지면 코인을 사용하거나 짧은 광고를 보고 파워업! 상태로 도전해보세요."},
    {TEXT_TIP_19, "Placeholder text 5", "빙글빙글 돌아가는 노란색 영롱한 녀석은 선물상자가 아닙니다! 피하세요!"},
    {TEXT_TIP_20, "Placeholder text 5", "보라색 지뢰는 총으로 쏘면 반격을 시작합니다. 쏘지마세요!"},
    {TEXT_TIP_21, "Placeholder text 5", "무료 게임인데 인앱 결제도 없는 착한 게임입니다."},
    {TEXT_TIP_22, "Placeholder text 5", "행성과 우주의 크기는 업데이트를 통해 계속 확장해 나갈 예정입니다."},
    {TEXT_TIP_23, "Placeholder text 5", "인디 게임 많이 사랑해주세요!"},
    {TEXT_TIP_24, "Placeholder text 5", "운석이 몰려나오는 상황에서는, 무지개 레이저가 가장 유리한 무기입니다."},
    {TEXT_TIP_25, "Placeholder text 5", "빠르게 쏟아지는 적들을 상대하려면, 관통형 무기긴 빨간색 아이템이 유리합니다."},
    {TEXT_TIP_26, "Placeholder text 5", "적들의 총알이 너무 많은 행성에선 무기를 무력화 할 수 있는 EMP를 사용해보세요."},
    {TEXT_TIP_27, "Placeholder text 5", "양꼬치엔 칭따오"},
    {TEXT_TIP_28, "Placeholder text 5", "비행선의 움직임을 좀 더 민감하게 하고싶다면 환경 설정에서 민감한 움직임을 설정하세요."},
    {TEXT_TIP_29, "Placeholder text 5", "환경 설정에서 배경 음악과 효과음을 켜거나 끌 수 있습니다."},
    {TEXT_TIP_30, "Placeholder text 5", "환경 설정에서 화면 흔들림 효과를 켜거나 끌 수 있습니다."},
    {TEXT_TIP_31, "Placeholder text 5", "폭발형 무기는 폭발할 때 주변에 있는 모든 적기에게 데미지를 줍니다."},
    {TEXT_TIP_32, "Placeholder text 5", "첫 번째 보스가 레이저를 발사할 때는 가운데로 통과해도 데미지를 입지 않습니다!"},
    {TEXT_TIP_33, "Placeholder text 5", "두 번째 보스의 체력은 아주 높습니다. 강력한 레이저로 대항하세요."},
    {TEXT_TIP_34, "Placeholder text 5", "무한 모드에는 지뢰형 적이 출현하지 않습니다."},
    {TEXT_TIP_35, "Placeholder text 5", "7번 행성에 도전할 땐 강력한 레이저가 절대적으로 유리합니다."},
    {TEXT_TIP_36, "Placeholder text 5", "5번 행성에 도전할 땐 관통형 무기가 절대적으로 유리합니다."},
    {TEXT_TIP_37, "Placeholder text 5", "무한 모드에는 정말 끝이 없습니다."},
    {TEXT_TIP_38, "Placeholder text 5", "드론의 가격은 코인 100개, 300개 등 차별화 되어 있습니다."},
    {TEXT_TIP_39, "Placeholder text 5", "노란색 드론의 가격은 코인 300개입니다."},
    {TEXT_TIP_40, "Placeholder text 5", "핑크색 드론의 가격은 코인 300개입니다."},
    {TEXT_CONQUERED, "conquered!", "정복!"},
    {TEXT_COIN_ACQUIRED, "Coin Acquired", "코인 획득"},
    {TEXT_MENU, "Menu", "메뉴"},
    {TEXT_SELECT_PLANET, "Select Planet", "행성 선택"},
    {TEXT_FAILED, "Failed", "정복 실패"},
    {TEXT_PLANET, "Planet", "행성"},
    {TEXT_TRY_AGAIN, "Try Again", "다시 하기"},
    {TEXT_INFINITY_MODE, "Infinity Mode", "무한 모드"},
    {TEXT_SCORE, "Score : ", "점수 : "},
    {TEXT_RATE_REQUEST, "If you are enjoying this game, please take a spare second to rate it.\n\nYour opinion is greatly appreciated!\n\nYou can skip it by pressing red button.", "여기까지 오다니..!\n\n이쯤되면 꽤 잘하시는 것 같은데, 당신의 무심한듯 시크한, 하지만 사랑 넘치는 리뷰 하나를 받아보고 싶습니다.\n\n재빠른 평가 후 다음 행성에 도전해보세요!"},
    {TEXT_RATE_IT, "Rate it!", "힘차게 리뷰하기!"},
    {TEXT_NOPE, "Nope", "꺼졍"},
    {TEXT_WAVE, "Wave", "웨이브"},
    {TEXT_LAST_WAVE, "Last Wave!", "마지막 웨이브!"},
    {TEXT_READY, "Ready?", "2"},
    {TEXT_WAVE_ONE_OF_FIVE, "Wave 1/5", "1"},
    {TEXT_GO, "Go!", "웨이브 1/5"},
};
// clang-format on

constexpr bool rowsAreInIdOrder() {
    // Walks the rows with the id each one should have. The comparison uses the value before the
    // increment, so row 0 must hold id 0, row 1 id 1 and so on; a swapped, repeated or skipped id
    // ends the walk with false.
    int expected = 0;
    for (const TextRow& row : kTexts)
        if (row.id != expected++) return false;
    // The loop alone would accept a table whose last rows are missing. After 112 matching rows
    // expected is 112, and only then does it equal kTextCount.
    return expected == kTextCount;
}
// getText indexes the table without searching, so a misplaced row would show the wrong text. This
// turns such a mistake into a build error: a new id needs its row at the same position as its enum
// value.
static_assert(rowsAreInIdOrder(), "the text table must hold every id once, in order");

constexpr char kEnglishFont[] = "04b.ttf";
constexpr char kKoreanFont[] = "hanna.ttf";

} // namespace

// The instance is created on the first call and reused afterwards; the language guarantees that
// this happens once even when threads race. It holds no data, so sharing it carries no state
// between callers.
TextManager& TextManager::getInstance() {
    static TextManager instance;
    return instance;
}

// A missing key reads as 0, which is English. The value is only compared and never used as an
// index, so a stray number such as 7 is harmless and also means English.
bool TextManager::storedLanguageIsKorean() {
    return engine::Settings::getInstance().getInt(keys::DataLanguage) == LANG_KOREAN;
}

// Reduces the stored value to one of the two known languages before handing over to the other
// overload, which does the range check and the lookup.
std::string TextManager::getText(int id) const {
    return getText(id, storedLanguageIsKorean() ? LANG_KOREAN : LANG_ENGLISH);
}

std::string TextManager::getText(int id, int language) const {
    // Must come before the lookup, since the array access has no bounds check of its own. Ids -1
    // and 112 both give an empty string.
    if (id < 0 || id >= kTextCount) return {};
    // The literal is copied into the returned string, so the caller may append to it or keep it.
    // Id 2 is TEXT_OK: with LANG_KOREAN it gives "확인", with any other language value "OK".
    return language == LANG_KOREAN ? kTexts[id].korean : kTexts[id].english;
}

// Reads the setting separately from getText. Fetch the text and its font without changing the
// language in between, or Korean text may be paired with the English font.
std::string TextManager::getFont() const {
    return storedLanguageIsKorean() ? kKoreanFont : kEnglishFont;
}

std::string TextManager::getEnglishFont() const {
    return kEnglishFont;
}

std::string TextManager::getKoreanFont() const {
    return kKoreanFont;
}
