// The achievements page: ten badges in two columns, locked ones blue with their progress shown.

#include "common/ActionsManager.h"
#include "common/LogColor.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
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

constexpr int kBadgeCount = 10;

} // namespace

Vec2 MenuScene::getBadgePosition(_achievements badge) const {
    float x = (badge % 2 == 0 ? 0.25f : 0.75f) * visibleWidth;
    float y = 0.17f * visibleHeight * float(5 - badge / 2) - 0.03f * visibleHeight;
    return {x, y};
}

void MenuScene::switchToAchievement() {
    menuPage = MENU_PAGE_ACHIEVEMENTS;
    hideModeSelectPageTip();
    enableBasicButton(false);
    enableModeButtons(false);
    adjustTopLine(0.93f);
    enableBackButton(true);
    showAchievement();
}

// Puts a picture and a text at the same spot for each badge and records both in achievementNodes,
// which hideAchievement() later retires.
void MenuScene::showAchievement() {
    replaceTitle(MENU_TAG_ACHIEVEMENT_TITLE, TEXT_ACHIEVEMENTS);
    BadgeManager& badges = BadgeManager::getInstance();
    TextManager& texts = TextManager::getInstance();
    for (int a = 0; a < kBadgeCount; ++a) {
        const auto badge = _achievements(a);
        const bool korean = Settings::getInstance().getInt(keys::DataLanguage) == LANG_KOREAN;
        const Vec2 at = getBadgePosition(badge);
        // Frame names are asked for with a + 1, while the tags and the BadgeManager calls use the
        // index from 0.
        Ptr<Sprite> picture = Sprite::createWithSpriteFrameName(resources::badgeFrameName(a + 1, korean));
        if (picture) {
            picture->setPosition(at);
            picture->setScale(0.6f * uiScale);
            addChild(picture, kButtonZ, TAG_BADGE + a);
            achievementNodes.push_back(picture);
        }
        Ptr<Label> text = label(badges.getBadgeUnlockedText(a), texts.getFont(), 20.0f * uiScale, kCyan);
        if (text) {
            text->setAlignment(TextAlignment::Center);
            text->setAnchorPoint({0.5f, 0.5f});
            text->setPosition(at);
            // The text starts invisible. A locked badge fades it in below over its blue picture;
            // an unlocked one keeps it hidden until touchAchievements() reveals it.
            text->setOpacity(0);
            addChild(text, kTextZ, TAG_BADGE_TEXT + a);
            achievementNodes.push_back(text);
        }
        if (badges.getBadgeUnlocked(a)) continue;
        if (picture) picture->setColor(kLockedBlue);
        if (text) text->runAction(ActionsManager::getInstance().getFadeinAction(0.8f));
    }
}

void MenuScene::hideAchievement() {
    hideByTag(MENU_TAG_ACHIEVEMENT_TITLE);
    retireNodes(achievementNodes, 0.2f);
}

// Handles the back button first and returns, since hideAchievement() has by then retired the
// badges that the loop would test.
void MenuScene::touchAchievements(const Vec2& point) {
    if (isButtonPressed(getChildByTag(TAG_BACK), point)) {
        SoundManager::getInstance().playMenuBack();
        hideAchievement();
        switchToModeSelect();
        return;
    }
    BadgeManager& badges = BadgeManager::getInstance();
    for (int a = 0; a < kBadgeCount; ++a) {
        Node* picture = getChildByTag(TAG_BADGE + a);
        // The opacity test lets a badge react only while its picture is fully opaque. Once the
        // fade has begun to lower the opacity, further taps are ignored, so they can't restart it.
        if (!badges.getBadgeUnlocked(a) || !boxHit(picture, point) || picture->getOpacity() != 255) continue;
        picture->stopAllActions();
        picture->runAction(FadeOut::create(2.0f));
        LogColor::green("[INFO] badge %d", a + 1);
        if (Node* text = getChildByTag(TAG_BADGE_TEXT + a)) {
            text->stopAllActions();
            // Both fades take two seconds, so the text appears as the picture over it disappears.
            text->runAction(FadeTo::create(2.0f, 255));
        }
    }
}
