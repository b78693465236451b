/*
 * Builds the menu layer and moves the player between its pages until a run starts. createScene()
 * prepares the director and leaves the wanted planet in a process-wide value; init() then builds
 * the nodes, opens the front page and goes on to the planet or ship page if a planet was left.
 * Nodes are found again by tag, and menuPage decides which page's handler gets a touch, so each
 * page change has to keep it current. Leaving sets the starting page, plays the fly-out and hands
 * the chosen planet, ship and bonuses to the run.
 */
#include "menu/MenuScene.h"

#include "battle/MenuExit.h"
#include "battle/StartRun.h"
#include "combat/Player.h"
#include "common/ActionsManager.h"
#include "common/DevManager.h"
#include "common/GameEvents.h"
#include "common/LogColor.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "menu/MenuStyle.h"
#include "platform/PlatformBridge.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"

#include <algorithm>

using namespace engine;
using namespace menustyle;

// Carries the planet from createScene() to init(), since create() takes no arguments. PLANET_NONE
// leaves the front page open.
ProcessWide<_planetid> kNextPlanetId{PLANET_NONE};

namespace {

// A finished run comes back to the menu through the battle's exit, which only knows this maker.
const bool kMenuIsTheRunsExit =
    MenuExit::setMenuFactory([](_planetid planet) { return MenuScene::createScene(planet); });

constexpr float kDesignHeight = 1156.0f;
constexpr float kSmallDesignWidth = 750.0f;
constexpr float kBigDesignWidth = 1500.0f;
constexpr float kBigFrameWidth = 1200.0f;
// Slightly longer than the ship's climb of 1.0 second in switchToGameScene(), so the scene is
// replaced only after the climb has ended.
constexpr float kFlyOutSeconds = 1.1f;
constexpr float kShimmerSeconds = 3.0f;
constexpr int kListenerPriority = 1;
/// Tag of the fades that show and hide the top-row buttons; a new fade replaces a running one.
constexpr int kButtonFadeActionTag = 901;

/// The top-row buttons: frame, x as a fraction of the width, tag. The back button shares the
/// leaderboard button's place and starts invisible.
struct TopButton {
    const char* frame;
    float x;
    int tag;
    uint8_t opacity;
};
constexpr TopButton kTopButtons[] = {
    {"icon_rank.png", 0.1f, MenuScene::TAG_RANK, 255},
    {"icon_star.png", 0.5f, MenuScene::TAG_ACHIEVEMENTS, 255},
    {"icon_setting.png", 0.9f, MenuScene::TAG_SETTINGS, 255},
    {"icon_prev.png", 0.1f, MenuScene::TAG_BACK, 0},
};

Settings& store() {
    return Settings::getInstance();
}

} // namespace

// --- creation -------------------------------------------------------------------------------------

Ptr<Scene> MenuScene::createScene(_planetid planet) {
    // Must be set before create(), because init() reads it to choose the page to open.
    kNextPlanetId = planet;
    Director& director = Director::getInstance();
    director.getScheduler().setTimeScale(1.0f);
    // Clears what earlier scenes registered. This has to come before create(), or it would also
    // remove the listeners the new menu adds in init().
    director.getEventDispatcher().removeAllEventListeners();
    // A frame 1170 wide gets the 750 design width and one 1200 wide gets 1500. The resolution is
    // set before create(), which reads the visible size.
    float width = director.getFrameSize().width >= kBigFrameWidth ? kBigDesignWidth : kSmallDesignWidth;
    director.setDesignResolutionSize(width, kDesignHeight);
    Ptr<Scene> scene = Scene::create();
    Ptr<MenuScene> layer = create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Returns null when init() fails. The visible size is stored first because init() derives its
// scales and positions from it.
Ptr<MenuScene> MenuScene::create() {
    Ptr<MenuScene> layer(new MenuScene());
    Size visible = Director::getInstance().getVisibleSize();
    layer->visibleWidth = visible.width;
    layer->visibleHeight = visible.height;
    if (!layer->init()) return nullptr;
    return layer;
}

// The listeners' callbacks hold a bare `this`, so they must leave the dispatcher before the layer
// is gone.
MenuScene::~MenuScene() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.removeEventListener(touchListener);
    dispatcher.removeEventListener(keyListener);
    dispatcher.removeEventListener(adListener);
}

