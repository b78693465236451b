/*
 * Draws the leaderboards over the running scene and turns taps into calls on handlers held in
 * function statics. build() lays everything out from the top downwards in design units, with each
 * board or column returning where the next may start, and the hit areas of the buttons are
 * recorded as they are drawn. onTapAt() and openButtons() work from those recorded areas, where a
 * zero half-width means that the daily or name button is absent. New data does not change the
 * nodes in place: refresh() replaces the open overlay with a freshly built one.
 */
#include "platform/LeaderboardOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "platform/OverlayText.h"
#include "progress/TextManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <string_view>

using namespace engine;

namespace {

/// Heights are laid out for the menu's design height and scaled to the visible one.
constexpr float kDesignHeight = 1156.0f;
constexpr uint8_t kBackdropAlpha = 245;
constexpr Color3B kTitleColor{0, 255, 255};
constexpr Color3B kHeaderColor{255, 255, 255};
constexpr Color3B kRankColor{27, 227, 139};
constexpr Color3B kScoreColor{255, 255, 255};
constexpr Color3B kDateColor{150, 160, 170};
constexpr Color3B kHintColor{120, 130, 140};
constexpr Color3B kNameColor{255, 220, 120};
constexpr Color3B kMineColor{0, 255, 255};
constexpr Color3B kWatchColor{27, 227, 139};
constexpr Color3B kNoteColor{255, 120, 120};

/// The name shown for each board id.
struct BoardTitle {
    std::string_view id;
    _overlayword word;
};

constexpr std::array<BoardTitle, 3> kBoardTitles{{
    {PlatformBridge::kConquestBoard, OVERLAY_CONQUEST_BOARD},
    {PlatformBridge::kInfinityBoard, OVERLAY_INFINITY_BOARD},
    {DesktopPlatformBridge::kDailyBoard, OVERLAY_DAILY_BOARD},
}};

std::string boardTitle(const std::string& id) {
    for (const BoardTitle& title : kBoardTitles) {
        if (title.id == id) return OverlayText::get(title.word);
    }
    // An id without a title is shown as it stands.
    return id;
}

/// Vertical layout, in design units from the top of the screen.
constexpr float kTitleY = 70.0f;
constexpr float kLineY = 115.0f;
// Without online boards, two full boards of ten rows fit above the hint: the first runs from 170
// to 170 + 52 + 10 * 36 = 582, the second from 618 to 1030, and the hint is centred at 1110.
constexpr float kFirstBoardY = 170.0f;
constexpr float kHeaderHeight = 52.0f;
constexpr float kRowHeight = 36.0f;
constexpr float kBoardGap = 36.0f;
constexpr float kHintY = 1110.0f;
constexpr float kPlayerY = 140.0f;

// The handler is kept outside the overlay, since refresh() builds a new one and must not lose it.
// Until it is set it is empty, so it is tested before the call.
std::function<void(int64_t)>& watchHandler() {
    static std::function<void(int64_t)> handler;
    return handler;
}

struct PlayerSource {
    std::function<std::optional<LeaderboardOverlay::Player>()> read;
    std::function<void()> changeName;
};

PlayerSource& playerSource() {
    static PlayerSource source;
    return source;
}

struct DailySource {
    std::function<std::optional<LeaderboardOverlay::Daily>()> read;
    std::function<void()> start;
};

DailySource& dailySource() {
    static DailySource source;
    return source;
}

/// The button art under the daily challenge's button (the pause screen's), at `width` scene units.
constexpr const char* kButtonArt = "btn_green.png";
constexpr float kDailyButtonWidth = 0.3f; ///< of the visible width
constexpr float kDailyColumnX = 0.08f;

// Edges count as inside. `half` is half the width and height, so a centre of 100 with a half of 20
// takes 80 to 120.
bool inside(const Vec2& where, const Vec2& centre, const Vec2& half) {
    return std::abs(where.x - centre.x) <= half.x && std::abs(where.y - centre.y) <= half.y;
}

} // namespace

Ptr<LeaderboardOverlay>
LeaderboardOverlay::create(const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
    Ptr<LeaderboardOverlay> overlay(new LeaderboardOverlay());
    overlay->init();
    overlay->build(boards);
    return overlay;
}

LeaderboardOverlay* LeaderboardOverlay::show(const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // An overlay already open is closed first, so that kTag is free to find the new one.
    if (auto* open = dynamic_cast<LeaderboardOverlay*>(scene->getChildByTag(kTag))) open->close();
    Ptr<LeaderboardOverlay> overlay = create(boards);
    overlay->addToRunningScene(kTag);
    return overlay.get();
}

