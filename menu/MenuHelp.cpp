// The front page's help: labels naming the top-row buttons, and a tip or the first boss in the middle.

#include "common/ZelkUtil.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Sprite.h"
#include "engine/storage/Settings.h"
#include "menu/MenuScene.h"
#include "menu/MenuStyle.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"

using namespace engine;
using namespace menustyle;

namespace {

/// Each top-row button and the text of its help label.
struct HelpLabel {
    int buttonTag;
    _enumText text;
};
constexpr HelpLabel kHelpLabels[] = {
    {MenuScene::TAG_RANK, TEXT_RANK},
    {MenuScene::TAG_ACHIEVEMENTS, TEXT_ACHIEVEMENTS},
    {MenuScene::TAG_SETTINGS, TEXT_SETTINGS_LABEL},
};

/// Below this many game overs plus conquered planets a player always sees the boss.
constexpr int kNewPlayerVisits = 5;
/// Chance (percent) of the boss instead of a tip in Korean; English has no tips.
constexpr float kKoreanBossPercent = 15.0f;
constexpr int kTipRedraws = 100;

/// The entry of a tip or the boss: a quick blink while it fades in.
Ptr<FiniteTimeAction> tipEntry() {
    return Spawn::create({EaseInOut(Blink::create(0.4f, 20), 5.0f), FadeIn::create(0.15f)});
}

} // namespace

void MenuScene::initHelpText() {
    for (const Ptr<Node>& old : helpLabels) old->removeFromParentAndCleanup(true);
    helpLabels.clear();
    for (const HelpLabel& help : kHelpLabels) {
        Node* button = getChildByTag(help.buttonTag);
        if (!button) continue;
        Ptr<Label> text = textLabel(help.text, 25.0f * uiScale, kYellow);
        if (!text) continue;
        text->setPosition(button->getPosition() - Vec2(0.0f, 0.8f * button->getBoundingBox().size.height));
        addChild(text, kTextZ);
        helpLabels.push_back(text);
    }
    for (const Ptr<Node>& text : helpLabels) {
        text->stopAllActions();
        text->setOpacity(0);
    }
}

void MenuScene::showModeSelectPageTip() {
    Settings& settings = Settings::getInstance();
    BadgeManager& badges = BadgeManager::getInstance();
    ZelkUtil& random = ZelkUtil::getInstance();
    const long long visits = (long long)badges.getDeathCount() + badges.getCurrentPlanet();
    const float bossPercent =
        settings.getInt(keys::DataLanguage) == LANG_KOREAN ? kKoreanBossPercent : 100.0f;
    const Vec2 at(0.5f * visibleWidth, 0.66f * visibleHeight);

    if (visits < kNewPlayerVisits || random.yesWithPercent(bossPercent)) {
        Ptr<Sprite> boss = Sprite::createWithSpriteFrameName("sprite_enemy_boss01_0.png");
        if (!boss) return;
        boss->setPosition(at);
        boss->setScale(1.8f * uiScale);
        boss->setAnchorPoint({0.5f, 0.5f});
        pixelExact(boss);
        boss->setOpacity(255);
        addChild(boss, kTextZ);
        tipNodes.push_back(boss);
        boss->runAction(tipEntry());
        Ptr<ActionInterval> up = EaseInOut(MoveBy::create(3.0f, {0.0f, 40.0f}), 3.0f);
        Ptr<ActionInterval> down = EaseInOut(MoveBy::create(3.0f, {0.0f, -40.0f}), 3.0f);
        boss->runAction(RepeatForever::create(Sequence::create({up, down})));
        return;
    }
    const int last = settings.getInt(keys::DataLastTipIndex);
    int tip = random.randomInt(TEXT_TIP_1, TEXT_TIP_40);
    if (tip == last) {
        // Draw again until a draw differs, so two visits in a row never show the same tip.
        int again = tip;
        for (int i = 0; i < kTipRedraws && again == tip; ++i)
            again = random.randomInt(TEXT_TIP_1, TEXT_TIP_40);
        tip = again;
    }
    TextManager& texts = TextManager::getInstance();
    Ptr<Label> text =
        label(texts.getText(TEXT_TIP_HEADER) + texts.getText(tip), texts.getFont(), 26.0f * uiScale, kYellow);
    if (text) {
        text->setMaxLineWidth(0.9f * visibleWidth);
        text->setAlignment(TextAlignment::Center);
        text->setPosition(at);
        addChild(text, kTextZ);
        tipNodes.push_back(text);
        text->runAction(tipEntry());
    }
    settings.setInt(keys::DataLastTipIndex, tip);
    settings.flush();
}

void MenuScene::hideModeSelectPageTip() {
    for (const Ptr<Node>& tip : tipNodes) {
        tip->stopAllActions();
        tip->runAction(
            Sequence::create({Spawn::create({EaseInOut(Blink::create(0.2f, 6), 5.0f), FadeOut::create(0.2f)}),
                              RemoveSelf::create()}));
    }
    tipNodes.clear();
}