void MenuScene::update(float dt) {
    (void)dt;
}

// The order of the steps matters: stored defaults come before anything that reads them, buttons
// before the help labels placed under them, and the front page before any jump to a later page.
bool MenuScene::init() {
    if (!Layer::init()) return false;
    if (DevManager::getInstance().unlockAllPlanet()) BadgeManager::getInstance().unlockPlanet(PLANET_16);
    if (DevManager::getInstance().richMode()) BadgeManager::getInstance().addTotalCoinCount(5000);

    coinBonus = videoBonus = BONUS_NONE;
    bigAssets = Director::getInstance().getFrameSize().width >= kBigFrameWidth;
    shipType = SHIP_K123;
    float widthRatio = visibleWidth / 680.0f;
    // Never below 1, and the 0.85 damping shows only above a visible width of 800. A width of 750
    // gives 0.9375, raised to 1; a width of 1500 gives 1.875.
    uiScale = widthRatio > 1.0f ? std::max(1.0f, 0.85f * widthRatio) : 1.0f;
    buttonScale = visibleWidth / 600.0f;
    unlockedPlanets = BadgeManager::getInstance().getCurrentPlanet() + 1;
    schedule([this](float dt) { glowUpdate(dt); }, kShimmerSeconds, "shimmer");

    initUserData();
    initListeners();
    initPlanets();
    initButtons();
    initStars();
    initHelpText();
    // The local `keys` hides the namespace of stored keys only inside this function's plain uses
    // of the name; `keys::` below still finds the namespace, because a lookup before `::` ignores
    // variables.
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code) { onKeyReleased(code); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(keys, kListenerPriority);
    keyListener = keys;
    switchToModeSelect();

    // Runs after switchToModeSelect(), so the jump starts from a complete front page. An endless
    // run passes through the planet page to the ship page, with selectedPlanet set beforehand; any
    // other planet stops at the planet page.
    if (kNextPlanetId != PLANET_NONE) {
        if (kNextPlanetId == PLANET_INFINITY) {
            selectedPlanet = INFINITY_SELECTION;
            switchToPlanetSelect();
            switchToShipSelect();
        } else {
            switchToPlanetSelect();
        }
    }

    SoundManager& sound = SoundManager::getInstance();
    // The stored flags mean "on" while the sound manager takes "off", hence the negation.
    // getBool() falls back to false, so without the defaults from initUserData() a first start
    // would be silent.
    sound.setEffectsOff(!store().getBool(keys::DataSfxOn));
    sound.setMusicOff(!store().getBool(keys::DataBgmOn));
    sound.playMenuMusic();

    auto ad = EventListenerCustom::create(game_events::kAdWatched,
                                          [this](EventCustom& event) { onVideoAdWatch(event); });
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(ad, kListenerPriority);
    adListener = ad;

    PlatformBridge& bridge = PlatformBridge::getInstance();
    if (!bridge.isSignedIn()) bridge.signIn();
    return true;
}

// Writes the defaults once. The marker UserDataEverSaved makes later starts return at once, so the
// player's own choices are not overwritten.
void MenuScene::initUserData() {
    Settings& settings = store();
    if (settings.getBool(keys::UserDataEverSaved)) return;
    settings.setBool(keys::UserDataEverSaved, true);
    settings.setBool(keys::DataAutoFireOn, true);
    settings.setBool(keys::DataSfxOn, true);
    settings.setBool(keys::DataBgmOn, true);
    settings.setBool(keys::DataHighSensitivity, false);
    settings.setBool(keys::DataScreenShake, true);
    settings.setBool(keys::DataAppRated, false);
    // Any device language other than Korean starts in English.
    bool korean = Director::getInstance().getDeviceLanguage() == LanguageType::Korean;
    settings.setInt(keys::DataLanguage, korean ? LANG_KOREAN : LANG_ENGLISH);
    // A single flush after all the values hands the marker and the defaults over together, rather
    // than one write for each.
    settings.flush();
}

void MenuScene::initListeners() {
    auto touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const TouchList& list) { onTouchesBegan(list); };
    touches->onTouchesEnded = [this](const TouchList& list) { onTouchesEnded(list); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(touches,
                                                                                   kListenerPriority);
    touchListener = touches;
}

