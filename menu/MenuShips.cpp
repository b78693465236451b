// The ship page: five ship rows, the chosen ship as start button, the purse and the two bonus offers.

#include "battle/StartRun.h"
#include "combat/Buddy.h"
#include "combat/Player.h"
#include "common/ActionsManager.h"
#include "common/LogColor.h"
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
#include "progress/BadgeManager.h"

#include <algorithm>
#include <string>

using namespace engine;
using namespace menustyle;

namespace {

// Also the range of values cast to _playershiptype on a tap, so the ship types have to run from 0
// to 4 in row order. Row tags become 81 to 85 and check box tags 91 to 95; more than ten rows
// would make the two ranges collide.
constexpr int kShipCount = 5;
// Serves two purposes: a purse strictly above it may be offered the yellow and pink drones, and a
// price of at least this much makes the purse count down in larger steps.
constexpr int kRichPurse = 300;
// A purse of exactly this size still gets a coin offer; one coin less does not.
constexpr int kLeastPurse = 100;

/// Picture and scale of a bonus: drones by colour, lives.
struct BonusPicture {
    const char* frame;
    float scale;
};
// The order must match the drone values of _bonustype, since bonusPicture indexes this table with
// them.
constexpr BonusPicture kDronePictures[] = {
    {"buddy_red.png", 1.8f},    {"buddy_blue.png", 1.8f}, {"buddy_green.png", 1.8f},
    {"buddy_yellow.png", 1.8f}, {"buddy_pink.png", 1.8f},
};
constexpr BonusPicture kLifePicture{"hud_life_red.png", 3.3f};

// Coin drones index the table with their own value, so BONUS_BUDDY_RED has to be 0; video drones
// are first rebased to their own red. Whatever is in neither range, BONUS_NONE included, gets the
// life picture, so callers check for an offer first.
BonusPicture bonusPicture(_bonustype bonus) {
    if (bonus >= BONUS_BUDDY_RED && bonus <= BONUS_BUDDY_PINK) return kDronePictures[bonus];
    if (bonus >= BONUS_AD_BUDDY_RED && bonus <= BONUS_AD_BUDDY_PINK)
        return kDronePictures[bonus - BONUS_AD_BUDDY_RED];
    return kLifePicture;
}

Ptr<Sprite> bonusSprite(_bonustype bonus) {
    BonusPicture picture = bonusPicture(bonus);
    Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName(picture.frame);
    pixelExact(sprite);
    return sprite;
}

/// The coin count-down's values, shared by every menu: steps done, value shown and target.
struct CoinCounter {
    int steps = 0;
    int shown = 0;
    int target = 0;
};
CoinCounter coinCounter;

} // namespace

// Builds the page from top to bottom, because each part hangs on the one before: the rows yield
// bonusTop, the offers are drawn and placed below it, and the ship image needs both bonusTop and
// the offers to find its place.
void MenuScene::switchToShipSelect() {
    // Tested before menuPage is overwritten below. Only the way in from the front page has a tip
    // and mode buttons to clear and a back button to bring in.
    if (menuPage == MENU_PAGE_MODE_SELECT) {
        hideModeSelectPageTip();
        enableModeButtons(false);
        enableBackButton(true);
    }
    menuPage = MENU_PAGE_SHIP_SELECT;
    hidePlanetSelect();
    adjustTopLine(1.0f);
    zoomBgStarLayer(4.0f);
    replaceTitle(MENU_TAG_SHIP_TITLE, TEXT_CHOOSE_SHIP);

    const float u = uiScale;
    Row row{};
    for (int i = 0; i < kShipCount; ++i) {
        row = addListRow(shipPageNodes, i, TAG_SHIP_ROW + i, kRowZ);
        const float y = row.top - 0.5f * row.height;
        Ptr<Sprite> ship = Sprite::createWithSpriteFrameName(Player::getShipFileNameMiddle(i));
        float shipRight = 80.0f * u;
        if (ship) {
            ship->setScale(buttonScale);
            ship->setPosition(80.0f * u, y);
            addChild(ship, 200);
            shipPageNodes.push_back(ship);
        }
        if (Ptr<Label> name = label(Player::getSpecialWeaponName(i), TextManager::getInstance().getFont(),
                                    22.0f * u, kCyan)) {
            name->setAnchorPoint({0.0f, 0.5f});
            name->setPosition(shipRight + 80.0f * u, y);
            addChild(name, kTextZ);
            shipPageNodes.push_back(name);
        }
        // All boxes start unchecked; changeShipType at the end ticks the one for the ship already
        // held in shipType, so an earlier choice survives leaving the page.
        addCheckBox(shipPageNodes, false, {visibleWidth - 50.0f * u, y}, row.scale, TAG_SHIP_CHECK + i,
                    kRowZ);
    }
    // The bottom edge of the last row's image: the row height counts one unit of gap below it.
    bonusTop = row.top - (row.height - 1.0f);
    showBonusButtons(bonusTop);
    changeShipType(shipType);
}