LeaderboardOverlay*
LeaderboardOverlay::refresh(const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
    Scene* scene = Director::getInstance().getRunningScene();
    // Answers may come in after the player has closed the boards; without this test they would
    // open them again.
    if (!scene || !dynamic_cast<LeaderboardOverlay*>(scene->getChildByTag(kTag))) return nullptr;
    return show(boards);
}

std::string LeaderboardOverlay::dateText(int64_t seconds) {
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local)) return "";
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void LeaderboardOverlay::build(const std::vector<DesktopPlatformBridge::Leaderboard>& boards) {
    watchButtons.clear();
    dailyButtonHalf = {};
    Size visible = Director::getInstance().getVisibleSize();
    width = visible.width;
    height = visible.height;
    // Design heights are multiplied by this: at a visible height of 578 the scale is 0.5, and a
    // row of 36 units takes 18.
    scale = height / kDesignHeight;
    addBackdrop(kBackdropAlpha);
    const std::string font = OverlayText::font();
    addText(OverlayText::get(OVERLAY_LEADERBOARDS), font, 48.0f, kTitleColor,
            {0.5f * width, height - kTitleY * scale}, {0.5f, 0.5f});
    if (Ptr<Sprite> line = Sprite::create("menu_line_bold.png")) {
        line->setScale(0.8f * width / line->getContentSize().width, 1.2f);
        line->setPosition(0.5f * width, height - kLineY * scale);
        addChild(line);
    }
    online = false;
    // One board asked for online is enough to put the whole overlay in two columns, so this has to
    // be known before addBoard() runs.
    for (const DesktopPlatformBridge::Leaderboard& board : boards) online = online || board.onlineAsked;
    float top = kFirstBoardY;
    nameButtonHalf = {};
    std::optional<Player> player = playerSource().read ? playerSource().read() : std::nullopt;
    if (online && player) {
        addPlayerLine(*player);
        // Makes half a row of room for the player line: the line is centred at 140 and its note
        // about 25 units lower, at 165, so the first board moves from 170 to 188.
        top += 0.5f * kRowHeight;
    }
    for (const DesktopPlatformBridge::Leaderboard& board : boards) top = addBoard(board, top) + kBoardGap;
    addText(OverlayText::get(OVERLAY_TAP_TO_CLOSE), font, 26.0f, kHintColor,
            {0.5f * width, height - kHintY * scale}, {0.5f, 0.5f});
}

float LeaderboardOverlay::addBoard(const DesktopPlatformBridge::Leaderboard& board, float top) {
    // `top` counts downwards while scene y grows upwards. At scale 1 and a height of 1156, a board
    // at 170 has its header centred 196 units down, at y 960.
    float headerY = height - (top + 0.5f * kHeaderHeight) * scale;
    if (Ptr<Sprite> band = Sprite::create("item_background.png")) {
        const Size& size = band->getContentSize();
        band->setScale(0.9f * width / size.width, kHeaderHeight * scale / size.height);
        band->setPosition(0.5f * width, headerY);
        addChild(band);
    }
    addText(boardTitle(board.id), OverlayText::font(), 32.0f, kHeaderColor, {0.1f * width, headerY},
            {0.0f, 0.5f});
    float y = top + kHeaderHeight;
    if (online) {
        float left =
            board.id == DesktopPlatformBridge::kDailyBoard ? addDailyColumn(y) : addLocalColumn(board, y);
        // The next board must clear the longer of the two columns. With a local column ending at
        // 400 and an online one at 436, this board ends at 436.
        return std::max(left, addOnlineColumn(board, y));
    }
    if (board.best.empty()) {
        addText(OverlayText::get(OVERLAY_NO_SCORES), OverlayText::font(), 26.0f, kDateColor,
                {0.5f * width, height - (y + 0.5f * kRowHeight) * scale}, {0.5f, 0.5f});
        return y + kRowHeight;
    }
    int rank = 1;
    for (const ScoreTable::Entry& entry : board.best) {
        addRow(rank++, entry, height - (y + 0.5f * kRowHeight) * scale);
        y += kRowHeight;
    }
    return y;
}

