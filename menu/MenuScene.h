#pragma once
// The front end: one layer holding every page of the menu (front page, planet select, ship select
// with the pre-game bonuses, settings, language, achievements) over a rotating star field.

#include "common/Enums.h"
#include "common/ProcessState.h"
#include "engine/base/Types.h"
#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <array>
#include <string>
#include <vector>

/// The planet at which the next menu scene opens: PLANET_NONE the front page, PLANET_INFINITY ship
/// select for the infinity mode, any other planet the planet page.
extern ProcessWide<_planetid> kNextPlanetId;

/// The menu layer. Pages are groups of nodes on this one layer that fade in and out; the star field,
/// the top line and the top-row buttons stay. Every control is hit-tested in onTouchesBegan.
class MenuScene : public engine::Layer {
  public:
    // Pages (`menuPage`); 6 is not used.
    static constexpr int MENU_PAGE_MODE_SELECT = 0;   ///< front page with the two mode buttons
    static constexpr int MENU_PAGE_PLANET_SELECT = 1; ///< the four-by-four planet grid
    static constexpr int MENU_PAGE_SHIP_SELECT = 2;   ///< ships and bonuses
    static constexpr int MENU_PAGE_STARTING = 3;      ///< the fly-out to the battle; touches ignored
    static constexpr int MENU_PAGE_OPTIONS = 4;       ///< settings
    static constexpr int MENU_PAGE_LANGUAGE = 5;      ///< language choice
    static constexpr int MENU_PAGE_ACHIEVEMENTS = 7;  ///< badge grid

    // Tags of the nodes the menu looks up again.
    static constexpr int TAG_TOP_LINE = 1;         ///< the top line
    static constexpr int TAG_BACK = 2;             ///< back button
    static constexpr int TAG_RANK = 3;             ///< leaderboard button
    static constexpr int TAG_ACHIEVEMENTS = 4;     ///< achievements button
    static constexpr int TAG_SETTINGS = 5;         ///< settings button
    static constexpr int TAG_START_LABEL = 6;      ///< "Start" label of the ship page
    static constexpr int TAG_SHIP_IMAGE = 11;      ///< large image of the chosen ship
    static constexpr int TAG_LOCK = 20;            ///< lock image, child of a locked planet
    static constexpr int TAG_PLANET = 30;          ///< + n: planet n (1-16)
    static constexpr int TAG_BADGE = 50;           ///< + a: badge picture
    static constexpr int TAG_BADGE_TEXT = 60;      ///< + a: badge description
    static constexpr int TAG_CONQUEST_BUTTON = 70; ///< conquest mode button
    static constexpr int TAG_INFINITY_BUTTON = 71; ///< infinity mode button
    static constexpr int TAG_SHIP_ROW = 81;        ///< + i: ship row i (0-4)
    static constexpr int TAG_SHIP_CHECK = 91;      ///< + i: check box of ship row i
    static constexpr int TAG_OPTION_ROW = 110;     ///< + option: settings row
    static constexpr int TAG_OPTION_CHECK = 120;   ///< + option: settings check box
    static constexpr int TAG_LANG_CHECK = 130;     ///< + language: language check box
    static constexpr int TAG_LANG_ROW = 140;       ///< + language: language row
    static constexpr int TAG_OPTION_CONFIRM = 150; ///< confirm button of the settings page
    static constexpr int TAG_LANG_CONFIRM = 151;   ///< confirm button of the language page
    static constexpr int TAG_COIN_BONUS = 152;     ///< coin bonus button
    static constexpr int TAG_VIDEO_BONUS = 153;    ///< video bonus button
    static constexpr int TAG_COIN_COUNTER = 154;   ///< the purse label
    static constexpr int TAG_SHARE_FB = 155;       ///< Facebook share button (never created)
    static constexpr int TAG_SHARE_TW = 156;       ///< tweet button
    static constexpr int TAG_INFINITY_LOCK = 157;  ///< lock over the infinity mode button
    /// `selectedPlanet` of the infinity mode.
    static constexpr int INFINITY_SELECTION = 17;

    /// A new scene holding a new menu layer that opens at `planet` (stored in kNextPlanetId).
    static engine::Ptr<engine::Scene> createScene(_planetid planet);
    /// A new, initialised menu layer; null when initialisation fails.
    static engine::Ptr<MenuScene> create();

    ~MenuScene() override;
    /// The per-frame callback; the menu does its work in actions and timers.
    void update(float dt) override;
    /// Builds the persistent controls, the star field and the front page; opens kNextPlanetId's page.
    bool init() override;
    /// Touch began: hit-tests the first touch against the current page's controls.
    void onTouchesBegan(const engine::TouchList& touches);
    /// Touch ended: on the front page the help labels fade away.
    void onTouchesEnded(const engine::TouchList& touches);
    /// Key released: the back key ends the application.
    void onKeyReleased(engine::KeyCode code);
    /// "adwatchevent": grants the offered video bonus.
    virtual void onVideoAdWatch(engine::EventCustom& event);

