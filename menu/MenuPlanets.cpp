// The front page's mode buttons, the planet page and the menu's screenshot share.

#include "common/ActionsManager.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "menu/MenuScene.h"
#include "menu/MenuStyle.h"
#include "platform/PlatformBridge.h"
#include "platform/ShareScreenshot.h"
#include "progress/BadgeManager.h"

#include <string>

using namespace engine;
using namespace menustyle;

namespace {

// Planet n is found under tag TAG_PLANET + n, which gives 31 to 46. TAG_BADGE starts at 50, so a
// larger grid would soon run into the badge tags.
constexpr int kPlanetCount = 16;
constexpr int kInfinityUnlockPlanets = 4;
// glowUpdate skips planets with an opacity of 99 or less, so a value below 100 here would stop the
// shimmer.
constexpr uint8_t kLockedPlanetOpacity = 100;
constexpr uint8_t kLockedModeOpacity = 110;
constexpr float kShareChancePercent = 70.0f;
constexpr int kShareUnlockPlanets = 3;

} // namespace

bool MenuScene::endlessModeLocked() const {
    // Progress is read afresh here, not taken from unlockedPlanets, which is one higher: at 3 the
    // mode is still locked, at 4 it opens.
    return BadgeManager::getInstance().getCurrentPlanet() < kInfinityUnlockPlanets;
}

void MenuScene::enableModeButtons(bool on) {
    Node* conquest = getChildByTag(TAG_CONQUEST_BUTTON);
    Node* infinity = getChildByTag(TAG_INFINITY_BUTTON);
    Node* lock = getChildByTag(TAG_INFINITY_LOCK);
    // Hidden buttons stay on the layer with opacity 0. The hit tests do not look at opacity, so it
    // is menuPage that keeps a hidden button from reacting.
    if (!on) {
        for (Node* node : {conquest, infinity, lock})
            if (node) node->setOpacity(0);
        return;
    }
    const std::pair<Node*, _enumText> buttons[] = {{conquest, TEXT_CONQUEST_MODE},
                                                   {infinity, TEXT_INFINITY_MODE}};
    for (const auto& [button, text] : buttons) {
        if (!button) continue;
        button->setOpacity(255);
        // Captions are built anew on each showing; without this removal they would pile up on the
        // button.
        button->removeAllChildren();
        Ptr<Label> caption = textLabel(text, 30.0f, kButtonGreen);
        if (!caption) continue;
        Size size = button->getContentSize();
        caption->setPosition(0.5f * size.width, 0.5f * size.height);
        button->addChild(caption, 51);
    }
    if (!endlessModeLocked()) return;
    if (lock) lock->setOpacity(255);
    if (infinity) {
        infinity->setOpacity(kLockedModeOpacity);
        for (const Ptr<Node>& caption : infinity->getChildren()) caption->setOpacity(kLockedModeOpacity);
    }
}

// Columns and rows are both 0.24 of the width apart, so the cells stay square on any screen
// height. Planet 6 has column 1 and row 1, which gives x = 0.38 of the width and y = 0.12 of the
// width above the middle of the screen.
Vec2 MenuScene::getPlanetMenuPosition(int n) const {
    int column = (n - 1) % 4;
    int row = (n - 1) / 4;
    float x = (0.24f * float(column + 1) - 0.1f) * visibleWidth;
    float y = 0.5f * visibleHeight + (1.5f - float(row)) * 0.24f * visibleWidth;
    return {x, y};
}

void MenuScene::initPlanets() {
    for (int n = 1; n <= kPlanetCount; ++n) {
        Ptr<Sprite> planet = Sprite::createWithSpriteFrameName(resources::planetFrameName(n, bigAssets));
        if (!planet) continue;
        planet->setPosition(getPlanetMenuPosition(n));
        planet->setOpacity(0);
        addChild(planet, 10, TAG_PLANET + n);
        // Relies on init having set unlockedPlanets first. Planets up to that number get no lock
        // child.
        if (n <= unlockedPlanets) continue;
        Ptr<Sprite> lock = Sprite::createWithSpriteFrameName(resources::lockFrameName(bigAssets));
        if (!lock) continue;
        Rect box = planet->getBoundingBox();
        lock->setPosition(0.5f * box.size.width, 0.5f * box.size.height);
        lock->setOpacity(0);
        planet->addChild(lock, 30, TAG_LOCK);
    }
}