void LeaderboardOverlay::addRow(int rank, const ScoreTable::Entry& entry, float y) {
    const std::string digits = TextManager::getInstance().getEnglishFont();
    // Rank, score and date are anchored on their right edge, so the digits line up whatever their
    // count.
    addText(std::to_string(rank) + ".", digits, 28.0f, kRankColor, {0.2f * width, y}, {1.0f, 0.5f});
    addText(std::to_string(entry.score), digits, 28.0f, kScoreColor, {0.5f * width, y}, {1.0f, 0.5f});
    addText(dateText(entry.time), digits, 24.0f, kDateColor, {0.9f * width, y}, {1.0f, 0.5f});
}

Label* LeaderboardOverlay::addText(const std::string& text, const std::string& font, float size,
                                   const Color3B& color, const Vec2& at, const Vec2& anchor) {
    // The size is scaled as the positions are. A label that cannot be made gives null, so callers
    // test the result before tagging it.
    Ptr<Label> label = Label::createWithTTF(text, font, size * scale);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, 1);
    return label.get();
}

namespace {

/// The font a name needs: the Korean one when it holds Hangul, else the digits' font.
std::string nameFont(const std::string& name) {
    // Any byte from 0x80 up picks the Korean font, so in UTF-8 this goes for every non-ASCII
    // character, not Hangul alone. An empty name takes the digits' font.
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return TextManager::getInstance().getKoreanFont();
    }
    return TextManager::getInstance().getEnglishFont();
}

} // namespace

// Keeps its anchors between 0.08 and 0.36 of the width, as the online column starts at 0.44. An
// empty board still takes the heading and one row.
float LeaderboardOverlay::addLocalColumn(const DesktopPlatformBridge::Leaderboard& board, float top) {
    const std::string digits = TextManager::getInstance().getEnglishFont();
    auto rowY = [&](float y) { return height - (y + 0.5f * kRowHeight) * scale; };
    addText(OverlayText::get(OVERLAY_THIS_DEVICE), OverlayText::font(), 22.0f, kDateColor,
            {0.08f * width, rowY(top)}, {0.0f, 0.5f});
    float y = top + kRowHeight;
    if (board.best.empty()) {
        addText(OverlayText::get(OVERLAY_NO_SCORES), OverlayText::font(), 20.0f, kDateColor,
                {0.08f * width, rowY(y)}, {0.0f, 0.5f});
        return y + kRowHeight;
    }
    int rank = 1;
    for (const ScoreTable::Entry& entry : board.best) {
        // `rank` is the row about to be drawn, so the loop stops after kRowsBesideOnline rows.
        if (rank > kRowsBesideOnline) break;
        addText(std::to_string(rank++) + ".", digits, 26.0f, kRankColor, {0.14f * width, rowY(y)},
                {1.0f, 0.5f});
        addText(std::to_string(entry.score), digits, 26.0f, kScoreColor, {0.36f * width, rowY(y)},
                {1.0f, 0.5f});
        y += kRowHeight;
    }
    return y;
}

float LeaderboardOverlay::addOnlineColumn(const DesktopPlatformBridge::Leaderboard& board, float top) {
    auto rowY = [&](float y) { return height - (y + 0.5f * kRowHeight) * scale; };
    addText(OverlayText::get(OVERLAY_ONLINE), OverlayText::font(), 22.0f, kDateColor,
            {0.44f * width, rowY(top)}, {0.0f, 0.5f});
    float y = top + kRowHeight;
    // OVERLAY_WORD_COUNT serves here as the mark for no note: the column then has rows to show.
    _overlayword note = OVERLAY_WORD_COUNT;
    if (!board.online)
        note = board.onlineProblem.empty() ? OVERLAY_LOADING : OVERLAY_OFFLINE;
    else if (board.online->entries.empty())
        note = OVERLAY_NO_SCORES;
    if (note != OVERLAY_WORD_COUNT) {
        addText(OverlayText::get(note), OverlayText::font(), 20.0f, kDateColor, {0.44f * width, rowY(y)},
                {0.0f, 0.5f});
        return y + kRowHeight;
    }
    const OnlineBoard& online = *board.online;
    int shown = 0;
    bool meShown = false;
    for (const OnlineEntry& entry : online.entries) {
        if (shown++ == kRowsBesideOnline) break;
        // The player's row is recognised by its run id, which does not depend on the name shown.
        bool mine = online.me && online.me->run == entry.run;
        meShown = meShown || mine;
        addOnlineRow(entry, rowY(y), mine);
        y += kRowHeight;
    }
    // The player's own entry is added below when the rows above did not include it, and keeps its
    // own rank. A player ranked 42 thus sees the top rows followed by row 42.
    if (online.me && !meShown) {
        addOnlineRow(*online.me, rowY(y), true);
        y += kRowHeight;
    }
    return y;
}

