// GameScene: game over, stage clear, the end-of-run panels, the rate prompt and the taps that leave.

#include "battle/BattleRules.h"
#include "battle/BattleText.h"
#include "battle/GameScene.h"
#include "battle/MenuExit.h"

#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "common/ActionsManager.h"
#include "common/DevManager.h"
#include "common/LogColor.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsTransaction.h"
#include "platform/PlatformBridge.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"
#include "stage/StageManager.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr int kBannerPosition = 0;
// One layer below kPanelZ, so the darkening covers the battle while the panel and the rate prompt
// draw above it.
constexpr int kOverlayZ = 150;
constexpr int kPanelZ = 151;
constexpr Color3B kStageClearColor{0, 255, 255};
constexpr Color3B kRateColor{27, 227, 139};

/// Pictures and label colour of one kind of end-of-run panel.
struct PanelStyle {
    const char* top;
    const char* title;
    const char* info;
    const char* left;
    const char* right;
    Color3B color;
};

constexpr PanelStyle kGameOverPanel{"ui_gameover_top.png",       "ui_gameover_title.png",
                                    "ui_gameover_info.png",      "ui_gameover_btn_left.png",
                                    "ui_gameover_btn_right.png", {255, 0, 0}};
constexpr PanelStyle kStageClearPanel{"ui_stageclear_top.png",       "ui_stageclear_title.png",
                                      "ui_stageclear_info.png",      "ui_stageclear_btn_left.png",
                                      "ui_stageclear_btn_right.png", kStageClearColor};

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

StageManager& stage() {
    return *StageManager::getInstance();
}

std::string text(int id) {
    return TextManager::getInstance().getText(id);
}

/// A label in the language font centred on `parent`'s content.
void addCentredLabel(Node* parent, const std::string& words, float size, const Color3B& color,
                     float maxWidth = 0.0f) {
    Ptr<Label> label = Label::createWithTTF(words, TextManager::getInstance().getFont(), size, maxWidth,
                                            TextAlignment::Center);
    // The parent is null when addPanelPart could not load its picture, so a missing picture takes
    // its label with it and the rest of the panel is still built.
    if (!label || parent == nullptr) return;
    const Size& area = parent->getContentSize();
    label->setPosition(area.width / 2, area.height / 2);
    label->setColor(color);
    parent->addChild(label, 1);
}

/// A panel picture at an anchor and position inside the container; null when the picture is missing.
Sprite* addPanelPart(Node* container, const char* file, const Vec2& anchor, const Vec2& position) {
    Ptr<Sprite> part = Sprite::create(file);
    if (!part) return nullptr;
    part->setAnchorPoint(anchor);
    part->setPosition(position);
    part->setCascadeOpacityEnabled(true);
    container->addChild(part);
    // The local Ptr ends here, so the returned pointer is good only while the container keeps the
    // part as its child.
    return part;
}

// Measures in the parent's space with the node's own scale applied. A missing part counts as 0, so
// whatever is stacked below it moves up instead of leaving a gap.
float heightOf(Node* node) {
    return node != nullptr ? node->getBoundingBox().size.height : 0.0f;
}

// Planet ids count from 0 and the reports from 1: id 4 is sent as "Planet - 5" with the value 5.
// The longest int still fits the 32-byte buffer.
void sendRunEvents(const char* category, const char* result, int planet) {
    char action[32];
    std::snprintf(action, sizeof action, "Planet - %d", planet + 1);
    PlatformBridge& bridge = PlatformBridge::getInstance();
    bridge.sendEvent(category, action, "", 0);
    bridge.sendEvent("Play Result", result, "", planet + 1);
}

} // namespace

unsigned GameScene::getEndlessModeScore() const {
    // Outside the infinity mode the score is 0, whatever coins and kills the stage has counted.
    if (stage().currentPlanet != PLANET_INFINITY) return 0;
    return BattleRules::endlessScore(stage().coinCount, stage().killCount);
}

void GameScene::onGameOver() {
    int planet = stage().currentPlanet;
    if (planet != PLANET_INFINITY) sendRunEvents("Game Over", "Conquest Mode Game Over", planet);
    switchToGameOver();
}

void GameScene::onStageClear() {
    int planet = stage().currentPlanet;
    if (planet != PLANET_INFINITY) sendRunEvents("Stage Clear", "Conquest Mode Stage Clear", planet);
    switchToStageClear();
}

