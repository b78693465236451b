// GameScene: the heads-up display: top bar, special button, lives, weapon slots, infinity labels.

#include "battle/BattleRules.h"
#include "battle/BattleText.h"
#include "battle/GameScene.h"

#include "combat/EnemyField.h"
#include "combat/Item.h"
#include "combat/Player.h"
#include "common/ActionsManager.h"
#include "common/LogColor.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "progress/TextManager.h"
#include "stage/StageManager.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr Color3B kCyan{0, 255, 255};
constexpr int kLifeIconCount = 5;
constexpr int kSlotCount = 4;
constexpr float kSpecialOffset = 105.0f;

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

void useNearest(Sprite* sprite) {
    if (sprite != nullptr && sprite->getTexture() != nullptr)
        sprite->getTexture()->setFilter(TextureFilter::Nearest);
}

uint8_t toOpacity(float value) {
    // Clamping comes before the cast because converting a float outside the range of uint8_t is
    // undefined; 300 becomes 255 and -5 becomes 0.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

bool isInfinity() {
    return StageManager::getInstance()->currentPlanet == PLANET_INFINITY;
}

} // namespace

// The top bar goes first: initSpecialButton() and initItemSlots() look it up by tag and return
// without building anything when it is absent.
void GameScene::initHud() {
    initTopBar();
    initSpecialButton();
    initLifeIcons();
    initItemSlots();
    initEndlessLabels();
}

void GameScene::initTopBar() {
    Ptr<Sprite> bar = Sprite::create("topbg_game.png");
    if (!bar) return;
    Size size = visibleSize();
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setScaleX(size.width / bar->getContentSize().width);
    bar->setOpacity(245);
    useNearest(bar);
    bar->setPosition(0, size.height - bar->getBoundingBox().size.height);
    addChild(bar, 70, TAG_TOP_BAR);
}

void GameScene::initSpecialButton() {
    if (getChildByTag(TAG_TOP_BAR) == nullptr) {
        LogColor::red("fatal error");
        return;
    }
    Vec2 centre(kSpecialOffset, visibleSize().height - getTopBgHeight() - kSpecialOffset);
    if (Ptr<Sprite> ring = Sprite::createWithSpriteFrameName("circle.png")) {
        ring->setPosition(centre);
        ring->setScale(0.85f);
        ring->setOpacity(255);
        useNearest(ring);
        ring->runAction(ActionsManager::getInstance().getHudCircleBubbleAction());
        addChild(ring, 73, TAG_SP_CIRCLE);
    }
    Player* ship = Player::getInstance();
    std::string frame = ship != nullptr ? Player::getShipSpButtonFileName(ship->shipType) : "";
    if (Ptr<Sprite> icon = frame.empty() ? nullptr : Sprite::createWithSpriteFrameName(frame)) {
        icon->setPosition(centre);
        icon->setScale(1.0f);
        icon->setOpacity(255);
        addChild(icon, 72, TAG_SP_ICON);
    }
    // Starts with no text; updateSpecialButton() writes the seconds once a cooldown is running,
    // and onSpecialReady() hides the label through its opacity.
    if (Ptr<Label> countdown = Label::createWithTTF("", TextManager::getInstance().getEnglishFont(),
                                                    BattleText::kCountdownSize)) {
        countdown->setPosition(centre);
        countdown->setColor(kCyan);
        countdown->setOpacity(255);
        addChild(countdown, 56, TAG_SP_COUNTDOWN);
    }
}

// Icons run leftwards from the right edge, so index 0 is the rightmost at width - 44 and index 4
// sits at width - 220. They start transparent and stay so until setLifeCount() reveals them.
void GameScene::initLifeIcons() {
    Size size = visibleSize();
    for (int i = 0; i < kLifeIconCount; ++i) {
        Ptr<Sprite> icon =
            Sprite::createWithSpriteFrameName(i < 3 ? "hud_life_blue.png" : "hud_life_red.png");
        if (!icon) continue;
        icon->setPosition(size.width - float(i + 1) * 44.0f, size.height - 40.0f);
        icon->setScale(3.5f);
        icon->setOpacity(0);
        useNearest(icon);
        addChild(icon, 71, TAG_LIFE_ICON + i);
    }
}