// Rewrites all five boxes rather than just the old and the new one, so it also works on a freshly
// built page and when the same ship is chosen again.
void MenuScene::changeShipType(_playershiptype type) {
    shipType = type;
    for (int i = 0; i < kShipCount; ++i) setChecked(getChildByTag(TAG_SHIP_CHECK + i), i == type);
    showShipInfo();
}

void MenuScene::showShipInfo() {
    const float u = uiScale;
    // With an offer on show the ship moves to the left quarter, as the offer buttons stand at
    // three quarters of the width; without one it is centred. For a bonusTop of 500 and a uiScale
    // of 1 it rests at y 300, with the label at 160.
    const bool offered = offeredCoinBonus != BONUS_NONE || offeredVideoBonus != BONUS_NONE;
    const Vec2 rest((offered ? 0.25f : 0.5f) * visibleWidth, 0.6f * bonusTop);
    for (const Ptr<Node>& old : shipInfoNodes) {
        // The outgoing nodes stay on the layer for another 0.15 s. Without their tags, a lookup of
        // TAG_SHIP_IMAGE or TAG_START_LABEL finds the new nodes and not the fading ones.
        old->setTag(Node::INVALID_TAG);
        old->stopAllActions();
        old->runAction(Sequence::create({EaseIn(FadeOut::create(0.15f), 2.0f), RemoveSelf::create()}));
    }
    shipInfoNodes.clear();

    if (Ptr<Sprite> ship = Sprite::createWithSpriteFrameName(Player::getShipFileNameMiddle(shipType))) {
        ship->setAnchorPoint({0.5f, 0.5f});
        pixelExact(ship);
        ship->setScale(3.0f * buttonScale);
        ship->setOpacity(20);
        ship->setPosition(rest.x, -0.15f * visibleHeight);
        addChild(ship, 10, TAG_SHIP_IMAGE);
        shipInfoNodes.push_back(ship);
        const float bob = 30.0f * u;
        ship->runAction(Sequence::create(
            {Spawn::create(
                 {EaseInOut(MoveTo::create(0.5f, rest), 3.5f), EaseIn(FadeTo::create(0.5f, 255), 2.0f)}),
             CallFuncN::create([bob](Node* node) {
                 Ptr<ActionInterval> up = EaseInOut(MoveBy::create(1.8f, {0.0f, bob}), 1.6f);
                 Ptr<ActionInterval> down = EaseInOut(MoveBy::create(1.8f, {0.0f, -bob}), 1.6f);
                 node->runAction(RepeatForever::create(Sequence::create({up, down})));
             })}));
    }
    if (Ptr<Label> start = textLabel(TEXT_START, 35.0f * u, kCyan)) {
        start->setAnchorPoint({0.5f, 0.5f});
        start->setPosition(rest.x, rest.y - 140.0f * u);
        start->setOpacity(0);
        addChild(start, kTextZ, TAG_START_LABEL);
        shipInfoNodes.push_back(start);
        start->runAction(FadeTo::create(1.2f, 255));
    }
}

void MenuScene::hideShipInfoText() {
    for (const Ptr<Node>& node : shipInfoNodes) {
        node->setTag(Node::INVALID_TAG);
        node->stopAllActions();
        node->runAction(Sequence::create({EaseIn(FadeOut::create(0.15f), 1.5f), RemoveSelf::create()}));
    }
    shipInfoNodes.clear();
    hideByTag(MENU_TAG_SHIP_TITLE);
}

// Clears the purse label too, which is what ends a running coin count: its next step finds no
// label and resets the counter. Pictures of bonuses already earned are in the same list and go as
// well.
void MenuScene::hideExampleShips() {
    for (const Ptr<Node>& node : shipPageNodes) node->removeFromParentAndCleanup(true);
    shipPageNodes.clear();
}

