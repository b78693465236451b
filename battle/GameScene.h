#pragma once
// The battle: one layer in a physics scene with the HUD, the per-frame loop, input, contact routing,
// the end-of-run screens, scenery, effects and screenshot sharing.

#include "combat/BattleContext.h"
#include "common/Enums.h"
#include "common/ProcessState.h"
#include "engine/base/Types.h"
#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "stage/StageHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class PhysicsContact;
class PhysicsWorld;
class Sprite;
class Texture;
} // namespace engine

/// The battle layer, tagged BattleContext::TAG_GAME_LAYER inside its physics scene. Only GAME_STATE_RUNNING
/// runs the per-frame work, steering and contact routing; the end states only answer taps.
class GameScene : public engine::Layer, public BattleContext, public StageHost {
  public:
    // Tags of the layer's children; some are computed from others.
    static constexpr int TAG_TOP_BAR = 2;           ///< top HUD bar
    static constexpr int TAG_ITEM_TIMER_BAR = 50;   ///< weapon-item timer bar
    static constexpr int TAG_ITEM_SLOT_BG = 52;     ///< + i: invisible frames of weapon slots 0-3
    static constexpr int TAG_ITEM_SLOT = 56;        ///< + i: weapon-slot icons 0-3
    static constexpr int TAG_DAMAGE_FLASH = 71;     ///< red damage flash
    static constexpr int TAG_SP_CIRCLE = 72;        ///< special-weapon ring
    static constexpr int TAG_SP_ICON = 74;          ///< special-weapon icon
    static constexpr int TAG_SP_COUNTDOWN = 75;     ///< special-weapon countdown label
    static constexpr int TAG_LIFE_ICON = 81;        ///< + i: life icons 0-4
    static constexpr int TAG_RATE_YES = 111;        ///< rate prompt: yes button
    static constexpr int TAG_RATE_NO = 112;         ///< rate prompt: later button
    static constexpr int TAG_RATE_TEXT = 113;       ///< rate prompt: question
    static constexpr int TAG_SHARE_FB = 114;        ///< Facebook share button (never created)
    static constexpr int TAG_SHARE_TW = 115;        ///< Twitter share button
    static constexpr int TAG_ENDLESS_TIME = 116;    ///< infinity-mode time label
    static constexpr int TAG_ENDLESS_SCORE = 117;   ///< infinity-mode score label
    static constexpr int ACTION_TAG_ITEM_FLY = 5;   ///< a weapon icon's flight into its slot
    static constexpr int ACTION_TAG_ITEM_SHIFT = 6; ///< a weapon icon's shift or exit
    static constexpr int ACTION_TAG_HUD_FADE = 30;  ///< the weapon HUD's fades
    static constexpr float GRAVITY_Y = -30.0f;      ///< the battle world's gravity, downwards

    /// A physics scene (gravity (0, -30)) holding a new battle layer; null when the layer fails.
    static engine::Ptr<engine::Scene> createScene();
    /// A new battle layer, initialised (the run starts at once); null when initialisation fails.
    static engine::Ptr<GameScene> create();
    /// The battle layer of this scene (null scene allowed), or null when it has none.
    static GameScene* of(const engine::Scene* scene);

    /// Builds scenery and HUD, installs listeners, adds the ship and starts the stage script.
    bool init() override;
    /// The per-frame callback: updateGameRunning while running, nothing otherwise.
    void update(float dt) override;
    /// The scene's entry transition ended: the ship flies in.
    void onEnterTransitionDidFinish() override;
    /// Retires the layer: its fixed-priority listeners go too, so no event reaches a dead layer.
    void cleanup() override;

    // --- events (in this order after the layer's own) -------------------------------------------
    /// Routes a physics contact to the enemy, bullet and ship involved; always true.
    virtual bool onContactBegin(engine::PhysicsContact& contact);
    /// "GameEnterBackgroundEvent": fire is released (one finger stays with auto-fire).
    virtual void onGameEnterBackground();
    /// "GameOverEvent": analytics in conquest mode, then switchToGameOver.
    virtual void onGameOver();
    /// "StageClearEvent": analytics in conquest mode, then switchToStageClear.
    virtual void onStageClear();
    /// "Player1LifeChangeEvent" with the new life count.
    virtual void onPlayerLifeChange(int lives);
    /// "EnemyDeadEvent" with its shake strength (steps).
    virtual void onEnemyDead(int strength);

