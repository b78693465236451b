/*
 * Wires the desktop bridge and the overlays together in both directions. The bridge's hooks open
 * or redraw overlays when the game asks for something, while the leaderboard's handlers call back
 * into the bridge to watch a run, change the name or start the daily challenge. Those handlers
 * hold a reference to the bridge, so it has to outlive them.
 */
#include "platform/DesktopOverlays.h"

#include "common/LogColor.h"
#include "platform/LeaderboardOverlay.h"
#include "platform/SavedNotice.h"
#include "platform/SponsorCountdown.h"

void DesktopOverlays::attach(DesktopPlatformBridge& bridge) {
    bridge.onShowLeaderboard = [](const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
        LeaderboardOverlay::show(boards);
    };
    bridge.onUpdateLeaderboard = [](const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
        LeaderboardOverlay::refresh(boards);
    };
    bridge.onPlayVideo = [](const std::string& network) {
        if (!SponsorCountdown::play(network))
            LogColor::red("[ERROR] %s video: no scene to show it on, or one is playing", network.c_str());
    };
    LeaderboardOverlay::setWatchHandler([&bridge](int64_t run) { bridge.watchRun(run); });
    LeaderboardOverlay::setPlayerSource(
        [&bridge]() -> std::optional<LeaderboardOverlay::Player> {
            if (!bridge.online()) return std::nullopt;
            return LeaderboardOverlay::Player{bridge.shownName(), bridge.nameNote()};
        },
        [&bridge] { bridge.askName(); });
    LeaderboardOverlay::setDailySource(
        [&bridge]() -> std::optional<LeaderboardOverlay::Daily> {
            std::optional<DesktopPlatformBridge::DailyEntry> entry = bridge.dailyEntry();
            if (!entry) return std::nullopt;
            // An entry with neither a challenge nor a problem is still waiting, which the overlay
            // shows as loading rather than offline.
            return LeaderboardOverlay::Daily{entry->challenge, !entry->problem.empty()};
        },
        [&bridge] { bridge.startDaily(); });
    bridge.onShareSaved = [](const std::string& imagePath) { SavedNotice::show(imagePath); };
}