void MenuScene::initButtons() {
    const float W = visibleWidth, H = visibleHeight;
    if (Ptr<Sprite> line = Sprite::create("menu_line_bold.png")) {
        line->setAnchorPoint({0.5f, 0.5f});
        // Dividing by the image's own width makes the line span 0.8 of the visible width whatever
        // the size of the picture; adjustTopLine() later changes that share.
        line->setScale(0.8f * W / line->getContentSize().width, 1.2f);
        line->setPosition(0.5f * W, 0.925f * H);
        addChild(line, 5, TAG_TOP_LINE);
    }
    for (const TopButton& button : kTopButtons) {
        Ptr<Sprite> icon = Sprite::createWithSpriteFrameName(button.frame);
        // A missing frame only leaves out its button; the code that looks buttons up by tag
        // accepts null.
        if (!icon) continue;
        icon->setScale(uiScale);
        icon->setColor(Color3B::WHITE);
        icon->setPosition(button.x * W, 0.96f * H);
        icon->setOpacity(button.opacity);
        addChild(icon, kButtonZ, button.tag);
        basicButtons.push_back(icon);
    }
    // Positions and tags are paired by index, conquest first and endless second. The lock below
    // also uses entry 1, so reordering one array means changing all three places.
    const Vec2 modePositions[] = {{0.5f * W, 0.33f * H}, {0.5f * W, 0.18f * H}};
    const int modeTags[] = {TAG_CONQUEST_BUTTON, TAG_INFINITY_BUTTON};
    for (int i = 0; i < 2; ++i) {
        Ptr<Sprite> button = Sprite::create("btn_green.png");
        if (!button) continue;
        button->setScale(uiScale);
        button->setPosition(modePositions[i]);
        button->setOpacity(0);
        // Lets anything added as a child of the button fade together with it.
        button->setCascadeOpacityEnabled(true);
        addChild(button, kButtonZ, modeTags[i]);
    }
    if (Ptr<Sprite> lock = Sprite::createWithSpriteFrameName("lock_120.png")) {
        lock->setPosition(modePositions[1]);
        lock->setScale(1.2f * uiScale);
        lock->setColor(kButtonGreen);
        lock->setOpacity(0);
        addChild(lock, 52, TAG_INFINITY_LOCK);
    }
}

// --- shared page operations -----------------------------------------------------------------------

Vec2 MenuScene::getMenuTitlePosition() const {
    return {visibleWidth - 30.0f, 0.96f * visibleHeight - 20.0f};
}

// Removes the previous title with this tag first, so repeated calls do not stack labels. The new
// one starts transparent because the action fades it in.
void MenuScene::replaceTitle(int tag, _enumText text) {
    removeChildByTag(tag);
    Ptr<Label> title = textLabel(text, 20.0f * uiScale, kCyan);
    if (!title) return;
    title->setAnchorPoint({1.0f, 0.5f});
    title->setPosition(getMenuTitlePosition());
    title->setOpacity(0);
    addChild(title, kTextZ, tag);
    title->runAction(ActionsManager::getInstance().getMenuFadeinAction());
}

void MenuScene::showByTag(int tag) {
    if (Node* node = getChildByTag(tag)) node->runAction(ActionsManager::getInstance().getMenuFadeinAction());
}

void MenuScene::hideByTag(int tag) {
    if (Node* node = getChildByTag(tag))
        node->runAction(ActionsManager::getInstance().getMenuFadeoutAction());
}

// Stretches the top line to a share of the visible width. The scale comes from the unscaled
// content width, so repeated calls do not build on each other: an image 1500 wide on a width of
// 750 with factor 0.93 goes to 0.465.
void MenuScene::adjustTopLine(float widthFactor) {
    Node* line = getChildByTag(TAG_TOP_LINE);
    if (!line || line->getContentSize().width <= 0.0f) return;
    // Ends an earlier stretch, which would otherwise pull the scale towards its own target at the
    // same time.
    line->stopAllActions();
    float scaleX = visibleWidth / line->getContentSize().width * widthFactor;
    line->runAction(EaseOut(ScaleTo::create(0.35f, scaleX, 1.2f), 2.0f));
}