void LeaderboardOverlay::addOnlineRow(const OnlineEntry& entry, float y, bool mine) {
    const std::string digits = TextManager::getInstance().getEnglishFont();
    std::string name = mine ? OverlayText::get(OVERLAY_YOU) : entry.name;
    addText(std::to_string(entry.rank) + ".", digits, 24.0f, mine ? kMineColor : kRankColor,
            {0.52f * width, y}, {1.0f, 0.5f});
    addText(name, mine ? OverlayText::font() : nameFont(name), 22.0f, mine ? kMineColor : kNameColor,
            {0.54f * width, y}, {0.0f, 0.5f});
    addText(std::to_string(entry.score), digits, 24.0f, kScoreColor, {0.84f * width, y}, {1.0f, 0.5f});
    // Without a positive run id the row gets neither the watch label nor a hit area.
    if (entry.run <= 0) return;
    if (Label* button = addText(OverlayText::get(OVERLAY_WATCH), OverlayText::font(), 18.0f, kWatchColor,
                                {0.955f * width, y}, {1.0f, 0.5f}))
        button->setTag(kFirstWatchTag + int(watchButtons.size()));
    // The tag above used the size before this push, so kFirstWatchTag + i belongs to
    // watchButtons[i], the numbering openButtons() relies on. The area spans 0.85 to 0.97 of the
    // width and one row in height, and is recorded even when the label could not be made.
    watchButtons.push_back({{0.91f * width, y}, {0.06f * width, 0.5f * kRowHeight * scale}, entry.run});
}

void LeaderboardOverlay::setWatchHandler(std::function<void(int64_t run)> handler) {
    watchHandler() = std::move(handler);
}

void LeaderboardOverlay::setPlayerSource(std::function<std::optional<Player>()> source,
                                         std::function<void()> changeName) {
    playerSource() = {std::move(source), std::move(changeName)};
}

void LeaderboardOverlay::setDailySource(std::function<std::optional<Daily>()> source,
                                        std::function<void()> start) {
    dailySource() = {std::move(source), std::move(start)};
}

std::vector<LeaderboardOverlay::Button> LeaderboardOverlay::openButtons() {
    Scene* scene = Director::getInstance().getRunningScene();
    auto* open = scene ? dynamic_cast<LeaderboardOverlay*>(scene->getChildByTag(kTag)) : nullptr;
    if (!open) return {};
    std::vector<Button> buttons;
    auto add = [&buttons](int tag, const Vec2& centre, const Vec2& half) {
        if (half.x > 0.0f) buttons.push_back({tag, Rect(centre - half, Size(2 * half.x, 2 * half.y))});
    };
    add(kNameButtonTag, open->nameButtonCentre, open->nameButtonHalf);
    for (size_t i = 0; i < open->watchButtons.size(); ++i)
        add(kFirstWatchTag + int(i), open->watchButtons[i].centre, open->watchButtons[i].half);
    add(kDailyButtonTag, open->dailyButtonCentre, open->dailyButtonHalf);
    // Scene y grows upwards, so the highest box comes first and the order runs from top to bottom;
    // buttons level with each other keep the order they were added in.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Button& a, const Button& b) { return a.box.getMaxY() > b.box.getMaxY(); });
    // The day's challenge is the overlay's own action (Enter starts it), so the focus starts there.
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const Button& button) { return button.tag == kDailyButtonTag; });
    return buttons;
}

void LeaderboardOverlay::startDaily() {
    // The starter is read before closing: it may replace the scene, and this overlay goes with it.
    std::function<void()> start = dailySource().start;
    close();
    // `start` is a copy of its own, so this call needs nothing from the closed overlay.
    if (start) start();
}

void LeaderboardOverlay::onEnterKey() {
    if (dailyButtonHalf.x > 0.0f) startDaily();
}

// The first area hit takes the tap: the daily button, the name button, then the watch buttons. A
// tap outside them all closes the overlay.
void LeaderboardOverlay::onTapAt(const Vec2& where) {
    if (dailyButtonHalf.x > 0.0f && inside(where, dailyButtonCentre, dailyButtonHalf)) {
        startDaily();
        return;
    }
    if (nameButtonHalf.x > 0.0f && inside(where, nameButtonCentre, nameButtonHalf)) {
        // Changing the name can lead to refresh(), which closes this overlay and builds another,
        // so the method returns without reading its members again.
        if (playerSource().changeName) playerSource().changeName();
        return;
    }
    for (const WatchButton& button : watchButtons) {
        if (!inside(where, button.centre, button.half)) continue;
        if (watchHandler()) watchHandler()(button.run);
        return;
    }
    close();
}