void GameScene::switchToGameOver() {
    // Leaving GAME_STATE_RUNNING comes first: from here onContactBegin routes no more contacts,
    // and handleEndTap ignores taps in this state until addEndPanel's callback moves it on to
    // GAME_STATE_GAME_OVER.
    state = GAME_STATE_GAME_OVERING;
    LogColor::red("game over!!");
    // Every statistic of the run commits together, with one flush: a crash keeps all or none.
    SettingsTransaction statistics(Settings::getInstance());
    BadgeManager& badges = BadgeManager::getInstance();
    badges.addKillCount(stage().killCount);
    badges.addTotalCoinCount(stage().coinCount);
    badges.addDeathCount();
    if (Player* ship = Player::getInstance()) ship->onGameOver();
    addDarkeningOverlay(230);
    addEndPanel(true);
    Size size = visibleSize();
    if (Ptr<Sprite> back = Sprite::create("ui_gameover_bg.png")) {
        back->setAnchorPoint(Vec2(0.5f, 0.5f));
        back->setScale(1.5f);
        // The panel comes to rest at 0.59 of the height, so this picture is centred 165 units
        // below that point. It fades in where it stands instead of travelling with the panel.
        back->setPosition(size.width * 0.5f, size.height * 0.59f - 165.0f);
        back->setOpacity(0);
        back->runAction(FadeTo::create(3.0f, 255));
        addChild(back, kPanelZ);
    }
    int planet = stage().currentPlanet;
    // Id 0, the planet shown to the player as number 1, gets no banner.
    if (planet > 0) PlatformBridge::getInstance().showBanner(kBannerPosition);
    if (planet == PLANET_INFINITY) {
        PlatformBridge::getInstance().submitScore(PlatformBridge::kInfinityBoard,
                                                  static_cast<int>(getEndlessModeScore()));
        badges.reportEndlessTime(elapsedTime);
    }
    // The run's end is where the store's last good copy is taken, once its statistics commit.
    Settings::getInstance().keepCopy();
}

void GameScene::switchToStageClear() {
    // The state stays here until the end panel has landed. When the rate prompt is shown, that
    // includes the whole wait for its answer, and handleEndTap sends taps to the prompt's handler
    // meanwhile.
    state = GAME_STATE_STAGE_CLEARING;
    Player* ship = Player::getInstance();
    if (ship != nullptr) ship->onStageClear();
    int planet = stage().currentPlanet;
    SettingsTransaction statistics(Settings::getInstance());
    Settings::getInstance().keepCopy(); // taken once the run's statistics commit
    BadgeManager& badges = BadgeManager::getInstance();
    // Read before unlockPlanet, which may change the stored progress, and used again below to
    // decide on the rate prompt. With progress at 4, clearing id 4 counts as a first clear; with
    // progress at 6 it does not.
    bool firstClear = badges.getCurrentPlanet() <= planet;
    if (firstClear) badges.unlockPlanet(planet);
    // Sent on repeated clears too, not just the first. Id 2 submits 3, and the value is capped at
    // 16.
    PlatformBridge::getInstance().submitScore(PlatformBridge::kConquestBoard, std::min(planet + 1, 16));
    badges.addKillCount(stage().killCount);
    badges.addTotalCoinCount(stage().coinCount);
    // Holds only if the bullet manager counted no shot at all; its count is reset in prepareRun,
    // so it covers this run alone.
    if (BulletManager::getInstance().getShotCount() < 1) badges.unlockPeaceMaker(planet);
    addDarkeningOverlay(240);
    if (ship != nullptr)
        ship->runAction(EaseExponentialIn(MoveBy::create(2.4f, Vec2(0, visibleSize().height * 1.5f))));
    bool askToRate = firstClear && planet == PLANET_5 && !Settings::getInstance().getBool(keys::DataAppRated);
    // The prompt takes the place of the panel, not a spot beside it: showStageClearUI then runs
    // from handleStageClearingTap once the player has answered. The developer switch shows the
    // prompt even when the conditions above fail.
    if (askToRate || DevManager::getInstance().showRateApp())
        showRateApp();
    else
        showStageClearUI();
}