// Fades the three front-page icons in or out. The back button is left to enableBackButton(),
// because it shares the leaderboard icon's place and the two are shown in turn.
void MenuScene::enableBasicButton(bool on) {
    for (int tag : {TAG_RANK, TAG_ACHIEVEMENTS, TAG_SETTINGS}) {
        Node* button = getChildByTag(tag);
        if (!button) continue;
        // Stopping by tag ends only an earlier fade and leaves the button's other actions running.
        button->stopActionByTag(kButtonFadeActionTag);
        Ptr<EaseAction> fade = EaseIn(FadeTo::create(0.15f, on ? 255 : 0), 2.0f);
        fade->setTag(kButtonFadeActionTag);
        button->runAction(fade);
    }
}

void MenuScene::enableBackButton(bool on) {
    Node* back = getChildByTag(TAG_BACK);
    if (!back) return;
    // An arrow already showing stays as it is: fading it in again would start from zero and flicker.
    bool fading = back->getActionByTag(kButtonFadeActionTag) != nullptr;
    // Full opacity alone is not enough: an arrow whose fade-out has just begun may still read 255
    // and needs the new fade-in.
    if (on && !fading && back->getOpacity() == 255) return;
    back->stopActionByTag(kButtonFadeActionTag);
    ActionsManager& actions = ActionsManager::getInstance();
    Ptr<ActionInterval> fade = on ? actions.getMenuFadeinAction() : actions.getMenuFadeoutAction();
    fade->setTag(kButtonFadeActionTag);
    back->runAction(fade);
}

// A generous round target for small icons: the reach is twice the longer side of the box, so an
// icon of 40 by 50 answers within 100 of its position. Neighbouring targets can overlap, and then
// the order of the caller's tests decides.
bool MenuScene::isButtonPressed(Node* node, const Vec2& point) const {
    if (!node) return false;
    Rect box = node->getBoundingBox();
    float reach = 2.0f * std::max(box.size.width, box.size.height);
    return node->getPosition().distance(point) <= reach;
}

