// The desktop shell in a headless battle and menu: keys and pad controls become the touches a
// finger makes (steering and firing, warps, the special, taps), and the pause screen
// holds the game in the background until Resume and its count, or quits through the back key.

#include "battle/BattleFixture.h"

#include "app/GameApplication.h"
#include "app/desktop/DesktopShell.h"
#include "combat/Bullet.h"
#include "combat/EnemyField.h"
#include "engine/core/EventListener.h"
#include "progress/BadgeManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Feeds key, pad and pointer input to a DesktopShell and checks what comes out: touches in the
// event dispatcher, movement and shots of the ship, and pages of the pause overlay. Input goes in
// through handleInput or host taps, and loops then advances the shell and the game together, which
// anything that takes time needs. The shell, the Director and the fixture's battle share one
// running game, so a pause shows up as a frame count that stands still. TouchLog listens beside
// the game to record the touches the shell makes. The key binding tests need no battle and work on
// text and files alone.
class DesktopShellTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        shell = std::make_unique<DesktopShell>(app, KeyBindings());
    }
    void TearDown() override {
        // The shell goes first, the reverse of SetUp, so it does not outlive the battle it was
        // driving.
        shell.reset();
        BattleFixture::TearDown();
    }
    /// Host loops of 1/60 s: the shell's update, then the game's frame (when it runs).
    void loops(int count) {
        for (int i = 0; i < count; ++i) {
            // The shell updates before the frame runs, so a touch it makes in this loop is there
            // for the same frame. While the game is held, the frame call still happens but must
            // not advance the Director's count.
            shell->update(1.0f / 60.0f);
            host->runFrames(1);
        }
    }
    void key(const char* name, bool down, bool shift = false) {
        shell->handleInput(down ? HostInput::keyDown(name, shift) : HostInput::keyUp(name, shift));
    }
    void press(const char* name, bool shift = false) {
        // Down and up arrive with no update between them. Tests that need time to pass call loops
        // afterwards.
        key(name, true, shift);
        key(name, false, shift);
    }
    /// A running battle whose ship holds a green gun, far in time from any earlier tap.
    void startRunningBattle() {
        startBattle(PLANET_2);
        waitUntilReady();
        Player::getInstance()->onItemPick(ITEM_GREEN);
        advanceMillis(5000);
    }
    Vec2 shipAt() const { return Player::getInstance()->getPosition(); }
    int warps() { return BadgeManager::getInstance().getWarpCount(); }
    int shots() { return BulletManager::getInstance().getShotCount(); }

    GameApplication app;
    std::unique_ptr<DesktopShell> shell;
};

/// Records every touch event's phase and first location, letting it through.
struct TouchLog {
    struct Entry {
        int phase;
        int id;
        Vec2 at;
    };
    TouchLog() {
        listener = EventListenerTouchAllAtOnce::create();
        auto record = [this](int phase) {
            // Builds one handler per phase. Each captures the log's address, so the log has to
            // stay where it is while the listener is registered.
            return [this, phase](const TouchList& touches) {
                for (Touch* touch : touches) entries.push_back({phase, touch->getId(), touch->getLocation()});
            };
        };
        listener->onTouchesBegan = record(EventDispatcher::TOUCH_BEGAN);
        listener->onTouchesMoved = record(EventDispatcher::TOUCH_MOVED);
        listener->onTouchesEnded = record(EventDispatcher::TOUCH_ENDED);
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    }
    // The dispatcher outlives a log declared inside a test; without the removal, later touches
    // would be written into destroyed entries.
    ~TouchLog() { Director::getInstance().getEventDispatcher().removeEventListener(listener); }
    int count(int phase) const {
        int n = 0;
        for (const Entry& e : entries) n += e.phase == phase;
        return n;
    }
    Ptr<EventListenerTouchAllAtOnce> listener;
    std::vector<Entry> entries;
};

} // namespace

