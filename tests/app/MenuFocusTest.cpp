// Keys and a pad walk the menu's pages by focus: an arrow moves the ring to the nearest control
// the page hit-tests that way, Enter taps it, Backspace taps the back arrow only where it is shown.

#include "menu/MenuFixture.h"

#include "app/GameApplication.h"
#include "app/desktop/DesktopShell.h"
#include "battle/GameScene.h"

#include <memory>

using namespace engine;

namespace {

// Drives the menu through DesktopShell with key, pad and pointer events, and checks which control
// has the focus, whether its ring is shown and which page is open. An event goes to the shell's
// handleInput; a loop then runs the shell's update and one game frame. Pages are opened by taps on
// the host, so the focus tests begin with the ring hidden. A table of walks covers the arrows on
// each page, and the later tests go on by keys or pad into a battle, where the controls card is
// checked.
enum class Page { Front, Planets, Ships, Settings, Language, Badges };

// Adds a desktop shell with default key bindings to the menu fixture. The shell is built after the
// fixture's set-up and dropped before its tear-down, so it lives only while what the fixture
// provides is in place.
class MenuFocusTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        shell = std::make_unique<DesktopShell>(app, KeyBindings());
    }
    void TearDown() override {
        shell.reset();
        MenuFixture::TearDown();
    }
    /// Host loops of 1/60 s: the shell's update, then the game's frame.
    void loops(int count) {
        // The shell goes first, so input it turns into a tap or a focus move is there for the
        // frame that follows.
        for (int i = 0; i < count; ++i) {
            shell->update(1.0f / 60.0f);
            host->runFrames(1);
        }
    }
    void send(const HostInput& input) {
        shell->handleInput(input);
        loops(1);
    }
    // Down and up are both delivered before a single loop runs, so one press costs exactly one
    // frame.
    void press(const char* name) {
        shell->handleInput(HostInput::keyDown(name));
        send(HostInput::keyUp(name));
    }
    // Same shape as press: the button is down and up again within one loop.
    void pad(PadButton button) {
        shell->handleInput(HostInput::pad(button, true));
        send(HostInput::pad(button, false));
    }
    // Sixty loops are one second of game time, enough for a page change to finish before the next
    // input.
    void settle() { loops(60); }
    void tapAndSettle(int tag) {
        host->tap(centreOf(tag));
        settle();
    }
    /// Opens a page by tapping as a finger would, and lets it settle.
    void openPage(Page page) {
        // Starts from the front page whichever page was open before, so the routes below can be
        // given in full.
        open();
        settle();
        switch (page) {
        case Page::Front:
            break;
        case Page::Planets:
            tapAndSettle(MenuScene::TAG_CONQUEST_BUTTON);
            break;
        case Page::Ships:
            // The ship page is reached only through a planet, here planet 1.
            tapAndSettle(MenuScene::TAG_CONQUEST_BUTTON);
            tapAndSettle(MenuScene::TAG_PLANET + 1);
            break;
        case Page::Settings:
            tapAndSettle(MenuScene::TAG_SETTINGS);
            break;
        case Page::Language:
            tapAndSettle(MenuScene::TAG_SETTINGS);
            tapAndSettle(MenuScene::TAG_OPTION_ROW + OPTION_LANGUAGE);
            break;
        case Page::Badges:
            tapAndSettle(MenuScene::TAG_ACHIEVEMENTS);
            break;
        }
    }
    // The tag of the control in focus, which can be read even while the ring is hidden.
    int focus() { return shell->getControls().getFocusTag(); }
    /// From the front page into planet 1's battle by keys alone.
    void flyInByKeys() {
        openPage(Page::Front);
        press("return");
        settle();
        press("return");
        settle();
        // Five presses because the ship page lists five rows above the ship image: row 0 to row 4
        // takes four, and the fifth lands on the image, which Enter then taps.
        for (int i = 0; i < 5; ++i) press("down");
        press("return");
        // Three seconds for the change from the menu to the battle.
        loops(3 * 60);
    }
    bool inBattle() { return GameScene::of(Director::getInstance().getRunningScene()) != nullptr; }
    const ControlsCard& card() { return shell->getControlsCard(); }
    bool ringShown() { return shell->getControls().isFocusShown(); }

    // Declared before the shell, which is built on it. Members are destroyed in reverse order, so
    // the application outlives the shell.
    GameApplication app;
    std::unique_ptr<DesktopShell> shell;
};