// The exact test, used for the large mode buttons; a null node counts as a miss.
bool MenuScene::boxHit(Node* node, const Vec2& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

// Fades out a page's nodes and lets each remove itself afterwards. The list is emptied at once, so
// the next page can fill it while the old nodes are still fading on their parent.
void MenuScene::retireNodes(NodeList& nodes, float seconds) {
    for (const Ptr<Node>& node : nodes) {
        // The outgoing node gives up its tag at once, so a rebuilt page's node is the one found.
        node->setTag(Node::INVALID_TAG);
        node->stopAllActions();
        node->runAction(Sequence::create({FadeOut::create(seconds), RemoveSelf::create()}));
    }
    nodes.clear();
}

// --- the front page -------------------------------------------------------------------------------

void MenuScene::switchToModeSelect() {
    // Reads the page being left, so it must run before menuPage is assigned below.
    if (menuPage == MENU_PAGE_PLANET_SELECT) {
        hidePlanetSelect();
    } else if (menuPage == MENU_PAGE_SHIP_SELECT) {
        hideShipInfoText();
        hideExampleShips();
    }
    zoomBgStarLayer(1.0f);
    menuPage = MENU_PAGE_MODE_SELECT;
    // Rebuilds the labels, fully transparent; the old ones are removed first, so the earlier call
    // in init() leaves no duplicates.
    initHelpText();
    adjustTopLine(0.93f);
    showModeSelectPageTip();
    enableBackButton(false);
    enableBasicButton(true);
    enableModeButtons(true);
}

// --- touches and keys -----------------------------------------------------------------------------

void MenuScene::onTouchesBegan(const TouchList& touches) {
    if (touches.empty()) return;
    Vec2 point = touches.front()->getLocation();
    switch (menuPage) {
    case MENU_PAGE_MODE_SELECT:
        touchModeSelect(point);
        break;
    case MENU_PAGE_PLANET_SELECT:
        touchPlanetSelect(point);
        break;
    case MENU_PAGE_SHIP_SELECT:
        touchShipSelect(point);
        break;
    case MENU_PAGE_OPTIONS:
        touchOptions(point);
        break;
    case MENU_PAGE_LANGUAGE:
        touchLanguage(point);
        break;
    case MENU_PAGE_ACHIEVEMENTS:
        touchAchievements(point);
        break;
    default:
        break; // starting: the fly-out ignores touches
    }
}

// Hides the help that touchModeSelect() shows for a press on empty space. Stopping the actions
// first matters for a quick tap, where the 0.4 second fade-in is still running and would work
// against the fade-out.
void MenuScene::onTouchesEnded(const TouchList& touches) {
    (void)touches;
    if (menuPage != MENU_PAGE_MODE_SELECT) return;
    for (const Ptr<Node>& help : helpLabels) {
        help->stopAllActions();
        help->runAction(EaseInOut(FadeTo::create(0.2f, 0), 2.0f));
    }
}

// Back ends the director whichever page is open; it does not step back a page.
void MenuScene::onKeyReleased(KeyCode code) {
    if (code == KeyCode::Back) Director::getInstance().end();
}

// The mode buttons are tested by their exact boxes before the icons with their wide reach, so a
// press on a mode button never goes to an icon. A press that hits nothing fades in the help
// labels.
void MenuScene::touchModeSelect(const Vec2& point) {
    SoundManager& sound = SoundManager::getInstance();
    if (boxHit(getChildByTag(TAG_CONQUEST_BUTTON), point)) {
        switchToPlanetSelect();
        sound.playMenuTap();
    } else if (boxHit(getChildByTag(TAG_INFINITY_BUTTON), point)) {
        // While endless mode is locked, the press only bounces the lock; the selection and the
        // page stay as they were.
        if (endlessModeLocked()) {
            bounceLock(getChildByTag(TAG_INFINITY_LOCK), 0.3f * uiScale, 1.2f * uiScale);
            return;
        }
        selectedPlanet = INFINITY_SELECTION;
        switchToShipSelect();
        sound.playMenuTap();
    } else if (isButtonPressed(getChildByTag(TAG_RANK), point)) {
        PlatformBridge::getInstance().showLeaderboards();
        sound.playMenuTap();
    } else if (isButtonPressed(getChildByTag(TAG_ACHIEVEMENTS), point)) {
        switchToAchievement();
        sound.playMenuTap();
    } else if (isButtonPressed(getChildByTag(TAG_SETTINGS), point)) {
        switchToOption();
        sound.playMenuTap();
    } else {
        for (const Ptr<Node>& help : helpLabels) help->runAction(EaseInOut(FadeTo::create(0.4f, 255), 2.0f));
    }
}

// Both scales are absolute, so repeated presses end at `rest` instead of drifting. The caller
// passes 1.2 times uiScale, the size initButtons() gave the lock.
void MenuScene::bounceLock(Node* lock, float squeezed, float rest) {
    if (!lock) return;
    lock->runAction(Sequence::create(
        {EaseOut(ScaleTo::create(0.2f, squeezed), 5.0f), EaseBounceOut(ScaleTo::create(0.5f, rest))}));
}

// --- leaving for the battle -----------------------------------------------------------------------

void MenuScene::switchToGameScene() {
    // Set first, so touches during the fly-out match no page and cannot start a second departure.
    menuPage = MENU_PAGE_STARTING;
    const float H = visibleHeight;
    ActionsManager& actions = ActionsManager::getInstance();
    // Goes over a copy of the child list that holds its own references, so a change to the
    // children cannot upset the loop.
    for (const Ptr<Node>& child : NodeList(getChildren().begin(), getChildren().end())) {
        // The ship climbs one full visible height and is then hidden, while every other child
        // fades.
        if (child->getTag() == TAG_SHIP_IMAGE) {
            child->runAction(
                Sequence::create({EaseIn(MoveBy::create(1.0f, {0.0f, H}), 5.0f), Hide::create()}));
        } else {
            child->runAction(actions.getFadeoutAction(0.9f));
        }
    }
    // The stars are children of their layers, so the loop above does not reach them one by one.
    // Their running actions are stopped so that none competes with the fade.
    for (const Ptr<Node>& layer : starLayers) {
        for (const Ptr<Node>& star : layer->getChildren()) {
            star->stopAllActions();
            star->runAction(actions.getFadeoutAction(0.9f));
        }
    }
    scheduleOnce([this](float) { replaceGameScene(this); }, kFlyOutSeconds, "flyOut");
}

void MenuScene::replaceGameScene(Node* node) {
    (void)node;
    // selectedPlanet is one higher than the planet id, so a selection of 3 starts the planet with
    // id 2.
    beginRun({.planet = static_cast<_planetid>(selectedPlanet - 1),
              .ship = shipType,
              .bonuses = RunBonuses{coinBonus, videoBonus}});
}