TEST_F(DesktopShellTest, HoldingRightMovesTheShipRightAndFiresThenLiftsTheFinger) {
    startRunningBattle();
    TouchLog log;
    float x = shipAt().x;
    int fired = shots();
    key("right", true);
    loops(30);
    EXPECT_GT(shipAt().x, x + 100.0f);
    EXPECT_GT(shots(), fired);
    EXPECT_TRUE(Player::getInstance()->touching);
    EXPECT_TRUE(shell->getControls().isFingerDown());
    key("right", false);
    loops(1);
    EXPECT_FALSE(shell->getControls().isFingerDown());
    EXPECT_EQ(log.count(EventDispatcher::TOUCH_BEGAN), 1);
    EXPECT_EQ(log.count(EventDispatcher::TOUCH_ENDED), 1);
    // One of the thirty loops may go to putting the finger down, which leaves at least 29 that
    // must each carry a move.
    EXPECT_GE(log.count(EventDispatcher::TOUCH_MOVED), 29);
    // This is the battle layer's own count, so zero shows that the game received the end of the
    // touch and not just that the shell sent it.
    EXPECT_EQ(layer->fingersDown, 0);
}

TEST_F(DesktopShellTest, SpaceHoldsFireWithoutMovingAndTheStickSteersProportionally) {
    startRunningBattle();
    Vec2 start = shipAt();
    int fired = shots();
    key("space", true);
    loops(30);
    EXPECT_GT(shots(), fired);
    // Compared almost exactly: firing puts a finger down too, and a touch that began with any
    // offset would drag the ship along.
    EXPECT_FLOAT_EQ(shipAt().x, start.x);
    key("space", false);

    shell->handleInput(HostInput::stick(PadAxis::LeftX, -0.5f));
    loops(20);
    // Despite its name this is a distance, the units covered to the left in 20 loops at half tilt.
    float halfSpeed = start.x - shipAt().x;
    EXPECT_GT(halfSpeed, 50.0f);
    shell->handleInput(HostInput::stick(PadAxis::LeftX, 0.1f)); // inside the dead zone: lifts
    loops(2);
    EXPECT_FALSE(shell->getControls().isFingerDown());
}

TEST_F(DesktopShellTest, ShiftUpWarpsOnceAFixedDistanceAboveTheShip) {
    startRunningBattle();
    int before = warps();
    float y = shipAt().y;
    key("up", true, true);
    // The key stays down for a whole second, so a warp that repeated while held would push the
    // count past one.
    loops(60);
    EXPECT_EQ(warps(), before + 1);
    EXPECT_NEAR(shipAt().y, y + DesktopControls::kWarpDistance, 1.0f);
    key("up", false, true);

    // The pad's B warps too: up when the stick is at rest.
    loops(30);
    shell->handleInput(HostInput::pad(PadButton::B, true));
    loops(30);
    // The count runs from the start of the test: one warp from the keyboard and one from the pad.
    EXPECT_EQ(warps(), before + 2);
}

TEST_F(DesktopShellTest, ADirectionPressedTwiceQuicklyNeverWarps) {
    startRunningBattle();
    int before = warps();
    // Each round takes four loops, about 67 ms, and holds two direction presses. Six rounds make
    // twelve presses within 400 ms, plenty of chances for two of them to be taken as a double tap.
    for (int i = 0; i < 6; ++i) {
        press("left");
        loops(2); // 33 ms: well inside the double-tap window
        key("down", true);
        loops(1);
        key("down", false);
        loops(1);
    }
    // Right after a mouse tap in the middle of the field, too.
    host->tap(Vec2(0.5f * visible().width, 0.35f * visible().height));
    key("right", true);
    loops(3);
    key("right", false);
    loops(3);
    EXPECT_EQ(warps(), before);
}

TEST_F(DesktopShellTest, XTapsTheSpecialWeaponRing) {
    startRunningBattle();
    Player* ship = Player::getInstance();
    // Clearing the cooldown makes the weapon ready, and also keeps the final check honest: a
    // cooldown left over from before would make the sum positive without any press.
    ship->specialCooldownLeft = 0.0f;
    loops(2);
    press("x");
    loops(2);
    EXPECT_GT(ship->specialTimeLeft + ship->specialCooldownLeft, 0.0f);
}