constexpr int kBack = MenuScene::TAG_BACK;
// Planets count from 1, so the first is kPlanet + 1. They stand four to a row: right adds 1 and
// down adds 4, as from 4 to 8.
constexpr int kPlanet = MenuScene::TAG_PLANET;
// Ship rows count from 0, so the bare tag is the first row and kShipRow + 4 the last.
constexpr int kShipRow = MenuScene::TAG_SHIP_ROW;
constexpr int kOption = MenuScene::TAG_OPTION_ROW;
constexpr int kLanguage = MenuScene::TAG_LANG_ROW;
// Badges count from 0 in two columns, so down adds 2 and a sideways move changes the tag by 1.
constexpr int kBadge = MenuScene::TAG_BADGE;

/// One arrow press: the control in focus before, the key, the control in focus after.
struct Step {
    // Checked before the key is pressed, so it has to equal the previous step's target. A new step
    // in the middle of a walk means adjusting its neighbours.
    int from;
    const char* key;
    // The same as the start when nothing lies that way.
    int to;
};

// A page and the path walked on it. The steps must not be empty, because the first key is read
// before the loop over them.
struct Walk {
    Page page;
    std::vector<Step> steps;
};

// Each page walked from its first control; a press with nothing that way keeps the focus.
const Walk kWalks[] = {
    {Page::Front,
     {{MenuScene::TAG_CONQUEST_BUTTON, "down", MenuScene::TAG_INFINITY_BUTTON},
      {MenuScene::TAG_INFINITY_BUTTON, "down", MenuScene::TAG_INFINITY_BUTTON},
      {MenuScene::TAG_INFINITY_BUTTON, "up", MenuScene::TAG_CONQUEST_BUTTON},
      {MenuScene::TAG_CONQUEST_BUTTON, "up", MenuScene::TAG_ACHIEVEMENTS},
      {MenuScene::TAG_ACHIEVEMENTS, "up", MenuScene::TAG_ACHIEVEMENTS},
      {MenuScene::TAG_ACHIEVEMENTS, "left", MenuScene::TAG_RANK},
      {MenuScene::TAG_RANK, "left", MenuScene::TAG_RANK},
      {MenuScene::TAG_RANK, "right", MenuScene::TAG_ACHIEVEMENTS},
      {MenuScene::TAG_ACHIEVEMENTS, "right", MenuScene::TAG_SETTINGS},
      {MenuScene::TAG_SETTINGS, "right", MenuScene::TAG_SETTINGS},
      {MenuScene::TAG_SETTINGS, "down", MenuScene::TAG_CONQUEST_BUTTON}}},
    {Page::Planets,
     {{kPlanet + 1, "right", kPlanet + 2},
      {kPlanet + 2, "right", kPlanet + 3},
      {kPlanet + 3, "right", kPlanet + 4},
      {kPlanet + 4, "right", kPlanet + 4},
      {kPlanet + 4, "down", kPlanet + 8},
      {kPlanet + 8, "left", kPlanet + 7},
      {kPlanet + 7, "down", kPlanet + 11},
      {kPlanet + 11, "down", kPlanet + 15},
      {kPlanet + 15, "down", kPlanet + 15},
      {kPlanet + 15, "up", kPlanet + 11},
      {kPlanet + 11, "left", kPlanet + 10},
      {kPlanet + 10, "left", kPlanet + 9},
      {kPlanet + 9, "left", kPlanet + 9}, // not up to the back arrow in the corner
      {kPlanet + 9, "up", kPlanet + 5},
      {kPlanet + 5, "up", kPlanet + 1},
      {kPlanet + 1, "up", kBack},
      {kBack, "up", kBack},
      {kBack, "down", kPlanet + 1}}},
    {Page::Ships,
     {{kShipRow, "down", kShipRow + 1},
      {kShipRow + 1, "down", kShipRow + 2},
      {kShipRow + 2, "down", kShipRow + 3},
      {kShipRow + 3, "down", kShipRow + 4},
      {kShipRow + 4, "down", MenuScene::TAG_SHIP_IMAGE},
      {MenuScene::TAG_SHIP_IMAGE, "down", MenuScene::TAG_SHIP_IMAGE},
      {MenuScene::TAG_SHIP_IMAGE, "up", kShipRow + 4},
      {kShipRow + 4, "up", kShipRow + 3},
      {kShipRow + 3, "up", kShipRow + 2},
      {kShipRow + 2, "up", kShipRow + 1},
      {kShipRow + 1, "up", kShipRow},
      {kShipRow, "right", kShipRow},
      {kShipRow, "up", kShipRow},
      {kShipRow, "left", kBack},
      {kBack, "right", kShipRow}}},
    {Page::Settings,
     {{kOption + OPTION_SOUND_EFFECT, "down", kOption + OPTION_BACKGROUND_MUSIC},
      {kOption + OPTION_BACKGROUND_MUSIC, "down", kOption + OPTION_HIGH_SENSITIVITY},
      {kOption + OPTION_HIGH_SENSITIVITY, "down", kOption + OPTION_SCREEN_SHAKE},
      {kOption + OPTION_SCREEN_SHAKE, "down", kOption + OPTION_LANGUAGE},
      {kOption + OPTION_LANGUAGE, "down", kOption + OPTION_AUTO_FIRE},
      {kOption + OPTION_AUTO_FIRE, "down", MenuScene::TAG_OPTION_CONFIRM},
      {MenuScene::TAG_OPTION_CONFIRM, "down", MenuScene::TAG_OPTION_CONFIRM},
      {MenuScene::TAG_OPTION_CONFIRM, "up", kOption + OPTION_AUTO_FIRE},
      {kOption + OPTION_AUTO_FIRE, "right", MenuScene::TAG_OPTION_CONFIRM},
      {MenuScene::TAG_OPTION_CONFIRM, "right", MenuScene::TAG_OPTION_CONFIRM},
      {MenuScene::TAG_OPTION_CONFIRM, "left", kOption + OPTION_AUTO_FIRE},
      {kOption + OPTION_AUTO_FIRE, "left", kBack}}},
    {Page::Language,
     {{kLanguage + LANG_ENGLISH, "down", kLanguage + LANG_KOREAN},
      {kLanguage + LANG_KOREAN, "down", MenuScene::TAG_LANG_CONFIRM},
      {MenuScene::TAG_LANG_CONFIRM, "down", MenuScene::TAG_LANG_CONFIRM},
      {MenuScene::TAG_LANG_CONFIRM, "up", kLanguage + LANG_KOREAN},
      {kLanguage + LANG_KOREAN, "up", kLanguage + LANG_ENGLISH},
      {kLanguage + LANG_ENGLISH, "up", kLanguage + LANG_ENGLISH},
      {kLanguage + LANG_ENGLISH, "left", kBack}}},
    {Page::Badges,
     {{kBadge, "right", kBadge + 1},
      {kBadge + 1, "right", kBadge + 1},
      {kBadge + 1, "down", kBadge + 3},
      {kBadge + 3, "left", kBadge + 2},
      {kBadge + 2, "down", kBadge + 4},
      {kBadge + 4, "down", kBadge + 6},
      {kBadge + 6, "down", kBadge + 8},
      {kBadge + 8, "down", kBadge + 8},
      {kBadge + 8, "right", kBadge + 9},
      {kBadge + 9, "up", kBadge + 7},
      {kBadge + 7, "up", kBadge + 5},
      {kBadge + 5, "up", kBadge + 3},
      {kBadge + 3, "up", kBadge + 1},
      {kBadge + 1, "left", kBadge},
      {kBadge, "left", kBack},
      {kBack, "down", kBadge},
      {kBadge, "up", kBack}}},
};

} // namespace