void GameScene::showStageClearUI() {
    if (stage().currentPlanet > 0) PlatformBridge::getInstance().showBanner(kBannerPosition);
    addEndPanel(false);
}

void GameScene::addDarkeningOverlay(uint8_t opacity) {
    Ptr<Sprite> overlay = Sprite::create("onepixel.png");
    if (!overlay) return;
    Size size = visibleSize();
    const Size& pixel = overlay->getContentSize();
    // Dividing by the picture's own size makes it cover the visible area exactly, whatever its
    // dimensions. The bottom-left anchor set next lets it grow from the origin.
    overlay->setScale(size.width / pixel.width, size.height / pixel.height);
    overlay->setAnchorPoint(Vec2(0, 0));
    overlay->setPosition(0, 0);
    overlay->setColor(Color3B::BLACK);
    overlay->setOpacity(0);
    overlay->runAction(FadeTo::create(2.5f, opacity));
    addChild(overlay, kOverlayZ);
}

// Builds the panel around a container whose origin is the seam between headline and title: the top
// picture stands above it, and title, info and buttons hang below, each placed by the measured
// heights of those before it. The container starts off screen, drops in, and only then changes the
// state that lets taps leave the run.
Node* GameScene::addEndPanel(bool gameOver) {
    const PanelStyle& style = gameOver ? kGameOverPanel : kStageClearPanel;
    int planet = stage().currentPlanet;
    bool infinity = planet == PLANET_INFINITY;
    std::string planetText = text(TEXT_PLANET) + " " + std::to_string(planet + 1);
    Ptr<Node> panel = Node::create();
    panel->setScale(1.5f);

    Sprite* top = addPanelPart(panel, style.top, Vec2(0.5f, 0.0f), Vec2(0, 3));
    if (gameOver)
        addCentredLabel(top, text(infinity ? TEXT_INFINITY_MODE : TEXT_FAILED),
                        BattleText::kPanelHeadlineSize, style.color);

    Sprite* title = addPanelPart(panel, style.title, Vec2(0.5f, 1.0f), Vec2(0, 0));
    // Three cases: an infinity game over shows the score, a conquest game over the planet's
    // number, and a clear the planet's number followed by the conquered text. Id 2 reads as number
    // 3.
    std::string titleText =
        gameOver ? (infinity ? text(TEXT_SCORE) + std::to_string(getEndlessModeScore()) : planetText)
                 : planetText + " " + text(TEXT_CONQUERED);
    addCentredLabel(title, titleText, BattleText::kPanelTitleSize, style.color);

    float titleHeight = heightOf(title);
    Sprite* info = addPanelPart(panel, style.info, Vec2(0.5f, 1.0f), Vec2(0, -titleHeight));
    std::string coins = std::to_string(stage().coinCount) + " " + text(TEXT_COIN_ACQUIRED);
    // The check is needed here although addCentredLabel accepts a null parent, because the width
    // argument reads the picture before that call begins.
    if (info != nullptr)
        addCentredLabel(info, coins, BattleText::kPanelInfoSize, style.color,
                        info->getContentSize().width * 0.95f);

    // Both buttons hang from this one point, the left by its top right corner and the right by its
    // top left, so they meet on the centre line where the tap handlers split left from right. With
    // a title 100 high and an info picture 60 high, the point is at y -160.
    Vec2 buttons(0, -titleHeight - heightOf(info));
    addCentredLabel(addPanelPart(panel, style.left, Vec2(1.0f, 1.0f), buttons), text(TEXT_MENU),
                    BattleText::kPanelTitleSize, style.color);
    // There is no next planet after PLANET_16, so the right label turns black and
    // handleStageClearTap ignores that side. After a game over there the button keeps its colour,
    // since it leads back to the same planet.
    bool lastPlanet = !gameOver && planet == PLANET_16;
    addCentredLabel(addPanelPart(panel, style.right, Vec2(0.0f, 1.0f), buttons),
                    text(gameOver && infinity ? TEXT_TRY_AGAIN : TEXT_SELECT_PLANET),
                    BattleText::kPanelTitleSize, lastPlanet ? Color3B::BLACK : style.color);

    Size size = visibleSize();
    panel->setPosition(size.width * 0.5f, size.height * 2.5f);
    int arrived = gameOver ? GAME_STATE_GAME_OVER : GAME_STATE_STAGE_CLEAR;
    // The panel waits 1.6 seconds above the screen and travels for 1.3, so the state changes and
    // the share buttons appear about 2.9 seconds after the panel is added. Changing the state
    // earlier would let a tap leave before the buttons are in view.
    panel->runAction(Sequence::create({
        DelayTime::create(1.6f),
        EaseElasticInOut(MoveTo::create(1.3f, Vec2(size.width * 0.5f, size.height * 0.59f)), 0.6f),
        CallFunc::create([this, arrived] {
            state = arrived;
            showShareButtons();
        }),
    }));
    addChild(panel, kPanelZ);
    return panel;
}