TEST_F(DesktopShellTest, EscapeStopsFramesShotsAndMusicAndResumeCountsBeforeTheGameGoesOn) {
    startRunningBattle();
    int backgroundEvents = 0;
    auto listener = Director::getInstance().getEventDispatcher().addCustomEventListener(
        "GameEnterBackgroundEvent", [&](EventCustom&) { ++backgroundEvents; });
    // Space is never released in this test, so the pause itself has to lift the finger, as the
    // fingersDown check below confirms.
    key("space", true);
    loops(10);
    ASSERT_TRUE(audio->isMusicPlaying());
    uint64_t frames = Director::getInstance().getTotalFrames();

    press("escape");
    EXPECT_TRUE(shell->isPaused());
    EXPECT_EQ(backgroundEvents, 1);
    EXPECT_EQ(shell->getOverlay().getHeadline(), "Paused");
    // Taken after the pause, so the two seconds of loops that follow must add no shot at all, even
    // with the fire key still down.
    int fired = shots();
    loops(120);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames);
    EXPECT_EQ(shots(), fired);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(layer->fingersDown, 0);

    press("p");
    EXPECT_TRUE(shell->isCounting());
    EXPECT_EQ(shell->getOverlay().getHeadline(), "3");
    // 31 loops are just over half a second, enough to go from 3 to 2. The 60 after them bring the
    // total to 91, about 1.52 seconds, just past three counts of half a second each.
    loops(31);
    EXPECT_EQ(shell->getOverlay().getHeadline(), "2");
    // The count belongs to the hold: the Director stays stopped until the last number has gone.
    EXPECT_FALSE(Director::getInstance().isAnimating());
    loops(60);
    EXPECT_FALSE(shell->isHoldingGame());
    EXPECT_FALSE(shell->getOverlay().isShown());
    EXPECT_TRUE(Director::getInstance().isAnimating());
    EXPECT_TRUE(audio->isMusicPlaying());
    loops(5);
    EXPECT_GT(Director::getInstance().getTotalFrames(), frames);
    Director::getInstance().getEventDispatcher().removeEventListener(listener);
}

TEST_F(DesktopShellTest, FocusLossPausesAndAClickOnResumeOrTheStartButtonGoesOn) {
    startRunningBattle();
    shell->onFocusLost();
    EXPECT_TRUE(shell->isPaused());
    press("right");          // heard by nobody while paused
    host->tap(Vec2(10, 10)); // beside the buttons: swallowed, nothing happens
    EXPECT_TRUE(shell->isPaused());
    EXPECT_EQ(layer->fingersDown, 0);
    host->tap(shell->getOverlay().getButtonCentre(0));
    EXPECT_TRUE(shell->isCounting());
    // 95 loops are about 1.58 seconds, a little more than the whole count.
    loops(95);
    EXPECT_FALSE(shell->isHoldingGame());

    shell->handleInput(HostInput::pad(PadButton::Start, true));
    EXPECT_TRUE(shell->isPaused());
    // A second press with no release sent between them: each press event counts by itself, the
    // first pausing and the second starting the count.
    shell->handleInput(HostInput::pad(PadButton::Start, true));
    EXPECT_TRUE(shell->isCounting());
}

TEST_F(DesktopShellTest, QuitAsksFirstAndOnlyYesSendsTheBackKey) {
    startRunningBattle();
    press("escape");
    const PauseOverlay& overlay = shell->getOverlay();
    ASSERT_EQ(overlay.getButtonText(1), "Quit");
    host->tap(overlay.getButtonCentre(1));
    EXPECT_EQ(overlay.getPage(), PauseOverlay::Page::QuitQuestion);
    EXPECT_EQ(overlay.getHeadline(), "Quit the game?");
    EXPECT_EQ(overlay.getButtonText(0), "Yes");
    EXPECT_EQ(overlay.getButtonText(1), "No");
    // Opening the question must not end anything yet; only the answer does.
    EXPECT_FALSE(Director::getInstance().isEnding());
    host->tap(overlay.getButtonCentre(1));
    EXPECT_EQ(overlay.getHeadline(), "Paused");
    // The overlay is held by reference, so each centre is looked up on the page showing at that
    // moment: button 1 is Quit here, and button 0 on the next line is already Yes.
    host->tap(overlay.getButtonCentre(1));
    host->tap(overlay.getButtonCentre(0));
    EXPECT_TRUE(Director::getInstance().isEnding());
}