int MenuScene::getBonusCost(_bonustype bonus) {
    return runBonusCost(bonus);
}

// One offer is always a life and the other a drone, with an even chance of which side gets which.
// The checks at the end can then withdraw either one. With 80 coins and a video ready, for
// example, only the video offer remains, whatever was drawn.
void MenuScene::drawBonusOffers() {
    ZelkUtil& random = ZelkUtil::getInstance();
    const int coins = BadgeManager::getInstance().getCoin();
    _bonustype coinOffer, videoOffer;
    if (random.randomTrueFalse()) {
        videoOffer = _bonustype(random.randomInt(BONUS_AD_BUDDY_RED, BONUS_AD_BUDDY_GREEN));
        // A second draw replaces the first: above 300 coins the video drone is yellow or pink in
        // 60 of 100 cases, and the coin drone below in 90 of 100. At exactly 300 coins the first
        // draw stands.
        if (coins > kRichPurse && random.yesWithPercent(60.0f))
            videoOffer = _bonustype(random.randomInt(BONUS_AD_BUDDY_YELLOW, BONUS_AD_BUDDY_PINK));
        coinOffer = BONUS_LIFE;
    } else {
        coinOffer = _bonustype(random.randomInt(BONUS_BUDDY_RED, BONUS_BUDDY_GREEN));
        if (coins > kRichPurse && random.yesWithPercent(90.0f))
            coinOffer = _bonustype(random.randomInt(BONUS_BUDDY_YELLOW, BONUS_BUDDY_PINK));
        videoOffer = BONUS_AD_LIFE;
    }
    if (!isVideoAdReady()) videoOffer = BONUS_NONE;
    if (coins < kLeastPurse) coinOffer = BONUS_NONE;
    // Comes last so that it overrides everything drawn above: planet 1 has no offers at all.
    if (selectedPlanet == 1) coinOffer = videoOffer = BONUS_NONE;
    offeredCoinBonus = coinOffer;
    offeredVideoBonus = videoOffer;
}

void MenuScene::showBonusButtons(float top) {
    drawBonusOffers();
    const float W = visibleWidth, u = uiScale;
    if (Ptr<Label> purse = label(std::to_string(BadgeManager::getInstance().getCoin()),
                                 TextManager::getInstance().getEnglishFont(), 28.0f * u, kCyan)) {
        purse->setAnchorPoint({1.0f, 0.5f});
        purse->setPosition(W - 10.0f * u, 0.94f * top - 5.0f * u);
        addChild(purse, kTextZ, TAG_COIN_COUNTER);
        shipPageNodes.push_back(purse);
        if (Ptr<Sprite> coin = Sprite::createWithSpriteFrameName("coin1.png")) {
            pixelExact(coin);
            coin->setScale(2.4f * u);
            // The purse is anchored at its right edge, so its left edge is its x minus its width.
            // With a width of 600, a uiScale of 1 and a label 60 wide, the purse ends at 590 and
            // the coin is centred at 504.
            coin->setPosition(purse->getPositionX() - purse->getContentSize().width - 26.0f * u,
                              purse->getPositionY());
            addChild(coin, kTextZ);
            shipPageNodes.push_back(coin);
        }
    }
    // Returns a group centred on the button, so contents are placed relative to the middle, in the
    // button's own unscaled units; the button's scale already applies uiScale to them. Opacity
    // cascades through both nodes so that fading the button fades its contents. The result is null
    // when the button image is missing, which addPicture and the price label check for.
    auto makeButton = [&](const Vec2& at, int tag) -> Ptr<Node> {
        Ptr<Sprite> button = Sprite::create("menu_roundbutton_blue.png");
        if (!button) return nullptr;
        button->setPosition(at);
        button->setScale(u);
        button->setCascadeOpacityEnabled(true);
        addChild(button, kButtonZ, tag);
        shipPageNodes.push_back(button);
        Ptr<Node> group = Node::create();
        group->setCascadeOpacityEnabled(true);
        group->setPosition(0.5f * button->getContentSize().width, 0.5f * button->getContentSize().height);
        button->addChild(group);
        if (Ptr<Sprite> next = Sprite::createWithSpriteFrameName("icon_next.png")) group->addChild(next);
        return group;
    };
    auto addPicture = [](Node* group, Ptr<Sprite> picture, const Vec2& at, float scale) {
        if (!group || !picture) return;
        picture->setScale(scale);
        picture->setPosition(at);
        group->addChild(picture);
    };
    if (offeredCoinBonus != BONUS_NONE) {
        // With a width of 600, a top of 400 and a uiScale of 1, this button stands at (450, 270)
        // and the video button at (450, 130).
        Ptr<Node> group = makeButton({0.75f * W, 0.65f * top + 10.0f * u}, TAG_COIN_BONUS);
        if (Ptr<Sprite> coin = Sprite::createWithSpriteFrameName("coin1.png")) {
            pixelExact(coin);
            addPicture(group, coin, {-102.0f, 0.0f}, 2.3f);
        }
        std::string price = "x" + std::to_string(getBonusCost(offeredCoinBonus));
        Ptr<Label> cost = label(price, TextManager::getInstance().getEnglishFont(), 25.0f, kCyan);
        if (group && cost) {
            cost->setAnchorPoint({0.0f, 0.5f});
            cost->setPosition(-85.0f, 0.0f);
            group->addChild(cost, kTextZ);
        }
        addPicture(group, bonusSprite(offeredCoinBonus), {80.0f, 0.0f}, bonusPicture(offeredCoinBonus).scale);
    }
    if (offeredVideoBonus != BONUS_NONE) {
        Ptr<Node> group = makeButton({0.75f * W, 0.35f * top - 10.0f * u}, TAG_VIDEO_BONUS);
        if (Ptr<Sprite> tv = Sprite::createWithSpriteFrameName("tv.png")) {
            pixelExact(tv);
            addPicture(group, tv, {-80.0f, 0.0f}, 1.2f);
        }
        float scale = bonusPicture(offeredVideoBonus).scale;
        // The video life is drawn as two overlapping hearts, 20 units apart, and showEarnedBonus
        // repeats the pair when it is earned.
        if (offeredVideoBonus == BONUS_AD_LIFE) {
            addPicture(group, bonusSprite(offeredVideoBonus), {90.0f, 0.0f}, scale);
            addPicture(group, bonusSprite(offeredVideoBonus), {70.0f, 0.0f}, scale);
        } else {
            addPicture(group, bonusSprite(offeredVideoBonus), {80.0f, 0.0f}, scale);
        }
    }
}