TEST_F(MenuFocusTest, ArrowsMoveTheFocusToTheNearestControlThatWay) {
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE("page " + std::to_string(int(walk.page)));
        openPage(walk.page);
        EXPECT_FALSE(ringShown());
        // The first press shows where the focus is: the page's first control.
        press(walk.steps.front().key);
        // That press only shows the ring. On the planets page the first "right" leaves the focus
        // on planet 1, and the same key sent again as step one moves it to planet 2.
        EXPECT_TRUE(ringShown());
        for (const Step& step : walk.steps) {
            // A walk lists its steps in the order the keys reach them.
            ASSERT_EQ(focus(), step.from) << "the walk lost its way";
            // The check before this press is fatal and the one after it is not: a wrong landing is
            // reported here, then stops the test at the next step.
            press(step.key);
            EXPECT_EQ(focus(), step.to) << "from " << step.from << " " << step.key;
        }
    }
}

TEST_F(MenuFocusTest, BackspaceAndBTapTheBackArrowOnlyWhereThePageShowsIt) {
    openPage(Page::Front);
    // Clears the calls recorded so far, so the count below covers just these two presses.
    bridge->clear();
    press("backspace");
    pad(PadButton::B);
    settle();
    // The leaderboards button sits where a back arrow would be: it must not be pressed.
    EXPECT_EQ(bridge->count("showLeaderboards"), 0);
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);

    // Now a page that does show the arrow: Backspace is tried on the planets page and the pad's B
    // on the settings page.
    tapAndSettle(MenuScene::TAG_CONQUEST_BUTTON);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    press("backspace");
    settle();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    tapAndSettle(MenuScene::TAG_SETTINGS);
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_OPTIONS);
    pad(PadButton::B);
    settle();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
}