// The keyboard alone: the focus starts on Resume, and on No once the question is asked, so Enter
// pressed by habit never quits; Escape backs out of the question.
TEST_F(DesktopShellTest, TheKeysWalkThePauseScreenAndEnterNeverQuitsByHabit) {
    startRunningBattle();
    press("escape");
    const PauseOverlay& overlay = shell->getOverlay();
    EXPECT_EQ(overlay.getFocus(), 0u);
    press("down");
    press("return");
    ASSERT_EQ(overlay.getPage(), PauseOverlay::Page::QuitQuestion);
    EXPECT_EQ(overlay.getFocus(), 1u);
    // The focus sits on No, so this second Enter returns to the pause page instead of quitting.
    press("return");
    EXPECT_EQ(overlay.getPage(), PauseOverlay::Page::Paused);
    press("down");
    press("return");
    // Escape on the question goes back one page only. The game must still be paused afterwards,
    // not resumed.
    press("escape");
    EXPECT_EQ(overlay.getPage(), PauseOverlay::Page::Paused);
    EXPECT_TRUE(shell->isPaused());
    // Tab and Shift+Tab go to the other button, as a browser's Tab walks a page.
    press("tab");
    EXPECT_EQ(overlay.getFocus(), 1u);
    press("tab");
    EXPECT_EQ(overlay.getFocus(), 0u);
    press("tab", true);
    EXPECT_EQ(overlay.getFocus(), 1u);
    // The focus goes from Quit up to Resume, then the pad takes it down to Quit again. A opens the
    // question with the focus on No, up moves it to Yes, and the last A quits.
    press("up");
    shell->handleInput(HostInput::pad(PadButton::DpadDown, true));
    shell->handleInput(HostInput::pad(PadButton::A, true));
    shell->handleInput(HostInput::pad(PadButton::DpadUp, true));
    ASSERT_FALSE(Director::getInstance().isEnding());
    shell->handleInput(HostInput::pad(PadButton::A, true));
    EXPECT_TRUE(Director::getInstance().isEnding());
}

// A screen with no menu controls (an end-of-run panel) takes a tap anywhere: Enter taps its middle.
TEST_F(DesktopShellTest, WithoutMenuControlsFireTapsTheMiddleAndResumeNeedsNoCount) {
    // An empty scene takes the battle's place, so there is neither a ship to steer nor a menu
    // control to focus.
    Director::getInstance().runWithScene(Scene::create());
    host->runFrames(1);
    TouchLog log;
    key("left", true);
    loops(30);
    key("left", false);
    // Steering keys must make no touch here, which also leaves the log empty for the exact count
    // after Enter.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(shell->getControls().isFocusShown());
    press("return");
    // Both halves of the tap are there without a loop in between, so the shell sends them while
    // handling the key itself.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].phase, EventDispatcher::TOUCH_BEGAN);
    EXPECT_EQ(log.entries[1].phase, EventDispatcher::TOUCH_ENDED);
    Size visible = Director::getInstance().getVisibleSize();
    EXPECT_NEAR(log.entries[0].at.x, 0.5f * visible.width, 1e-3f);
    EXPECT_NEAR(log.entries[0].at.y, 0.5f * visible.height, 1e-3f);

    press("escape");
    EXPECT_TRUE(shell->isPaused());
    press("escape");
    // With no battle to return to, the second Escape releases the game at once, without the count
    // that a battle gets.
    EXPECT_FALSE(shell->isHoldingGame());
    EXPECT_TRUE(Director::getInstance().isAnimating());
}

TEST_F(DesktopShellTest, ThePauseScreenSpeaksTheStoredLanguage) {
    // The shell was built in SetUp, before this setting was stored, so its texts cannot be fixed
    // at construction.
    Settings::getInstance().setInt(keys::DataLanguage, LANG_KOREAN);
    Director::getInstance().runWithScene(Scene::create());
    press("escape");
    const PauseOverlay& overlay = shell->getOverlay();
    EXPECT_EQ(overlay.getHeadline(), "일시 정지");
    EXPECT_EQ(overlay.getButtonText(0), "계속하기");
    host->tap(overlay.getButtonCentre(1));
    EXPECT_EQ(overlay.getHeadline(), "게임을 종료할까요?");
    EXPECT_EQ(overlay.getButtonText(0), "예");
    EXPECT_EQ(overlay.getButtonText(1), "아니요");
}