void MenuScene::takeCoinBonus() {
    coinBonus = offeredCoinBonus;
    bonusCoinButtonPressed();
}

// Calls itself through a timer until the shown value meets the target. Only the label changes
// here; the stored coins are read but not spent, so going back costs nothing. With 500 coins and a
// price of 100 the label runs 500, 497 and so on to 401, then 400.
void MenuScene::bonusCoinButtonPressed() {
    auto* purse = dynamic_cast<Label*>(getChildByTag(TAG_COIN_COUNTER));
    if (!purse) {
        // The page was left mid-count: the next purchase starts afresh.
        coinCounter = {};
        return;
    }
    const int cost = getBonusCost(coinBonus);
    if (coinCounter.steps == 0) {
        coinCounter.shown = BadgeManager::getInstance().getCoin();
        coinCounter.target = coinCounter.shown - cost;
        if (coinCounter.target < 0) {
            coinCounter = {};
            return;
        }
        // Hidden rather than removed, because the last step still looks the button up to place the
        // earned picture where it stood.
        if (Node* button = getChildByTag(TAG_COIN_BONUS)) button->setVisible(false);
    }
    ++coinCounter.steps;
    purse->setString(std::to_string(coinCounter.shown));
    if (coinCounter.shown == coinCounter.target) {
        coinCounter = {};
        Node* button = getChildByTag(TAG_COIN_BONUS);
        Vec2 at = button ? button->getPosition() : purse->getPosition();
        float scale = bonusPicture(coinBonus).scale;
        showEarnedBonus(coinBonus, at, 60, scale, scale);
        return;
    }
    // The clamp makes the count land exactly on the target, which the equality test above relies
    // on to stop: 401 minus 3 would otherwise jump past 400. Prices from 300 up take steps of 12
    // to keep the wait short.
    coinCounter.shown = std::max(coinCounter.target, coinCounter.shown - (cost < kRichPurse ? 3 : 12));
    scheduleOnce([this](float) { bonusCoinButtonPressed(); }, 0.01f, "coinCount");
}