void MenuScene::switchToPlanetSelect() {
    // The page being left is cleared while menuPage still names it; the assignment below then
    // redirects touches and lets glowUpdate run.
    if (menuPage == MENU_PAGE_SHIP_SELECT) {
        hideShipInfoText();
        hideExampleShips();
    } else if (menuPage == MENU_PAGE_MODE_SELECT) {
        hideModeSelectPageTip();
        enableModeButtons(false);
    }
    zoomBgStarLayer(2.0f);
    menuPage = MENU_PAGE_PLANET_SELECT;
    enableBasicButton(false);
    adjustTopLine(0.93f);
    showPlanetSelectSprite();
    enableBackButton(true);
    // Passing the draw is not enough: showSnsShare still returns early while progress is at 3 or
    // below.
    if (ZelkUtil::getInstance().yesWithPercent(kShareChancePercent)) showSnsShare();
    replaceTitle(MENU_TAG_PLANET_TITLE, TEXT_CHOOSE_PLANET);
    if (BadgeManager::getInstance().getCurrentPlanet() == 0)
        PlatformBridge::getInstance().submitScore(PlatformBridge::kConquestBoard, 0);
}

// One pulse takes 0.7 s. The reverse undoes the relative scaling, so repeating it does not make
// the planet grow.
Ptr<ActionInterval> MenuScene::getBubbleAction() const {
    Ptr<ActionInterval> grow = EaseInOut(ScaleBy::create(0.35f, 1.07f), 2.0f);
    Ptr<FiniteTimeAction> back = grow->reverse();
    return RepeatForever::create(Sequence::create({grow, back}));
}

void MenuScene::showPlanetSelectSprite() {
    for (int n = 1; n <= kPlanetCount; ++n) {
        Node* planet = getChildByTag(TAG_PLANET + n);
        if (!planet) continue;
        const float h = planet->getBoundingBox().size.height;
        const float fn = float(n);
        const bool open = n <= unlockedPlanets;
        // A page change can cut a move short. Stopping the actions and restoring the grid position
        // keeps the relative moves below from adding up to a drift.
        planet->stopAllActions();
        planet->setPosition(getPlanetMenuPosition(n));
        // Rise and fall cancel out, so the planet ends on its grid position. Higher numbers go
        // further and take longer: planet 1 rises 0.03 of its height in 0.08 s, planet 16 rises
        // 0.48 of it in 0.23 s.
        Ptr<FiniteTimeAction> rise =
            EaseOut(MoveBy::create(0.01f * fn + 0.07f, {0.0f, 0.03f * fn * h}), 2.5f);
        Ptr<FiniteTimeAction> fall =
            EaseElasticOut(MoveBy::create(0.01f * fn + 0.57f, {0.0f, -0.03f * fn * h}));
        Ptr<FiniteTimeAction> fade =
            EaseIn(FadeTo::create(0.15f * 0.26f * fn, open ? 255 : kLockedPlanetOpacity), 5.0f);
        planet->runAction(Sequence::create(
            {DelayTime::create(0.015f), Spawn::create({Sequence::create({rise, fall}), fade})}));
        if (Node* lock = open ? nullptr : planet->getChildByTag(TAG_LOCK)) {
            lock->stopAllActions();
            lock->runAction(FadeTo::create(0.15f, 255));
        }
    }
    zoomBgStarLayer(2.0f);
    // With progress at 16, unlockedPlanets is 17 and no planet is left to pulse.
    if (unlockedPlanets < 1 || unlockedPlanets > kPlanetCount) return;
    if (Node* next = getChildByTag(TAG_PLANET + unlockedPlanets)) {
        // The pulse may have been stopped half-way, and a new one would take that scale as its
        // base.
        next->setScale(1.0f);
        next->runAction(getBubbleAction());
    }
}

void MenuScene::glowUpdate(float dt) {
    (void)dt;
    if (menuPage != MENU_PAGE_PLANET_SELECT) return;
    for (int n = unlockedPlanets + 1; n <= kPlanetCount; ++n) {
        Node* planet = getChildByTag(TAG_PLANET + n);
        // Planets still fading in are below their resting opacity of 100 and are left alone, so
        // `former` is not a half-way value.
        if (!planet || planet->getOpacity() <= 99) continue;
        uint8_t former = planet->getOpacity();
        // The delay grows with n, which makes the glow travel. Planet 5 starts after 0.525 s and
        // planet 16 after 1.68 s, ending at 2.18 s, before the next call at 3 s.
        planet->runAction(Sequence::create({DelayTime::create(0.15f * 0.7f * float(n)),
                                            EaseIn(FadeTo::create(0.2f, 255), 3.0f),
                                            EaseInOut(FadeTo::create(0.3f, former), 4.0f)}));
    }
}