TEST(KeyBindingsTest, BadLinesAreReportedWithTheirNumberAndIgnored) {
    KeyBindings keys;
    int bad = keys.parse("# my keys\n"
                         "\n"
                         "left = j, Left\n"
                         "fire space\n"            // 5: no '='
                         "jump = k\n"              // 6: unknown action
                         "special = x, hyperkey\n" // 7: unknown key: the whole line is ignored
                         "back =\n"                // 8: no keys
                         "  PAUSE =  escape , f1  \n");
    // The comment and the blank line are not counted. The four bad lines are those for fire, jump,
    // special and back.
    EXPECT_EQ(bad, 4);
    EXPECT_EQ(keys.actionFor("j"), DesktopAction::Left);
    // The file spells it "Left" and the lookup uses "left", so the case of a key name does not
    // matter; the same goes for the action in the PAUSE line.
    EXPECT_EQ(keys.actionFor("left"), DesktopAction::Left);
    EXPECT_EQ(keys.actionFor("a"), DesktopAction::None); // the line names left's keys in full
    EXPECT_EQ(keys.actionFor("x"), DesktopAction::Special);
    // A rejected line leaves its action with the keys it had, so the empty back line does not
    // unbind backspace.
    EXPECT_EQ(keys.actionFor("backspace"), DesktopAction::Back);
    EXPECT_EQ(keys.actionFor("f1"), DesktopAction::Pause);
    // The valid pause line replaces the default keys instead of adding to them, so p no longer
    // pauses.
    EXPECT_EQ(keys.actionFor("p"), DesktopAction::None);
}