void GameScene::initItemSlots() {
    if (getChildByTag(TAG_TOP_BAR) == nullptr) {
        LogColor::red("fatal error");
        return;
    }
    Size size = visibleSize();
    for (int i = 0; i < kSlotCount; ++i) {
        Ptr<Sprite> slot = Sprite::createWithSpriteFrameName("item_edge.png");
        if (!slot) continue;
        slot->setScale(1.8f);
        // Measured after scaling, so the spacing uses the drawn width. For a scaled width of 50
        // the centres fall at x = 27, 77, 127 and 177, edge to edge from a 2-unit margin.
        Size scaled = slot->getBoundingBox().size;
        slot->setPosition(scaled.width / 2 + 2 + scaled.width * float(i),
                          size.height - scaled.height / 2 - 2);
        slot->setOpacity(toOpacity(hudOpacityIdle));
        // Hidden here, but still needed: getHudItemPosition() and the icon scaling in
        // fireItemPicked() read the position and size of these backgrounds.
        slot->setVisible(false);
        addChild(slot, 71, TAG_ITEM_SLOT_BG + i);
    }
    Node* first = getChildByTag(TAG_ITEM_SLOT_BG);
    Ptr<Sprite> bar = first != nullptr ? Sprite::create("itemTimeBar.png") : nullptr;
    if (!bar) return;
    Rect slot = first->getBoundingBox();
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(slot.getMinX(), first->getPositionY() - (slot.size.height / 2 + 5));
    bar->setOpacity(toOpacity(hudOpacityIdle));
    bar->setScale(0.0f, 0.7f);
    // Full scale spans four slots. With slots 50 wide and a bar image 100 wide this is 4 * 50 /
    // 100 = 2, so a time ratio of 0.5 gives scale 1 and covers two slots. The left anchor makes
    // the bar shrink towards the left.
    timerBarScale = 4.0f * slot.size.width / bar->getContentSize().width;
    addChild(bar, 71, TAG_ITEM_TIMER_BAR);
}

void GameScene::initEndlessLabels() {
    Size size = visibleSize();
    const std::string font = TextManager::getInstance().getEnglishFont();
    // Both labels are made whatever the planet and differ only in visibility, so
    // updateEndlessLabels() can find them either way.
    bool infinity = isInfinity();
    if (Ptr<Label> time = Label::createWithTTF("0:00", font, BattleText::kEndlessStatusSize)) {
        time->setAnchorPoint(Vec2(1, 1));
        time->setPosition(size.width - 10, size.height - getTopBgHeight() - 20);
        time->setColor(kCyan);
        time->setOpacity(200);
        time->setVisible(infinity);
        addChild(time, 71, TAG_ENDLESS_TIME);
    }
    if (Ptr<Label> score = Label::createWithTTF("0", font, BattleText::kEndlessStatusSize)) {
        score->setPosition(size.width * 0.5f, size.height - 40);
        score->setColor(kCyan);
        score->setOpacity(255);
        score->setVisible(infinity);
        addChild(score, 71, TAG_ENDLESS_SCORE);
    }
}

void GameScene::setLifeCount(int n) {
    for (int i = 0; i < kLifeIconCount; ++i) {
        // Icon i is lit when i < n: n = 2 lights the two rightmost, n <= 0 lights none and
        // anything above 5 lights all five.
        if (Node* icon = getChildByTag(TAG_LIFE_ICON + i)) icon->setOpacity(i < n ? 255 : 0);
    }
    // Only a drop flashes, so this compares with the old shownLifeCount before it is overwritten
    // below.
    if (n < shownLifeCount) {
        if (Node* flash = getChildByTag(TAG_DAMAGE_FLASH))
            flash->runAction(Sequence::create({FadeTo::create(0.03f, 130), FadeOut::create(0.02f)}));
    }
    shownLifeCount = n;
}