TEST_F(MenuFocusTest, ThePadMovesTheFocusOncePerPushAndATapsIt) {
    openPage(Page::Planets);
    pad(PadButton::DpadRight); // shows the ring on planet 1
    pad(PadButton::DpadRight);
    EXPECT_EQ(focus(), kPlanet + 2);
    // Held out, the stick moves once; back through the middle and out again, once more.
    for (float x : {0.3f, 0.7f, 0.9f, 1.0f, 0.8f}) send(HostInput::stick(PadAxis::LeftX, x));
    // The stick was reported five times from 0.3 up to 1.0 and back to 0.8, yet the focus went
    // only from planet 2 to planet 3.
    EXPECT_EQ(focus(), kPlanet + 3);
    // Letting the stick return to the middle is what readies it for another move.
    send(HostInput::stick(PadAxis::LeftX, 0.0f));
    send(HostInput::stick(PadAxis::LeftY, 0.9f)); // pads report down as positive
    EXPECT_EQ(focus(), kPlanet + 7);
    send(HostInput::stick(PadAxis::LeftY, 0.0f));
    // Two pushes to the left go from planet 7 through 6 to 5.
    for (int i = 0; i < 2; ++i) pad(PadButton::DpadLeft);
    EXPECT_EQ(focus(), kPlanet + 5);
    pad(PadButton::A); // planet 5 is locked: the page answers as it does to a finger, and stays
    settle();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    // Up from planet 5 is planet 1, which is open, so the same button now leads on to the ship
    // page.
    pad(PadButton::DpadUp);
    pad(PadButton::A);
    settle();
    EXPECT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    EXPECT_EQ(menu->selectedPlanet, 1);
}

TEST_F(MenuFocusTest, TheMouseHidesTheRingAndTheNextKeyOnlyShowsItAgain) {
    openPage(Page::Front);
    press("down");
    // The first press only showed the ring on the conquest button; this one moves it down.
    press("down");
    ASSERT_EQ(focus(), MenuScene::TAG_INFINITY_BUTTON);
    ASSERT_TRUE(ringShown());
    // Moving the pointer hides the ring but leaves the focus where it was.
    send(HostInput::pointerMotion());
    EXPECT_FALSE(ringShown());
    press("up");
    EXPECT_TRUE(ringShown());
    // Up would lead to the conquest button from here, so an unchanged focus shows that the key was
    // spent on showing the ring.
    EXPECT_EQ(focus(), MenuScene::TAG_INFINITY_BUTTON);
    host->tap(Vec2(5, 5)); // a click anywhere hides it too
    // The tap goes to the host and not through send, so a loop is run by hand before the ring is
    // read.
    loops(1);
    EXPECT_FALSE(ringShown());
}