TEST(KeyBindingsTest, AMissingFileIsWrittenWithTheDocumentedDefaults) {
    TempDirectory dir;
    std::string path = dir.file(KeyBindings::FILE_NAME);
    KeyBindings first = KeyBindings::loadOrCreate(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    KeyBindings again;
    // The written description has to read back with no bad line, or a fresh file would be reported
    // as faulty on the next start.
    EXPECT_EQ(again.parse(first.describe()), 0);
    for (int i = 0; i < KeyBindings::ACTION_COUNT; ++i)
        EXPECT_EQ(again.keysFor(DesktopAction(i)), KeyBindings().keysFor(DesktopAction(i)));
    // The file exists by now, so this call takes the reading path, whereas the first one wrote it.
    EXPECT_EQ(KeyBindings::loadOrCreate(path).actionFor("escape"), DesktopAction::Pause);
}

// A player with a keyboard and nothing else: Space keeps the finger down (and so the guns firing),
// the ship waits low on the field, and each frame the arrows take it the way that stays furthest
// from the enemies and shots it can see, judging each shot's course from its last two positions.
TEST_F(DesktopShellTest, TheFirstPlanetIsClearedWithTheKeyboardAlone) {
    startBattle(PLANET_1);
    waitUntilReady();
    key("space", true);
    const char* held = nullptr;
    // Keeps at most one direction key down, letting go of the old one before pressing the new.
    // Comparing pointers is enough, because every direction passed in comes from the ways table
    // and keeps its address.
    auto hold = [&](const char* direction) {
        if (held == direction) return;
        if (held) key(held, false);
        if (direction) key(direction, true);
        held = direction;
    };
    struct Way {
        const char* key;
        Vec2 step;
    };
    // How far the steering finger travels in one loop of 1/60 s, so a way's step multiplied by t
    // predicts the ship t loops ahead.
    constexpr float kStep = DesktopControls::kFingerSpeed / 60.0f;
    const Way ways[] = {{nullptr, {0, 0}},
                        {"left", {-kStep, 0}},
                        {"right", {kStep, 0}},
                        {"up", {0, kStep}},
                        {"down", {0, -kStep}}};
    std::map<const Node*, Vec2> lastSeen;
    // 20 minutes of 60 seconds at 60 loops each: 72000 loops, a ceiling that stops a battle which
    // never ends.
    constexpr int kMaxLoops = 20 * 60 * 60;
    int loop = 0;
    for (; loop < kMaxLoops && layer->getGameState() == GAME_STATE_RUNNING; ++loop) {
        struct Threat {
            Vec2 at, velocity;
            float radius;
        };
        std::vector<Threat> threats;
        // Built afresh in each loop, so nodes that have left the field drop out. The addresses
        // serve only as keys and are not followed.
        std::map<const Node*, Vec2> seen;
        auto watch = [&](const Node* node, float radius) {
            Vec2 at = node->getPosition();
            auto last = lastSeen.find(node);
            // A node seen for the first time has no earlier position, so it is taken to come down
            // at 4 units a loop.
            Vec2 velocity = last == lastSeen.end() ? Vec2(0, -4) : at - last->second;
            threats.push_back({at, velocity, radius});
            seen[node] = at;
        };
        for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies) {
            Size size = enemy->getBoundingBox().size;
            // Half the longer side plus a margin of 40: an enemy 100 by 60 counts as a circle of
            // radius 50 + 40 = 90.
            watch(enemy.get(), std::max(size.width, size.height) / 2.0f + 40.0f);
        }
        for (const Ptr<Bullet>& shot : BulletManager::getInstance().getEnemyBullets())
            watch(shot.get(), 45.0f);
        lastSeen = std::move(seen);
        // The way whose closest approach over the next half second, measured against each threat's
        // size, is largest; a small pull towards the bottom middle breaks ties.
        const Way* best = &ways[0];
        float bestScore = -1e9f;
        for (const Way& way : ways) {
            float worst = 1e9f;
            // Looks 30 loops ahead, moving the ship and the threats in straight lines, and keeps
            // the smallest gap. The gap turns negative when the ship would be inside a threat's
            // circle.
            for (int t = 1; t <= 30; ++t) {
                Vec2 ship = shipAt() + way.step * float(t);
                for (const Threat& threat : threats)
                    worst = std::min(worst, (threat.at + threat.velocity * float(t) - ship).length() -
                                                threat.radius);
            }
            Vec2 end = shipAt() + way.step * 30.0f;
            // How far the end point lies outside the box from x 60 to 1040 and y 80 to 350, by its
            // worst side, or zero inside. Ending at x = 30 gives 30, which costs 150 points in the
            // score.
            float outside = std::max({60.0f - end.x, end.x - 1040.0f, 80.0f - end.y, end.y - 350.0f, 0.0f});
            // Clearance beyond 200 earns nothing more, so with an open field the pull decides: 100
            // units away from (550, 160) cost 2 points.
            float score = std::min(worst, 200.0f) - 5.0f * outside - 0.02f * (end - Vec2(550, 160)).length();
            // Strictly greater, so on equal scores the earlier way stays, and standing still comes
            // first in the table.
            if (score > bestScore) bestScore = score, best = &way;
        }
        hold(best->key);
        loops(1);
    }
    // Tells a battle that ran out of time from one that was lost, which the state check below
    // catches.
    EXPECT_LT(loop, kMaxLoops);
    const int state = layer->getGameState();
    EXPECT_TRUE(state == GAME_STATE_STAGE_CLEARING || state == GAME_STATE_STAGE_CLEAR)
        << "state " << state << " after " << loop << " frames";
    EXPECT_GT(BulletManager::getInstance().getShotCount(), 0);
}

TEST_F(DesktopShellTest, TheBarsTeachTheKeyboardOrThePadWhicheverWasUsedLast) {
    Director::getInstance().runWithScene(Scene::create());
    // Asks the shell again at each call, so every check sees the lines as they are after the
    // latest input or setting.
    auto lines = [&] { return shell->getBarNotes().lines; };
    EXPECT_EQ(shell->getBarNotes().title, "Quillfire");
    ASSERT_EQ(lines().size(), 5u);
    EXPECT_EQ(lines()[0], "Arrows  steer");
    EXPECT_EQ(lines()[2], "Shift + arrow  warp");
    EXPECT_EQ(lines()[4], "Esc  pause");
    shell->handleInput(HostInput::pad(PadButton::A, true));
    shell->handleInput(HostInput::pad(PadButton::A, false));
    EXPECT_EQ(lines()[1], "A  fire");
    EXPECT_EQ(lines()[4], "Start  pause");
    press("x");
    EXPECT_EQ(lines()[1], "Space  fire");
    Settings::getInstance().setInt(keys::DataLanguage, LANG_KOREAN);
    // The stored language takes effect on the next request for the lines, with no new input and no
    // new shell.
    EXPECT_EQ(lines()[3], "X  특수 무기");
}