void MenuScene::hidePlanetSelect() {
    for (int n = 1; n <= kPlanetCount; ++n) {
        Node* planet = getChildByTag(TAG_PLANET + n);
        if (!planet) continue;
        // Besides the pulse this drops shimmers still waiting in their delay, which would
        // otherwise light up planets of a page already left.
        planet->stopAllActions();
        planet->runAction(FadeOut::create(0.15f));
        if (Node* lock = planet->getChildByTag(TAG_LOCK)) {
            lock->stopAllActions();
            lock->runAction(FadeOut::create(0.15f));
        }
    }
    enableBasicButton(false);
    hideByTag(MENU_TAG_PLANET_TITLE);
    hideSnsShare();
}

void MenuScene::touchPlanetSelect(const Vec2& point) {
    SoundManager& sound = SoundManager::getInstance();
    // The back button goes first: its round touch area reaches beyond its picture, and a touch
    // there must not also choose a planet.
    if (isButtonPressed(getChildByTag(TAG_BACK), point)) {
        sound.playMenuBack();
        switchToModeSelect();
        return;
    }
    for (int tag : {TAG_SHARE_FB, TAG_SHARE_TW}) {
        if (!boxHit(getChildByTag(tag), point)) continue;
        sound.playMenuTap();
        capture(tag == TAG_SHARE_FB);
        return;
    }
    for (int n = 1; n <= kPlanetCount; ++n) {
        Node* planet = getChildByTag(TAG_PLANET + n);
        if (!boxHit(planet, point)) continue;
        // A locked planet answers with its lock alone; selectedPlanet and the page stay as they
        // are.
        if (n > unlockedPlanets) {
            bounceLock(planet->getChildByTag(TAG_LOCK), 0.3f, 1.0f);
            return;
        }
        sound.playMenuTap();
        selectedPlanet = n;
        switchToShipSelect();
        return;
    }
}

void MenuScene::showSnsShare() {
    // The threshold itself does not count: the button first appears at a progress of 4.
    if (BadgeManager::getInstance().getCurrentPlanet() <= kShareUnlockPlanets) return;
    Ptr<Sprite> tweet = Sprite::createWithSpriteFrameName("tw32.png");
    if (!tweet) return;
    tweet->setScale(1.8f * uiScale);
    pixelExact(tweet);
    tweet->setAnchorPoint({1.0f, 0.5f});
    Vec2 rest = getMenuTitlePosition() + Vec2(0.0f, -70.0f * uiScale);
    // The button starts one screen width to the left of its resting place and slides in. It is
    // also kept in shareButtons, which is how hideSnsShare finds it.
    tweet->setPosition(rest + Vec2(-visibleWidth, 0.0f));
    addChild(tweet, kButtonZ, TAG_SHARE_TW);
    shareButtons.push_back(tweet);
    tweet->runAction(EaseElasticInOut(MoveTo::create(0.8f, rest), 0.5f));
}

void MenuScene::hideSnsShare() {
    for (const Ptr<Node>& button : shareButtons) {
        // Without its tag the outgoing button can no longer be touched or be found in place of a
        // new one.
        button->setTag(Node::INVALID_TAG);
        button->stopAllActions();
        button->runAction(ActionsManager::getInstance().getSnsBtnHideAndRemoveAction());
    }
    shareButtons.clear();
}

void MenuScene::setShareButtonsVisible(bool visible) {
    for (int tag : {TAG_SHARE_FB, TAG_SHARE_TW})
        if (Node* button = getChildByTag(tag)) button->setVisible(visible);
}

void MenuScene::capture(bool forFacebook) {
    // The buttons are hidden so that they do not show in the picture. Both callbacks bring them
    // back, whether or not the screenshot succeeded.
    setShareButtonsVisible(false);
    // The callback holds this reference, so the menu outlives a screenshot that finishes after the
    // scene has been replaced.
    Ptr<MenuScene> self(this);
    ShareScreenshot::capture([self, forFacebook](bool succeeded, const std::string& path) {
        if (forFacebook)
            self->onScreenShotCaptureForFB(succeeded, path);
        else
            self->onScreenShotCaptureForTW(succeeded, path);
    });
}

void MenuScene::onScreenShotCaptureForFB(bool succeeded, const std::string& path) {
    if (succeeded) PlatformBridge::getInstance().shareFacebook("", "", "#quillfire", "", path);
    setShareButtonsVisible(true);
}

void MenuScene::onScreenShotCaptureForTW(bool succeeded, const std::string& path) {
    if (succeeded) PlatformBridge::getInstance().tweet("#quillfire", "", path);
    setShareButtonsVisible(true);
}