// Slots are counted from 1 here although the tags count from 0, so n = 1 reads TAG_ITEM_SLOT_BG. A
// missing slot gives a default Vec2.
Vec2 GameScene::getHudItemPosition(int n) {
    Node* slot = getChildByTag(TAG_ITEM_SLOT_BG + (n - 1));
    return slot != nullptr ? slot->getPosition() : Vec2();
}

void GameScene::fireItemPicked(const Vec2& from, _itemtype type, int n) {
    Vec2 target = getHudItemPosition(n);
    float width = visibleSize().width;
    float duration = from.distance(target) / width * 0.4f;
    // A fourth item arriving while the last place is taken pushes the row along first. That frees
    // the tag TAG_ITEM_SLOT + 3 for the new icon; otherwise two children would share it.
    if (n == 4 && getChildByTag(TAG_ITEM_SLOT + 3) != nullptr) removeAndShiftHudItem();
    Node* slot = getChildByTag(TAG_ITEM_SLOT_BG);
    if (slot == nullptr) return;
    Ptr<Sprite> icon = Item::getTypeSpriteHud(type);
    if (!icon) return;
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(from);
    icon->setScale((slot->getBoundingBox().size.width - 8) / icon->getContentSize().width);
    int fingers = fingersDown + (autoFireOn ? 1 : 0);
    icon->setOpacity(toOpacity(fingers >= 1 ? hudOpacityFiring : hudOpacityIdle));
    Ptr<BezierTo> flight = BezierTo::create(duration, BezierConfig{from, Vec2(width, target.y), target});
    Ptr<Action> fly = EaseInOut(flight, 1.5f);
    // The tag lets removeAndShiftHudItem() stop the flight, which would otherwise compete with the
    // shift over the icon's position.
    fly->setTag(ACTION_TAG_ITEM_FLY);
    icon->runAction(fly);
    addChild(icon, 71, TAG_ITEM_SLOT - 1 + n);
}

void GameScene::fireItemExpired() {
    removeAndShiftHudItem();
}

void GameScene::removeAndShiftHudItem() {
    Node* slot = getChildByTag(TAG_ITEM_SLOT_BG);
    float slotWidth = slot != nullptr ? slot->getBoundingBox().size.width : 0.0f;
    // Must run upwards. Each icon takes the tag one below, which the previous pass has vacated;
    // going downwards, an icon moved from 3 to 2 would be met again at 2 and shifted twice.
    for (int i = 0; i < kSlotCount; ++i) {
        Node* icon = getChildByTag(TAG_ITEM_SLOT + i);
        if (icon == nullptr) continue;
        icon->setTag(TAG_ITEM_SLOT + i - 1);
        icon->stopAllActionsByTag(ACTION_TAG_ITEM_FLY);
        icon->stopAllActionsByTag(ACTION_TAG_ITEM_SHIFT);
        if (fingersDown > 0) icon->setOpacity(255);
        Ptr<Action> shift;
        // The first icon now has the tag below the slot range, so slot lookups pass over it while
        // it slides out, fades and removes itself.
        if (i == 0) {
            Ptr<ActionInterval> slide = EaseOut(MoveBy::create(0.2f, Vec2(-1.5f * slotWidth, 0)), 2.0f);
            shift =
                Sequence::create({Spawn::create({slide, FadeOut::create(0.2f)}), RemoveSelf::create(true)});
        } else {
            // getHudItemPosition() counts from 1, so passing i names the slot to the left: the
            // icon found at i = 2, the third, moves to the second slot.
            shift = EaseOut(MoveTo::create(0.2f, getHudItemPosition(i)), 2.0f);
        }
        shift->setTag(ACTION_TAG_ITEM_SHIFT);
        icon->runAction(shift);
    }
}

Ptr<ActionInterval> GameScene::getHudFadeAction(float opacity) {
    float duration = opacity >= 200.0f ? 0.35f : 0.1f;
    Ptr<ActionInterval> fade = EaseInOut(FadeTo::create(duration, toOpacity(opacity)), 1.5f);
    fade->setTag(ACTION_TAG_HUD_FADE);
    return fade;
}

