/*
 * Turns the storage's recovery reports into sentences for the player and puts them on screen. A
 * running scene is required first; then the waiting reports are taken, each is logged and worded,
 * and the joined text goes to SavedNotice as a single notice. The sentence depends on which store
 * the report's path names, whether a copy's time is present, and whether the report says data was
 * lost or the store is empty.
 */
#include "platform/RecoveryNotice.h"

#include "common/Enums.h"
#include "common/LogColor.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "platform/SavedNotice.h"
#include "progress/StoredKeys.h"

#include <ctime>

using engine::StoreRecovery;

namespace {

/// The sentences of one case in both languages; "%s" is the copy's date and time.
struct Wording {
    const char* english;
    const char* korean;
};

// Progress is the settings store; the local leaderboards are scores.db.
constexpr Wording kProgressRestored{"Progress restored from the copy of %s",
                                    "%s 사본에서 진행 상황을 복구했습니다"};
constexpr Wording kProgressRestoredLastLost{
    "Progress restored from the copy of %s; the last run could not be recovered",
    "%s 사본에서 진행 상황을 복구했습니다. 마지막 플레이는 복구하지 못했습니다"};
constexpr Wording kProgressLost{"Saved progress could not be recovered and no copy of it was kept",
                                "저장된 진행 상황을 복구하지 못했고 남은 사본도 없습니다"};
constexpr Wording kProgressLastLost{"The last run could not be recovered",
                                    "마지막 플레이는 복구하지 못했습니다"};
constexpr Wording kBoardsRestored{"Local leaderboards restored from the copy of %s",
                                  "%s 사본에서 로컬 리더보드를 복구했습니다"};
constexpr Wording kBoardsRestoredLastLost{
    "Local leaderboards restored from the copy of %s; the last scores could not be recovered",
    "%s 사본에서 로컬 리더보드를 복구했습니다. 마지막 점수는 복구하지 못했습니다"};
constexpr Wording kBoardsLost{"The local leaderboards could not be recovered and no copy of them was kept",
                              "로컬 리더보드를 복구하지 못했고 남은 사본도 없습니다"};
constexpr Wording kBoardsLastLost{"The last scores could not be recovered",
                                  "마지막 점수는 복구하지 못했습니다"};

// Tells the leaderboards from the progress store by the end of the path, so "data/scores.db"
// matches whatever its folder. The size test must come first: for a path shorter than the name the
// subtraction would wrap around.
bool isScoreBoard(const std::string& path) {
    const std::string name = "scores.db";
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// Without a copy time nothing was restored, so `empty` picks between everything lost and only the
// latest part lost. With a copy time, `lost` decides whether the sentence also admits a gap.
const Wording& wordingFor(const StoreRecovery::Report& report) {
    bool boards = isScoreBoard(report.path);
    if (!report.copyTime && report.empty) return boards ? kBoardsLost : kProgressLost;
    if (!report.copyTime) return boards ? kBoardsLastLost : kProgressLastLost;
    if (report.lost) return boards ? kBoardsRestoredLastLost : kProgressRestoredLastLost;
    return boards ? kBoardsRestored : kProgressRestored;
}

std::string localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // A four-digit year gives 16 characters and the terminator, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

std::string RecoveryNotice::detail(const StoreRecovery::Report& report, int language) {
    const Wording& wording = wordingFor(report);
    std::string format = language == LANG_KOREAN ? wording.korean : wording.english;
    size_t at = format.find("%s");
    // The sentences chosen when copyTime is absent have no "%s", so the fallback 0 never shows up
    // as a date in 1970.
    if (at != std::string::npos) format.replace(at, 2, localTime(report.copyTime.value_or(0)));
    return format;
}

bool RecoveryNotice::showWaiting() {
    // Checked before take(), so that reports are not taken while there is no scene to show them
    // on.
    if (!engine::Director::getInstance().getRunningScene()) return false;
    std::vector<StoreRecovery::Report> reports = StoreRecovery::take();
    if (reports.empty()) return false;
    int language = engine::Settings::getInstance().getInt(keys::DataLanguage);
    std::string text;
    for (const StoreRecovery::Report& report : reports) {
        LogColor::red("[ERROR] %s", StoreRecovery::describe(report).c_str());
        // One line for each report, with no line break before the first.
        text += (text.empty() ? "" : "\n") + detail(report, language);
    }
    return SavedNotice::showDamaged(text) != nullptr;
}