// The added nodes join shipPageNodes, so they disappear together with the page. The scale is what
// the picture starts with, while presetScale is handed to the bonus animation.
void MenuScene::showEarnedBonus(_bonustype bonus, const Vec2& at, int z, float scale, float presetScale) {
    ActionsManager& actions = ActionsManager::getInstance();
    if (Ptr<Sprite> picture = bonusSprite(bonus)) {
        picture->setPosition(at);
        picture->setScale(scale);
        addChild(picture, z);
        picture->runAction(actions.getBonusItemAction(presetScale));
        shipPageNodes.push_back(picture);
        if (bonus == BONUS_AD_LIFE) {
            Ptr<Sprite> second = bonusSprite(bonus);
            second->setPosition(at + Vec2(20.0f * uiScale, 0.0f));
            second->setScale(scale);
            addChild(second, z - 1);
            second->runAction(actions.getBonusItemAction(presetScale));
            shipPageNodes.push_back(second);
        }
    }
    if (Ptr<Label> plus = label("+", TextManager::getInstance().getEnglishFont(), 50.0f * uiScale, kCyan)) {
        plus->setPosition(at - Vec2(70.0f * uiScale, 0.0f));
        addChild(plus, kTextZ);
        shipPageNodes.push_back(plus);
    }
}

bool MenuScene::isVideoAdReady() const {
    PlatformBridge& bridge = PlatformBridge::getInstance();
    return bridge.isAdColonyVideoReady() || bridge.canShowUnityAd();
}

void MenuScene::showVideoAd() {
    SoundManager::getInstance().stopCurrentMusic();
    PlatformBridge& bridge = PlatformBridge::getInstance();
    bool useAdColony = bridge.isAdColonyVideoReady();
    // The draw matters only when both networks have a video: 86 to 100 picks AdColony, about 15 in
    // 100, and the rest goes to Unity. With just AdColony ready it is used directly.
    if (bridge.canShowUnityAd() && useAdColony) useAdColony = ZelkUtil::getInstance().randomInt(1, 100) >= 86;
    if (useAdColony)
        bridge.showAdColonyVideo(false, false);
    else
        bridge.showUnityAd();
}

// The event's content is not used; what is granted is whatever offer was last drawn. If the button
// is already gone, the bonus still counts but no picture appears. The music that showVideoAd
// stopped starts again in both cases.
void MenuScene::onVideoAdWatch(EventCustom& event) {
    (void)event;
    videoBonus = offeredVideoBonus;
    if (Node* button = getChildByTag(TAG_VIDEO_BONUS)) {
        button->setVisible(false);
        float plain = bonusPicture(videoBonus).scale;
        showEarnedBonus(videoBonus, button->getPosition(), 71, plain * uiScale, plain);
    }
    SoundManager::getInstance().playMenuMusic();
    LogColor::green("[INFO] unity ad watch done");
}

// The first control hit wins, with the rows tested before anything else, so one tap never triggers
// two actions.
void MenuScene::touchShipSelect(const Vec2& point) {
    SoundManager& sound = SoundManager::getInstance();
    for (int i = 0; i < kShipCount; ++i) {
        if (!boxHit(getChildByTag(TAG_SHIP_ROW + i), point)) continue;
        sound.playMenuTap();
        changeShipType(_playershiptype(i));
        return;
    }
    if (isButtonPressed(getChildByTag(TAG_BACK), point)) {
        sound.playMenuBack();
        // The infinity mode has no planet to choose, so its way back leads to the front page.
        if (selectedPlanet == INFINITY_SELECTION)
            switchToModeSelect();
        else
            switchToPlanetSelect();
        // Leaving the page gives up bonuses already taken, which also lets the offers of the next
        // visit be tapped, since both branches below require BONUS_NONE.
        coinBonus = videoBonus = BONUS_NONE;
    } else if (boxHit(getChildByTag(TAG_SHIP_IMAGE), point) ||
               boxHit(getChildByTag(TAG_START_LABEL), point)) {
        sound.playMenuTap();
        switchToGameScene();
    } else if (coinBonus == BONUS_NONE && boxHit(getChildByTag(TAG_COIN_BONUS), point)) {
        sound.playMenuTap();
        takeCoinBonus();
    } else if (videoBonus == BONUS_NONE && boxHit(getChildByTag(TAG_VIDEO_BONUS), point)) {
        sound.playMenuTap();
        showVideoAd();
    }
}