void GameScene::onSPButtonPress() {
    Player* ship = Player::getInstance();
    if (ship != nullptr && ship->fireSpecial()) {
        if (Node* icon = getChildByTag(TAG_SP_ICON))
            icon->runAction(ActionsManager::getInstance().getHudCircleTapAction());
        if (Node* ring = getChildByTag(TAG_SP_CIRCLE)) {
            ring->stopAllActions();
            // The ring makes one turn over the cooldown left after the shot; onSpecialReady() then
            // puts back the bubble action stopped above.
            ring->runAction(EaseInOut(RotateBy::create(ship->specialCooldownLeft, 360.0f), 1.5f));
        }
    }
    // Cleared even when the shot was refused, so the automatic special waits its full time again
    // after a press.
    autoSpecialTimer = 0.0f;
}

void GameScene::updateHudTimerBar() {
    Node* bar = getChildByTag(TAG_ITEM_TIMER_BAR);
    Player* ship = Player::getInstance();
    if (bar != nullptr)
        bar->setScaleX(timerBarScale * (ship != nullptr ? ship->getHudItemTimeRatio(1) : 0.0f));
}

void GameScene::updateEndlessLabels() {
    if (auto* time = dynamic_cast<Label*>(getChildByTag(TAG_ENDLESS_TIME)))
        time->setString(BattleRules::formatEndlessTime(elapsedTime));
    auto* label = dynamic_cast<Label*>(getChildByTag(TAG_ENDLESS_SCORE));
    unsigned score = getEndlessModeScore();
    // Returning unless the score rose keeps the pop from restarting on each call; equal or lower
    // scores leave the label as it is.
    if (label == nullptr || score <= shownEndlessScore) return;
    label->setString(std::to_string(score));
    label->stopAllActions();
    label->runAction(Sequence::create({ScaleTo::create(0.08f, 1.45f), ScaleTo::create(0.07f, 1.0f)}));
    shownEndlessScore = score;
    Color3B color;
    if (BattleRules::scoreColor(score, color) && !(color == label->getColor())) label->setColor(color);
}

void GameScene::updateSpecialButton(float dt) {
    Player* ship = Player::getInstance();
    if (ship == nullptr) return;
    // Rounding up shows 3 for 2.3 s left and holds at 1 until the cooldown reaches zero, so left <
    // 1 means it is over.
    int left = static_cast<int>(std::ceil(ship->specialCooldownLeft));
    if (left >= 1 && left != shownSpecialCountdown) {
        shownSpecialCountdown = left;
        if (auto* countdown = dynamic_cast<Label*>(getChildByTag(TAG_SP_COUNTDOWN))) {
            countdown->setString(std::to_string(left));
            countdown->setOpacity(255);
        }
    } else if (shownSpecialCountdown == 1 && left < 1) {
        // Reached on the step down from 1; storing the new value keeps onSpecialReady() from
        // running again on the next call.
        shownSpecialCountdown = left;
        onSpecialReady();
    } else if (left < 1 && autoFireOn) {
        autoSpecialTimer += dt;
        // The timer keeps growing while shouldBuddyFire() says no, so the special goes off on the
        // first later call that allows it, unless a press clears the timer before then.
        if (autoSpecialTimer > ship->getCoolDownMax() && EnemyField::getInstance().shouldBuddyFire()) {
            autoSpecialTimer = 0.0f;
            onSPButtonPress();
        }
    }
}

void GameScene::onSpecialReady() {
    if (Node* countdown = getChildByTag(TAG_SP_COUNTDOWN)) countdown->setOpacity(0);
    if (Node* icon = getChildByTag(TAG_SP_ICON)) {
        icon->setScale(0.95f);
        icon->setOpacity(255);
        icon->runAction(
            EaseOut(Spawn::create({ScaleTo::create(0.17f, 1.0f), Blink::create(0.17f, 8)}), 1.5f));
    }
    if (Node* ring = getChildByTag(TAG_SP_CIRCLE)) {
        ring->stopAllActions();
        ring->runAction(ActionsManager::getInstance().getHudCircleBubbleAction());
    }
    SoundManager::getInstance().playSpReady();
}