    // --- set-up steps ---------------------------------------------------------------------------
    /// Writes the first-start settings once per installation.
    void initUserData();
    /// Installs the touch listener.
    void initListeners();
    /// Creates the sixteen planet nodes, invisible, with locks on the locked ones.
    void initPlanets();
    /// Top line, the top-row buttons, the mode buttons and the infinity lock.
    void initButtons();
    /// The rotating star field of twenty layers.
    void initStars();
    /// Rebuilds the three help labels under the top-row buttons.
    void initHelpText();

    // --- shared page operations -----------------------------------------------------------------
    /// Where page titles stand (right end of the title).
    engine::Vec2 getMenuTitlePosition() const;
    /// Fades in the child with this tag, if any.
    void showByTag(int tag);
    /// Fades out the child with this tag, if any.
    void hideByTag(int tag);
    /// Scales the top line to `widthFactor` of the screen width in 0.35 s.
    void adjustTopLine(float widthFactor);
    /// Fades the leaderboard, achievements and settings buttons in or out.
    void enableBasicButton(bool on);
    /// Fades the back button in or out.
    void enableBackButton(bool on);
    /// Scales every star layer to `scale` in 0.24 s.
    void zoomBgStarLayer(float scale);
    /// True when `node` exists and `point` lies within twice its larger bounding-box side of its position.
    bool isButtonPressed(engine::Node* node, const engine::Vec2& point) const;
    /// One control the current page answers a tap on: the child's tag and its box in scene units.
    struct TapTarget {
        int tag;
        engine::Rect box;
    };
    /// The shown controls the current page hit-tests, read from its nodes, the back arrow last;
    /// none during the fly-out. For keys and pads that walk the page instead of a finger.
    std::vector<TapTarget> getTapTargets() const;
    /// True when the current page shows the back arrow.
    bool showsBackArrow() const;

    // --- page entries ---------------------------------------------------------------------------
    /// The front page.
    void switchToModeSelect();
    /// The planet page.
    void switchToPlanetSelect();
    /// The ship page with its bonus offers.
    void switchToShipSelect();
    /// The settings page, flags loaded from the store.
    void switchToOption();
    /// The language page.
    void switchToOptionLang();
    /// The achievements page.
    void switchToAchievement();
    /// The fly-out: everything leaves, then replaceGameScene after 1.1 s.
    void switchToGameScene();
    /// Pays the coin bonus, creates the ship, resets the stage and bullets and opens the battle.
    void replaceGameScene(engine::Node* node);

    // --- mode and planet select -----------------------------------------------------------------
    /// True while fewer than four planets are conquered.
    bool endlessModeLocked() const;
    /// Shows (with their labels) or hides the two mode buttons and the infinity lock.
    void enableModeButtons(bool on);
    /// Grid position of planet n (1-16).
    engine::Vec2 getPlanetMenuPosition(int n) const;
    /// The planets rise and settle into the grid; the next planet pulses.
    void showPlanetSelectSprite();
    /// The planet page fades out.
    void hidePlanetSelect();
    /// The tweet button slides in (only after three conquered planets).
    void showSnsShare();
    /// The share buttons slide out and are removed.
    void hideSnsShare();
    /// The shimmer across the locked planets (every 3 s, planet page only).
    void glowUpdate(float dt);
    /// The pulse of the next planet to conquer.
    engine::Ptr<engine::ActionInterval> getBubbleAction() const;
    /// Screenshot share from the menu: Facebook when `forFacebook`, else tweet.
    void capture(bool forFacebook);
    /// The screenshot for a Facebook share was written (or not).
    void onScreenShotCaptureForFB(bool succeeded, const std::string& path);
    /// The screenshot for a tweet was written (or not).
    void onScreenShotCaptureForTW(bool succeeded, const std::string& path);

    // --- ship select and bonuses ----------------------------------------------------------------
    /// Selects a ship: check boxes and the large image follow.
    void changeShipType(_playershiptype type);
    /// The chosen ship's large image and the "Start" label.
    void showShipInfo();
    /// The ship info fades out and the ship title goes.
    void hideShipInfoText();
    /// Every ship-page node is removed at once.
    void hideExampleShips();
    /// Draws the two offers and shows the purse and the offer buttons below `top`.
    void showBonusButtons(float top);
    /// Draws the coin and video offers into offeredCoinBonus and offeredVideoBonus.
    void drawBonusOffers();
    /// Price of a bonus in coins.
    static int getBonusCost(_bonustype bonus);
    /// One step of the purse count-down after taking the coin offer.
    void bonusCoinButtonPressed();
    /// True when either video network can show a rewarded video.
    bool isVideoAdReady() const;
    /// Plays a rewarded video on one of the two networks.
    void showVideoAd();

    // --- settings and language ------------------------------------------------------------------
    /// The settings page fades out (nothing is stored).
    void hideOption();
    /// Sets one switch and its check box; logs an error for the language row or unknown options.
    void setOption(_menuoption option, bool on);
    /// The language page fades out.
    void hideOptionLang();
    /// Chooses a language (not yet stored) and its check box.
    void setOptionLang(_langoption language);