    // --- input -------------------------------------------------------------------------------------
    /// Touches began: fire, special ring and warp while running; end-of-run taps otherwise.
    void onTouchesBegan(const engine::TouchList& touches);
    /// Touches moved: the longest movement becomes the steering delta; the ship banks.
    void onTouchesMoved(const engine::TouchList& touches);
    /// Touches ended: fingers are counted off.
    void onTouchesEnded(const engine::TouchList& touches);
    /// The back key ends the application; other keys are ignored.
    void onKeyReleased(engine::KeyCode code);
    /// True when `point` lies within 1.1 x the node's bounding-box width of its position.
    bool isSpButtonPressed(engine::Node* node, const engine::Vec2& point) const;
    /// Tells the ship how many fingers hold fire and fades the weapon HUD accordingly.
    void onTapCountChange(int fingers);

    // --- run -----------------------------------------------------------------------------------------
    /// The running frame: steering, sound, bullets, stage, ship, HUD (dt in seconds).
    void updateGameRunning(float dt);
    /// State running, ship added, stage script started.
    void switchToGameRunning();
    /// Adds the ship (with its ghost twin and drone) below the screen, unless it already has a parent.
    void addPlayerShip();
    /// Wall-clock milliseconds, wrapping at 2^32; compare ticks only through tickDifference.
    static uint32_t getTimeTick();
    /// Milliseconds from `earlier` to `later`, correct across the 2^32 wrap.
    static uint32_t tickDifference(uint32_t later, uint32_t earlier) { return later - earlier; }
    /// Height of the top bar's bounding box; 0 without one.
    float getTopBgHeight() override;
    /// Y of the special icon; 0 without one.
    float getSpecialButtonYPosition() override;
    /// The battle state (a _gamestate value).
    int getGameState() const override { return state; }

    // --- HUD -----------------------------------------------------------------------------------------
    /// Builds top bar, special button, life icons, weapon slots with timer bar and infinity labels.
    void initHud();
    /// Shows min(n, 5) life icons; a loss flashes the screen red.
    void setLifeCount(int n);
    /// Tag of weapon slot icon 0.
    int getCurrentBaseHudItemTag() const { return TAG_ITEM_SLOT; }
    /// Centre of weapon slot n (1-4).
    engine::Vec2 getHudItemPosition(int n);
    /// A weapon item became stack position n (1-4): its icon flies from `from` into the slot.
    void fireItemPicked(const engine::Vec2& from, _itemtype type, int n) override;
    /// The oldest weapon item expired.
    void fireItemExpired() override;
    /// The oldest icon leaves to the left and the others move down one slot.
    void removeAndShiftHudItem();
    /// Fade of the weapon HUD to `opacity`: slow when brightening, quick when dimming.
    engine::Ptr<engine::ActionInterval> getHudFadeAction(float opacity);
    /// Fires the special weapon if it has recharged; resets the auto-special wait.
    void onSPButtonPress();

    // --- end of run ------------------------------------------------------------------------------------
    /// Game over: statistics, overlay, panel, banner and infinity leaderboard.
    void switchToGameOver();
    /// Stage clear: statistics, unlocks, leaderboard, ship flies off, panel or rate prompt.
    void switchToStageClear();
    /// The stage-clear panel (and the banner above planet 1).
    void showStageClearUI();
    /// The rate-app question with its two buttons.
    void showRateApp();
    /// Fades the rate prompt out; its nodes stay in the layer.
    void hideRateApp();
    /// Infinity-mode score: 5 x coins + kills; 0 outside infinity mode.
    unsigned getEndlessModeScore() const;

