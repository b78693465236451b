#pragma once
// The desktop's leaderboard screen: the best local scores of both boards over the running scene.

#include "engine/core/Label.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/ModalOverlay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Full-screen list of the local leaderboards (title, then per board its name and ranked rows of
/// score and date). A tap anywhere or the back key closes it; nothing below hears either.
class LeaderboardOverlay : public ModalOverlay {
  public:
    /// Tag of the overlay in the running scene.
    static constexpr int kTag = 0x51D0;
    /// Tag of the name line's "Change name" label.
    static constexpr int kNameButtonTag = 0x51D1;
    /// Tag of the daily challenge's button (its label).
    static constexpr int kDailyButtonTag = 0x51D2;
    /// Tags of the watch buttons' labels, from the top.
    static constexpr int kFirstWatchTag = 0x5200;

    /// Builds the overlay for `boards` (in the order shown); never null.
    static engine::Ptr<LeaderboardOverlay>
    create(const std::vector<DesktopPlatformBridge::Leaderboard>& boards);
    /// Shows `boards` over the running scene, replacing an overlay already open; null without a scene.
    static LeaderboardOverlay* show(const std::vector<DesktopPlatformBridge::Leaderboard>& boards);
    /// Redraws the overlay already open with `boards` (online answers that came in); null when none is open.
    static LeaderboardOverlay* refresh(const std::vector<DesktopPlatformBridge::Leaderboard>& boards);
    /// The player as the online boards know them: the name shown (being typed, while it is) and a
    /// note under it (why a new name was refused).
    struct Player {
        std::string name;
        std::string note;
    };
    /// Where the overlay reads the player from (nullopt: no games service, no name line); the name
    /// line's button calls `changeName`.
    static void setPlayerSource(std::function<std::optional<Player>()> source,
                                std::function<void()> changeName);
    /// The day's challenge as the overlay shows it beside the daily board: what it is, once the service
    /// said, or that it could not say (`failed`).
    struct Daily {
        std::optional<DailyChallenge> challenge;
        bool failed = false;
    };
    /// Where the overlay reads the day's challenge from (nullopt: no games service, no entry); its
    /// button (a tap, or Enter) closes the overlay, then calls `start`.
    static void setDailySource(std::function<std::optional<Daily>()> source, std::function<void()> start);
    /// A button of the open overlay, for keys and pads that walk the buttons instead of a finger.
    struct Button {
        int tag;
        engine::Rect box; ///< scene units
    };
    /// The buttons of the overlay open in the running scene: the day's challenge first (the focus
    /// starts on it), then top to bottom; none when it is closed.
    static std::vector<Button> openButtons();
    /// Called with a run's id when its watch button is tapped (the bridge fetches and plays it).
    static void setWatchHandler(std::function<void(int64_t run)> handler);
    /// Rows each column shows when the online boards stand beside the local ones.
    static constexpr int kRowsBesideOnline = 4;
    /// The date column of a score recorded at `seconds` since the Unix epoch: local "YYYY-MM-DD".
    static std::string dateText(int64_t seconds);

  protected:
    LeaderboardOverlay() = default;
    void onTap() override { close(); }
    /// A tap on a top run's watch button watches it; anywhere else closes the overlay.
    void onTapAt(const engine::Vec2& where) override;
    void onBackKey() override { close(); }
    /// Enter starts the day's challenge when it is offered.
    void onEnterKey() override;

  private:
    void build(const std::vector<DesktopPlatformBridge::Leaderboard>& boards);
    /// Adds one board's header and rows from height `top` down; returns the height below them.
    float addBoard(const DesktopPlatformBridge::Leaderboard& board, float top);
    void addRow(int rank, const engine::ScoreTable::Entry& entry, float y);
    /// The online column of a board from height `top` down: its rows, then the player's own place.
    float addOnlineColumn(const DesktopPlatformBridge::Leaderboard& board, float top);
    void addOnlineRow(const OnlineEntry& entry, float y, bool mine);
    /// The local column beside an online one: at most kRowsBesideOnline rows of rank and score.
    float addLocalColumn(const DesktopPlatformBridge::Leaderboard& board, float top);
    /// Adds a label; returns it (null when the font cannot draw it).
    engine::Label* addText(const std::string& text, const std::string& font, float size,
                           const engine::Color3B& color, const engine::Vec2& at, const engine::Vec2& anchor);

    float width = 0.0f, height = 0.0f, scale = 1.0f;
    bool online = false; ///< two columns: this device's scores and the online board
    /// The watch buttons: where each sits (scene units, half extents) and the run it plays.
    struct WatchButton {
        engine::Vec2 centre;
        engine::Vec2 half;
        int64_t run = 0;
    };
    std::vector<WatchButton> watchButtons;
    /// The name line's button: where it sits (scene units, half extents); zero when there is none.
    engine::Vec2 nameButtonCentre, nameButtonHalf;
    void addPlayerLine(const Player& player);
    /// The day's challenge beside the daily board from height `top` down: its day, planet and ship,
    /// and the button that starts it; returns the height below them.
    float addDailyColumn(float top);
    /// Closes the overlay and starts the day's challenge.
    void startDaily();
    /// The daily challenge's button: where it sits (scene units, half extents); zero when there is none.
    engine::Vec2 dailyButtonCentre, dailyButtonHalf;
};