// The whole way by keys: into the first planet's ship page, back out to the front page, and in
// again into a battle.
TEST_F(MenuFocusTest, TheKeysWalkFromTheFrontPageIntoABattleAndBack) {
    openPage(Page::Front);
    auto enter = [&] {
        press("return");
        settle();
    };
    // Enter works at once although the ring is still hidden; it is the arrows that spend their
    // first press on showing it.
    enter();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    enter();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    press("backspace");
    settle();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_PLANET_SELECT);
    press("backspace");
    settle();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_MODE_SELECT);
    enter();
    enter();
    ASSERT_EQ(menu->menuPage, MenuScene::MENU_PAGE_SHIP_SELECT);
    // Works only if the focus is back on the first row when the page is entered again; five
    // presses then end on the ship image.
    for (int i = 0; i < 5; ++i) press("down");
    ASSERT_EQ(focus(), MenuScene::TAG_SHIP_IMAGE);
    enter();
    loops(3 * 60);
    GameScene* battle = GameScene::of(Director::getInstance().getRunningScene());
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(ringShown());
}

TEST_F(MenuFocusTest, TheFirstBattleFlownByKeysShowsTheControlsCardOncePerDataFolder) {
    flyInByKeys();
    ASSERT_TRUE(inBattle());
    ASSERT_TRUE(card().isShown());
    std::vector<std::string> texts = card().getTexts();
    // Fatal, because the lines below index up to 5.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Controls");
    EXPECT_EQ(texts[1], "Arrows steer");
    EXPECT_EQ(texts[5], "Esc pause");
    // The card's full time in frames, with two more so that rounding cannot leave it up.
    loops(int(ControlsCard::SHOW_SECONDS * 60) + 2);
    EXPECT_FALSE(card().isShown());

    // The next start in the same data folder: no card.
    shell = std::make_unique<DesktopShell>(app, KeyBindings());
    flyInByKeys();
    ASSERT_TRUE(inBattle());
    EXPECT_FALSE(card().isShown());
}

TEST_F(MenuFocusTest, TheCardGoesAtTheFirstPressAndABattleStartedByMouseShowsNone) {
    openPage(Page::Front);
    tapAndSettle(MenuScene::TAG_CONQUEST_BUTTON);
    tapAndSettle(MenuScene::TAG_PLANET + 1);
    // Tapping the ship image starts the battle, so no key or button has been used on the way.
    tapAndSettle(MenuScene::TAG_SHIP_IMAGE);
    loops(3 * 60);
    ASSERT_TRUE(inBattle());
    EXPECT_FALSE(card().isShown());
    // A battle without the card must not count as having shown it, or the pad player below would
    // never see it.
    EXPECT_FALSE(ControlsCard::wasShown(Resources::getWritablePath()));

    // The next start, by the pad alone.
    shell = std::make_unique<DesktopShell>(app, KeyBindings());
    open();
    settle();
    // A opens the planets and then planet 1, five downs reach the ship image, and the last A
    // starts the battle.
    for (PadButton button : {PadButton::A, PadButton::A, PadButton::DpadDown, PadButton::DpadDown,
                             PadButton::DpadDown, PadButton::DpadDown, PadButton::DpadDown, PadButton::A}) {
        pad(button);
        settle();
    }
    // With the second already spent in settle, this makes the same three seconds as in the other
    // flights.
    loops(2 * 60);
    ASSERT_TRUE(inBattle());
    ASSERT_TRUE(card().isShown());
    // The card names the controls of the device in use, so a battle entered by pad speaks of the A
    // button.
    EXPECT_EQ(card().getTexts()[2], "A fire");
    // One press is enough to remove the card, long before its time is up.
    pad(PadButton::A);
    EXPECT_FALSE(card().isShown());
}
