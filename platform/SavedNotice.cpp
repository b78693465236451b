/*
 * Builds a small text panel over the running scene and lets it remove itself. The public show
 * functions differ only in title, duration and detail font; they all end in the private show(),
 * which replaces an earlier notice, builds the new one and starts its timed actions. build()
 * measures both labels before it sizes the panel, so the panel grows with wrapped text.
 */
#include "platform/SavedNotice.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "platform/ModalOverlay.h"
#include "platform/OverlayText.h"
#include "progress/TextManager.h"

#include <algorithm>

using namespace engine;

namespace {

// Sizes in build() are given for this height and scaled to the visible one: at a height of 578 the
// scale is 0.5, so the padding is 8 and the title font 15.
constexpr float kDesignHeight = 1156.0f;
constexpr float kPadding = 16.0f;
constexpr Color4B kPanelColor{0, 0, 0, 200};
constexpr Color3B kTitleColor{27, 227, 139};
constexpr Color3B kPathColor{255, 255, 255};

} // namespace

// Only builds the node: the caller adds it to a scene, and no timed removal is started.
Ptr<SavedNotice> SavedNotice::create(const std::string& title, const std::string& detail) {
    Ptr<SavedNotice> notice(new SavedNotice());
    notice->init();
    notice->build(title, detail, "");
    return notice;
}

SavedNotice* SavedNotice::show(const std::string& imagePath) {
    return show(OverlayText::get(OVERLAY_SAVED), imagePath, kShowSeconds);
}

SavedNotice* SavedNotice::showNotKept(const std::string& reason) {
    return show(OverlayText::get(OVERLAY_NOT_KEPT), reason, kProblemSeconds);
}

SavedNotice* SavedNotice::showDamaged(const std::string& detail) {
    // The detail is worded in the player's language, so it needs the overlay font; an empty font
    // name would select the English one.
    return show(OverlayText::get(OVERLAY_DATA_DAMAGED), detail, kProblemSeconds, OverlayText::font());
}

SavedNotice* SavedNotice::show(const std::string& title, const std::string& detail, float seconds,
                               const std::string& detailFont) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // Removing by tag first keeps notices from piling up on each other.
    scene->removeChildByTag(kTag);
    Ptr<SavedNotice> notice(new SavedNotice());
    notice->init();
    notice->build(title, detail, detailFont);
    scene->addChild(notice, ModalOverlay::kZOrder, kTag);
    // The fade comes on top of the given seconds: a saved notice lasts 1.5 + 0.5 = 2 seconds, a
    // problem notice 8.5. Because the notice then removes itself, the returned pointer should not
    // be kept.
    notice->runAction(
        Sequence::create({DelayTime::create(seconds), FadeOut::create(kFadeSeconds), RemoveSelf::create()}));
    return notice.get();
}

// A dark panel across the lower screen, the title on top and the detail wrapped below it.
// A path is shown in the English font (it may hold any bytes); a worded detail in the language's own.
void SavedNotice::build(const std::string& titleText, const std::string& imagePath,
                        const std::string& detailFont) {
    Size visible = Director::getInstance().getVisibleSize();
    float scale = visible.height / kDesignHeight;
    float pad = kPadding * scale;
    // FadeOut runs on this node alone; cascading passes its opacity on to the panel and labels.
    setCascadeOpacityEnabled(true);
    Ptr<Label> title = Label::createWithTTF(titleText, OverlayText::font(), 30.0f * scale);
    Ptr<Label> path = Label::createWithTTF(
        imagePath, detailFont.empty() ? TextManager::getInstance().getEnglishFont() : detailFont,
        20.0f * scale, 0.86f * visible.width, TextAlignment::Center);
    // A label that could not be created counts as zero height and is left out below.
    float titleHeight = title ? title->getContentSize().height : 0.0f;
    float pathHeight = path ? path->getContentSize().height : 0.0f;
    // Three pads: under the detail, between the texts and above the title. With pad 16, title 40
    // and detail 60 the panel is 148 high, the detail is centred at 46 and the title at 112.
    float panelHeight = titleHeight + pathHeight + 3.0f * pad;
    float bottom = 0.1f * visible.height;
    addChild(ColorRect::create(kPanelColor, visible.width, panelHeight));
    setPosition(0.0f, bottom);
    if (path) {
        path->setColor(kPathColor);
        path->setPosition(0.5f * visible.width, pad + 0.5f * pathHeight);
        addChild(path, 1);
    }
    if (title) {
        title->setColor(kTitleColor);
        title->setPosition(0.5f * visible.width, 2.0f * pad + pathHeight + 0.5f * titleHeight);
        addChild(title, 1);
    }
}