void LeaderboardOverlay::addPlayerLine(const Player& player) {
    float y = height - kPlayerY * scale;
    addText(OverlayText::get(OVERLAY_YOU) + ": ", OverlayText::font(), 22.0f, kDateColor, {0.08f * width, y},
            {0.0f, 0.5f});
    addText(player.name, nameFont(player.name), 22.0f, kMineColor, {0.2f * width, y}, {0.0f, 0.5f});
    if (Label* button = addText(OverlayText::get(OVERLAY_CHANGE_NAME), OverlayText::font(), 20.0f,
                                kWatchColor, {0.92f * width, y}, {1.0f, 0.5f}))
        button->setTag(kNameButtonTag);
    // The area runs from 0.66 to 0.94 of the width and is one row high, reaching a little past the
    // label, whose right edge is at 0.92.
    nameButtonCentre = {0.8f * width, y};
    nameButtonHalf = {0.14f * width, 0.5f * kRowHeight * scale};
    if (!player.note.empty())
        addText(player.note, OverlayText::font(), 16.0f, kNoteColor,
                {0.5f * width, y - 0.7f * kRowHeight * scale}, {0.5f, 0.5f});
}

// Takes the place of the local column on the daily board and returns where its drawing ends. Until
// a challenge is there dailyButtonHalf stays zero, so the button can be neither tapped nor started
// with Enter.
float LeaderboardOverlay::addDailyColumn(float top) {
    std::optional<Daily> daily = dailySource().read ? dailySource().read() : std::nullopt;
    // Returning `top` takes up no room, so the online column alone sets the board's height.
    if (!daily) return top;
    auto rowY = [&](float y) { return height - (y + 0.5f * kRowHeight) * scale; };
    const float x = kDailyColumnX * width;
    if (!daily->challenge) {
        addText(OverlayText::get(daily->failed ? OVERLAY_OFFLINE : OVERLAY_LOADING), OverlayText::font(),
                20.0f, kDateColor, {x, rowY(top)}, {0.0f, 0.5f});
        return top + kRowHeight;
    }
    const DailyChallenge& day = *daily->challenge;
    const std::string digits = TextManager::getInstance().getEnglishFont();
    // A planet of 7 reads as the planet word followed by 7, while "infinity" takes the title of
    // the infinity board.
    std::string planet = day.planet == "infinity" ? OverlayText::get(OVERLAY_INFINITY_BOARD)
                                                  : OverlayText::get(OVERLAY_PLANET) + " " + day.planet;
    addText(day.day, digits, 22.0f, kDateColor, {x, rowY(top)}, {0.0f, 0.5f});
    addText(planet, OverlayText::font(), 24.0f, kScoreColor, {x, rowY(top + kRowHeight)}, {0.0f, 0.5f});
    addText(day.ship, digits, 24.0f, kNameColor, {x, rowY(top + 2 * kRowHeight)}, {0.0f, 0.5f});
    // The button: the pause screen's green art with its word, a row and a half tall.
    const float buttonWidth = kDailyButtonWidth * width;
    // The three text rows fill the first 3 rows under `top`. The button is 1.4 rows high around
    // 3.75, so it spans 3.05 to 4.45 rows, just inside the 4.5 returned.
    dailyButtonCentre = {x + 0.5f * buttonWidth, height - (top + 3.75f * kRowHeight) * scale};
    float buttonHeight = 1.4f * kRowHeight * scale;
    if (Ptr<Sprite> art = Sprite::create(kButtonArt)) {
        const Size& size = art->getContentSize();
        art->setScale(buttonWidth / size.width, buttonHeight / size.height);
        art->setPosition(dailyButtonCentre);
        addChild(art);
    }
    if (Label* label = addText(OverlayText::get(OVERLAY_PLAY_DAILY), OverlayText::font(), 24.0f, kWatchColor,
                               dailyButtonCentre, {0.5f, 0.5f}))
        label->setTag(kDailyButtonTag);
    dailyButtonHalf = {0.5f * buttonWidth, 0.5f * buttonHeight};
    return top + 4.5f * kRowHeight;
}