// Adds the question and two buttons as direct children of the layer, staggered in time. Each is
// skipped if it cannot be made; hideRateApp and handleStageClearingTap find them by tag and accept
// a missing one.
void GameScene::showRateApp() {
    Size size = visibleSize();
    const std::string font = TextManager::getInstance().getFont();
    if (Ptr<Label> question =
            Label::createWithTTF(text(TEXT_RATE_REQUEST), font, BattleText::kRateQuestionSize,
                                 size.width * 0.84f, TextAlignment::Center)) {
        question->setColor(kRateColor);
        question->setPosition(size.width * 0.5f, size.height * 0.7f);
        question->setOpacity(0);
        question->runAction(Sequence::create({DelayTime::create(0.9f), FadeTo::create(1.3f, 255)}));
        addChild(question, kPanelZ, TAG_RATE_TEXT);
    }
    if (Ptr<Sprite> yes = Sprite::create("menu_roundbutton_green.png")) {
        yes->setScale(2.0f);
        yes->setAnchorPoint(Vec2(0.5f, 0.0f));
        yes->setCascadeOpacityEnabled(true);
        yes->setPosition(size.width * 2.5f, size.height * 0.36f);
        addCentredLabel(yes, text(TEXT_RATE_IT), BattleText::kRateButtonSize, kRateColor);
        yes->runAction(Sequence::create(
            {DelayTime::create(1.9f),
             EaseElasticInOut(MoveTo::create(1.0f, Vec2(size.width * 0.5f, size.height * 0.36f)))}));
        // Runs beside the slide-in above: one action changes the position, the other pulses the
        // scale between 2.0 and 2.05. It has no end of its own, so hideRateApp has to stop it.
        yes->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.4f, 2.05f), ScaleTo::create(0.3f, 2.0f)})));
        addChild(yes, kPanelZ, TAG_RATE_YES);
    }
    if (Ptr<Sprite> later = Sprite::create("menu_roundbutton_red_small.png")) {
        later->setScale(2.0f);
        later->setAnchorPoint(Vec2(0.5f, 0.0f));
        later->setCascadeOpacityEnabled(true);
        later->setPosition(size.width * 0.5f, size.height * 0.16f);
        // Starts invisible yet already in its final place, which is why the tap handler checks the
        // opacity as well as the box.
        later->setOpacity(0);
        addCentredLabel(later, text(TEXT_NOPE), BattleText::kRateButtonSize, Color3B::RED);
        later->runAction(Sequence::create({DelayTime::create(3.0f), FadeTo::create(1.5f, 255)}));
        addChild(later, kPanelZ, TAG_RATE_NO);
    }
}

void GameScene::hideRateApp() {
    rateAnswered = true;
    ActionsManager& actions = ActionsManager::getInstance();
    if (Node* question = getChildByTag(TAG_RATE_TEXT)) question->runAction(actions.getFadeoutAction(1.0f));
    for (int tag : {TAG_RATE_YES, TAG_RATE_NO}) {
        if (Node* button = getChildByTag(tag)) {
            // Ends the endless pulse and any slide or fade-in still under way, which would
            // otherwise keep running against the fade-out.
            button->stopAllActions();
            button->runAction(actions.getFadeoutAction(1.0f));
        }
    }
}

// Routes a tap by the state of the run's end. States without a case, among them
// GAME_STATE_GAME_OVERING while the panel is still on its way, swallow the tap.
void GameScene::handleEndTap(const Vec2& point) {
    switch (state) {
    case GAME_STATE_STAGE_CLEARING:
        handleStageClearingTap(point);
        break;
    case GAME_STATE_STAGE_CLEAR:
        handleStageClearTap(point);
        break;
    case GAME_STATE_GAME_OVER:
        PlatformBridge::getInstance().hideBanner(kBannerPosition);
        handleGameOverTap(point);
        break;
    default:
        break;
    }
}