    // --- help and achievements ------------------------------------------------------------------
    /// The first boss or a tip in the middle of the front page.
    void showModeSelectPageTip();
    /// Removes the tip or the boss.
    void hideModeSelectPageTip();
    /// Position of a badge in the two-column grid.
    engine::Vec2 getBadgePosition(_achievements badge) const;
    /// Builds the badge grid.
    void showAchievement();
    /// Removes the badge grid.
    void hideAchievement();

    // --- state ----------------------------------------------------------------------------------
    /// The device frame is at least 1200 pixels wide: 220-pixel planets.
    bool bigAssets = false;
    /// Scale of texts and icons.
    float uiScale = 1.0f;
    /// y of the bottom of the ship list, where the bonus buttons hang.
    float bonusTop = 0.0f;
    /// Visible width and height (scene units).
    float visibleWidth = 0.0f, visibleHeight = 0.0f;
    /// Bonuses offered on the ship page.
    _bonustype offeredCoinBonus = BONUS_NONE, offeredVideoBonus = BONUS_NONE;
    /// Bonuses taken.
    _bonustype coinBonus = BONUS_NONE, videoBonus = BONUS_NONE;
    /// The selected ship.
    _playershiptype shipType = SHIP_K123;
    /// Scale of the ship images: visible width / 600.
    float buttonScale = 1.0f;
    /// The current page (MENU_PAGE_*).
    int menuPage = MENU_PAGE_PLANET_SELECT;
    /// Planet 1-16, INFINITY_SELECTION for the infinity mode, -1 before a choice.
    int selectedPlanet = -1;
    /// Planets 1 to this number can be chosen ("DataCurrentPlanet" + 1).
    int unlockedPlanets = 1;
    /// The language chosen on the language page, not yet stored.
    _langoption langChoice = LANG_ENGLISH;
    /// Switches as edited on the settings page: sound effects, music, high sensitivity, screen
    /// shake, auto-fire.
    std::array<bool, 5> optionFlags{};

    /// Nodes of one group; each holds a reference to its nodes.
    using NodeList = std::vector<engine::Ptr<engine::Node>>;
    NodeList basicButtons;     ///< back and the three top-row buttons
    NodeList starLayers;       ///< the twenty rotating star layers
    NodeList shipInfoNodes;    ///< the chosen ship's image and "Start" label
    NodeList helpLabels;       ///< the labels under the top-row buttons
    NodeList shipPageNodes;    ///< rows, purse and bonus buttons of the ship page
    NodeList settingsNodes;    ///< the settings page
    NodeList languageNodes;    ///< the language page
    NodeList achievementNodes; ///< the badge grid
    NodeList tipNodes;         ///< the tip or the boss image
    NodeList shareButtons;     ///< the tweet button

    /// Stars made by initStars.
    int starCount = 0;

  protected:
    MenuScene() = default;

  private:
    /// Removes and re-creates a page title showing a text.
    void replaceTitle(int tag, _enumText text);
    /// Fades the nodes of a list out in `seconds`, removes them and empties the list.
    void retireNodes(NodeList& nodes, float seconds);
    /// Index into optionFlags of an option with a switch; -1 for the language row and others.
    static int flagIndex(_menuoption option);
    /// One row of a list page (background and separator) at index i; returns the row's geometry.
    struct Row {
        float top;    ///< y of the row's top edge
        float height; ///< scaled row height plus 1
        float scale;  ///< the row image's uniform scale
        float bottom; ///< y of the separator under the row
    };
    Row addListRow(NodeList& nodes, int index, int tag, int z);
    /// The confirm button below `separatorY`.
    void addConfirmButton(NodeList& nodes, float separatorY, int tag);
    /// A check box at the row's scale.
    engine::Ptr<engine::Node> addCheckBox(NodeList& nodes, bool checked, const engine::Vec2& at, float scale,
                                          int tag, int z);
    static void setChecked(engine::Node* box, bool checked);
    /// One settings row with its switch or language arrow; returns the y of its separator.
    float addOptionRow(int index);

    void touchModeSelect(const engine::Vec2& point);
    void touchPlanetSelect(const engine::Vec2& point);
    void touchShipSelect(const engine::Vec2& point);
    void touchOptions(const engine::Vec2& point);
    void touchLanguage(const engine::Vec2& point);
    void touchAchievements(const engine::Vec2& point);
    void takeCoinBonus();
    void bounceLock(engine::Node* lock, float squeezed, float rest);
    void showEarnedBonus(_bonustype bonus, const engine::Vec2& at, int z, float scale, float presetScale);
    void setShareButtonsVisible(bool visible);
    static bool boxHit(engine::Node* node, const engine::Vec2& point);

    engine::Ptr<engine::EventListener> touchListener;
    engine::Ptr<engine::EventListener> keyListener;
    engine::Ptr<engine::EventListener> adListener;
};