    // --- scenery and effects ---------------------------------------------------------------------------
    /// Two copies of the planet's tiled background scrolling down, plus the damage flash.
    void initBackground();
    /// Thirty drifting coloured stars.
    void initStars();
    /// One sprite-sheet explosion at a point.
    void showExplode(const engine::Vec2& point, int scale, bool red) override;
    /// Shakes the layer for `steps` random offsets, unless shake is off or one is running.
    void shakeScreen(int steps);
    /// One shake step; repeats itself through a short delay.
    void shakeScreenCallback();

    // --- sharing ---------------------------------------------------------------------------------------
    /// The Twitter button slides in at the top right.
    void showShareButtons();
    /// Screenshot to "screen" + share count + ".png", then a share; the count grows at once.
    void capture(bool forFacebook);
    /// Screenshot written (or not): share on Facebook; the buttons come back.
    void onScreenShotCaptureForFB(bool succeeded, const std::string& path);
    /// Screenshot written (or not): tweet; the buttons come back.
    void onScreenShotCaptureForTW(bool succeeded, const std::string& path);

    // --- fields ---------------------------------------------------------------------------------------
    bool autoFireOn = false;                      ///< copy of "DataAutoFireOn"
    bool highSensitivity = false;                 ///< copy of "DataHighSensitivity"
    int state = GAME_STATE_NONE;                  ///< a _gamestate value
    int shakeStepsLeft = 10;                      ///< steps left of the current shake
    engine::Vec2 steeringDelta;                   ///< finger movement of the latest move event
    uint32_t lastTapTime = 0;                     ///< ms tick of the last tap that did not warp
    int fingersDown = 0;                          ///< touches on the screen (+1 with auto-fire)
    int shownSpecialCountdown = 0;                ///< cooldown second last shown on the special button
    int shownLifeCount = 0;                       ///< life count last shown
    float autoSpecialTimer = 0.0f;                ///< seconds the ready special has waited under auto-fire
    float elapsedTime = 0.0f;                     ///< seconds of running frames
    unsigned shownEndlessScore = 0;               ///< infinity score last shown
    engine::Vec2 positionBeforeShake;             ///< layer position to return to after a shake
    bool shaking = false;                         ///< a shake is in progress
    float hudOpacityFiring = 255.0f;              ///< weapon HUD opacity while a finger is down
    float hudOpacityIdle = 20.0f;                 ///< weapon HUD opacity while no finger is down
    float timerBarScale = 1.0f;                   ///< x scale at which the timer bar spans the four slots
    engine::PhysicsWorld* physicsWorld = nullptr; ///< world of the scene holding the layer

    /// The previous tap point, shared by every battle of the process.
    static ProcessWide<engine::Vec2> previousTapPoint;

  protected:
    GameScene() = default;
    /// A layer dropped without clean-up still takes its fixed-priority listeners with it.
    ~GameScene() override;

  private:
    void removeFixedListeners();
    void initEventListener();
    void enableKeyEvents();
    void sendScreenName();
    void steerShip();
    void updateHudTimerBar();
    void updateEndlessLabels();
    void updateSpecialButton(float dt);
    void onSpecialReady();
    void initTopBar();
    void initSpecialButton();
    void initLifeIcons();
    void initItemSlots();
    void initEndlessLabels();
    void addDamageFlash();
    void addDarkeningOverlay(uint8_t opacity);
    engine::Node* addEndPanel(bool gameOver);
    void handleEndTap(const engine::Vec2& point);
    bool handleShareTap(const engine::Vec2& point);
    void handleStageClearingTap(const engine::Vec2& point);
    void handleStageClearTap(const engine::Vec2& point);
    void handleGameOverTap(const engine::Vec2& point);
    void leaveToMenu(_planetid planet, float fadeSeconds);
    void setShareButtonsVisible(bool visible);
    void addBackgroundCopy(engine::Texture* texture, int copy, int columns, int rows);
    void addStar();

    /// The rate prompt has been answered; its faded buttons no longer take taps.
    bool rateAnswered = false;
    /// Fixed-priority listeners of this layer; they outlive it unless removed, so cleanup does.
    std::vector<engine::Ptr<engine::EventListener>> fixedListeners;
};