void GameScene::handleStageClearingTap(const Vec2& point) {
    // The prompt answers once; its faded buttons stay in place until the run is left.
    if (rateAnswered) return;
    // Both are null when no prompt was shown, so a tap during an ordinary stage clear does
    // nothing. The boxes are in the layer's coordinates, and the point must be too.
    Node* yes = getChildByTag(TAG_RATE_YES);
    Node* later = getChildByTag(TAG_RATE_NO);
    if (yes != nullptr && yes->getBoundingBox().containsPoint(point)) {
        SoundManager::getInstance().playMenuTap();
        hideRateApp();
        PlatformBridge::getInstance().rateApp();
        showStageClearUI();
        Settings& settings = Settings::getInstance();
        // Keeps switchToStageClear from asking again. The other answer stores nothing.
        settings.setBool(keys::DataAppRated, true);
        settings.flush();
    } else if (later != nullptr && later->getBoundingBox().containsPoint(point) &&
               later->getOpacity() > 200) {
        SoundManager::getInstance().playMenuBack();
        hideRateApp();
        showStageClearUI();
    }
}

// Returns true when a share button took the tap, so that the callers do not also read it as a
// choice to leave.
bool GameScene::handleShareTap(const Vec2& point) {
    for (int tag : {TAG_SHARE_FB, TAG_SHARE_TW}) {
        Node* button = getChildByTag(tag);
        if (button != nullptr && button->getBoundingBox().containsPoint(point)) {
            SoundManager::getInstance().playMenuTap();
            capture(tag == TAG_SHARE_FB);
            return true;
        }
    }
    return false;
}

void GameScene::handleStageClearTap(const Vec2& point) {
    if (handleShareTap(point)) return;
    Size size = visibleSize();
    // Only the lower half of the screen leaves the run. The choice goes by screen side and not by
    // the button pictures, and a tap exactly on the centre line counts as left.
    if (point.y >= size.height * 0.5f) return;
    bool right = point.x > size.width * 0.5f;
    int planet = stage().currentPlanet;
    // Returns before the banner is hidden, so an ignored tap leaves the screen as it was.
    if (right && planet == PLANET_16) return;
    PlatformBridge::getInstance().hideBanner(kBannerPosition);
    if (right) {
        SoundManager::getInstance().playMenuTap();
        // The menu opens at the following planet: a clear of id 3 passes id 4. PLANET_NONE in the
        // other branch names no planet to open at.
        leaveToMenu(static_cast<_planetid>(planet + 1), 0.0f);
    } else {
        SoundManager::getInstance().playMenuBack();
        leaveToMenu(PLANET_NONE, 0.0f);
    }
}

void GameScene::handleGameOverTap(const Vec2& point) {
    if (handleShareTap(point)) return;
    Size size = visibleSize();
    if (point.y >= size.height * 0.5f) return;
    if (point.x > size.width * 0.5f) {
        SoundManager::getInstance().playMenuTap();
        // Passes the same planet back, unlike a stage clear, so the player can try it again; this
        // holds for the infinity mode too.
        leaveToMenu(stage().currentPlanet, 0.5f);
    } else {
        SoundManager::getInstance().playMenuBack();
        leaveToMenu(PLANET_NONE, 0.5f);
    }
}

void GameScene::leaveToMenu(_planetid planet, float fadeSeconds) {
    // Removal from the parent may drop the last other reference while this method and its callers
    // are still running. The layer can be destroyed as this returns, so callers must touch no
    // member afterwards.
    Ptr<GameScene> keepAlive(this);
    Player::exit();
    removeFromParentAndCleanup(true);
    Director& director = Director::getInstance();
    // Done before the menu scene is made; later it would also remove the listeners the menu
    // registers while it is being built.
    director.getEventDispatcher().removeAllEventListeners();
    Ptr<Scene> menu = MenuExit::createMenuScene(planet);
    if (menu) {
        director.replaceScene(menu, fadeSeconds);
    } else {
        LogColor::green("[INFO] no menu scene to return to; the application ends");
        director.end();
    }
}
