/*
 * Holds a fixed table of overlay words in English and Korean and finds them by a linear search on
 * the word's enum value. The short lookup reads the stored language and passes it to the
 * two-argument one, which does the search. The font comes from the text manager instead of the
 * table.
 */
#include "platform/OverlayText.h"

#include "common/Enums.h"
#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"

#include <array>

namespace {

/// One overlay word in both languages.
struct OverlayWordRow {
    _overlayword word;
    const char* english;
    const char* korean;
};

// Row order is free because lookups compare the word, but keep OVERLAY_LEADERBOARDS first. The
// array is sized by the enum's count, so an extra row fails to compile, while a forgotten one
// leaves a zeroed row at the end that carries word 0 and null texts.
constexpr std::array<OverlayWordRow, OVERLAY_WORD_COUNT> kWords{{
    {OVERLAY_LEADERBOARDS, "Leaderboards", "리더보드"},
    {OVERLAY_CONQUEST_BOARD, "Planets Conquered", "정복한 행성"},
    {OVERLAY_INFINITY_BOARD, "Infinity Mode", "무한 모드"},
    {OVERLAY_NO_SCORES, "No scores yet", "아직 기록이 없습니다"},
    {OVERLAY_TAP_TO_CLOSE, "Tap to close", "터치하면 닫힙니다"},
    {OVERLAY_SPONSOR, "Sponsor message", "스폰서 메시지"},
    {OVERLAY_SAVED, "Saved", "저장됨"},
    {OVERLAY_NOT_KEPT, "Progress will not be kept", "진행 상황이 저장되지 않습니다"},
    {OVERLAY_PAUSED, "Paused", "일시 정지"},
    {OVERLAY_RESUME, "Resume", "계속하기"},
    {OVERLAY_QUIT, "Quit", "종료"},
    {OVERLAY_DATA_DAMAGED, "Saved data was damaged", "저장된 데이터가 손상되었습니다"},
    {OVERLAY_QUIT_QUESTION, "Quit the game?", "게임을 종료할까요?"},
    {OVERLAY_YES, "Yes", "예"},
    {OVERLAY_NO, "No", "아니요"},
    {OVERLAY_STEER, "steer", "조종"},
    {OVERLAY_FIRE, "fire", "발사"},
    {OVERLAY_WARP, "warp", "워프"},
    {OVERLAY_SPECIAL, "special weapon", "특수 무기"},
    {OVERLAY_PAUSE, "pause", "일시 정지"},
    {OVERLAY_CONTROLS, "Controls", "조작법"},
    {OVERLAY_DAILY_BOARD, "Daily Challenge", "오늘의 도전"},
    {OVERLAY_THIS_DEVICE, "This device", "이 기기"},
    {OVERLAY_ONLINE, "Online", "온라인"},
    {OVERLAY_YOU, "You", "나"},
    {OVERLAY_LOADING, "Loading", "불러오는 중"},
    {OVERLAY_OFFLINE, "Offline", "오프라인"},
    {OVERLAY_WATCH, "Watch", "보기"},
    {OVERLAY_CHANGE_NAME, "Change name", "이름 바꾸기"},
    {OVERLAY_NAME_PROMPT, "Your name on the online boards", "온라인 순위표에 쓸 이름"},
    {OVERLAY_PLANET, "Planet", "행성"},
    {OVERLAY_PLAY_DAILY, "Play", "도전하기"},
}};

} // namespace

std::string OverlayText::get(_overlayword word) {
    // Read again on each call, so a changed language shows at the next lookup.
    return get(word, engine::Settings::getInstance().getInt(keys::DataLanguage));
}

std::string OverlayText::get(_overlayword word, int language) {
    for (const OverlayWordRow& row : kWords) {
        // Any language other than Korean falls back to English: OVERLAY_YES gives "예" for
        // LANG_KOREAN and "Yes" for everything else.
        if (row.word == word) return language == LANG_KOREAN ? row.korean : row.english;
    }
    // Reached by OVERLAY_WORD_COUNT, for example, which has no row.
    return "";
}

std::string OverlayText::font() {
    return TextManager::getInstance().getFont();
}
