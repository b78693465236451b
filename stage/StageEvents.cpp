// Titles and the scripted events of manual entries: markers, hints, captions, music, orb rows, the flash.

#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "common/ActionsManager.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "progress/TextManager.h"
#include "stage/StageHost.h"
#include "stage/StageManager.h"

using namespace engine;

namespace {

// Turns the text and manual entries of a spawn list into things on screen or changes of stage
// state. Titles go through textSpawnCallback; a manual entry goes through manualSpawnCallback,
// which looks for its id among the captions and then in a switch. The handlers share one pattern:
// check the scene, create a node, place it, give it actions, add it to the scene. Creation may
// fail, and then the effect is dropped without stopping the script. A wave marker shows nothing
// and just updates the shared wave state.
constexpr int kTextZOrder = 105;
constexpr float kTitleSize = StageManager::kTitleTextSize;
constexpr float kHintSize = StageManager::kHintTextSize;
constexpr float kWarningSize = StageManager::kWarningTextSize;
// Serves two purposes: the title's height above the middle of the screen, and how far beyond the
// side edges it starts and ends.
constexpr float kTitleOffset = 180.0f;
constexpr float kTopMargin = 150.0f;

struct ItemCaption {
    _manualcallbackid id;
    _enumText text;
};

// manualSpawnCallback searches this table before its switch, so an id listed here never reaches a
// case there. A new caption of this kind needs just a row.
constexpr ItemCaption kItemCaptions[] = {
    {CALLBACK_CAPTION_WEAPON_ITEM, TEXT_TUTORIAL_WEAPON_ITEM},
    {CALLBACK_CAPTION_HOVER, TEXT_HOVER_TYPE},
    {CALLBACK_CAPTION_GENERAL, TEXT_GENERAL_TYPE},
    {CALLBACK_CAPTION_PASS_THROUGH, TEXT_PASS_THROUGH_TYPE},
    {CALLBACK_CAPTION_EXPLOSION, TEXT_EXPLOSION_TYPE},
    {CALLBACK_CAPTION_RAINBOW, TEXT_RAINBOW_LASER},
};

Size visible() {
    return Director::getInstance().getVisibleSize();
}

/// A label in the stage text style: the catalogue font, yellow, grey drop shadow, z-order 105.
Ptr<Label> styledLabel(const std::string& text, float size) {
    Ptr<Label> label = Label::createWithTTF(text, TextManager::getInstance().getFont(), size);
    if (!label) return nullptr;
    label->setTextColor(Color4B{255, 255, 0, 255});
    label->enableShadow(Color4B{166, 166, 166, 255}, Vec2(2.0f, -2.0f));
    label->setLocalZOrder(kTextZOrder);
    return label;
}

// The cast also gives null for a null scene. That matters because manualSpawnCallback works out a
// hint's position before showTutorialHint checks the scene.
float topBarHeight(Node* scene) {
    auto* host = dynamic_cast<StageHost*>(scene);
    return host != nullptr ? host->getTopBgHeight() : 0.0f;
}

float specialButtonY(Node* scene) {
    auto* host = dynamic_cast<StageHost*>(scene);
    return host != nullptr ? host->getSpecialButtonYPosition() : 0.0f;
}

} // namespace

// The title crosses the screen from right to left in 1.2 s. On a width of 720 its centre goes from
// 900 to 360, slowing down, and then to -180, speeding up, so it is slowest in the middle where it
// is read. RemoveSelf has to come last in the sequence, or the title would vanish early.
void StageManager::textSpawnCallback(Node* scene, const ObjectSpawn& entry) {
    if (scene == nullptr) return;
    Ptr<Label> label = styledLabel(entry.text, kTitleSize);
    if (!label) return;
    Size size = visible();
    float y = size.height / 2.0f + kTitleOffset;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(size.width + kTitleOffset, y);
    label->runAction(Sequence::create({EaseExponentialOut(MoveTo::create(0.6f, Vec2(size.width / 2.0f, y))),
                                       EaseExponentialIn(MoveTo::create(0.6f, Vec2(-kTitleOffset, y))),
                                       RemoveSelf::create(true)}));
    scene->addChild(label, kTextZOrder);
}

void StageManager::manualSpawnCallback(Node* scene, const ObjectSpawn& entry) {
    Size size = visible();
    float w = size.width;
    float h = size.height;
    for (const ItemCaption& caption : kItemCaptions) {
        if (caption.id == entry.callbackId) return showItemCaption(scene, caption.text);
    }
    switch (entry.callbackId) {
    case CALLBACK_WAVE_END:
        // The marker needs no scene, so it works even when scene is null. It raises the flag and
        // advances waveIndex together; startUnlimitedRandomAgain resets both.
        waitingForWaveEnd = true;
        ++waveIndex;
        return;
    case CALLBACK_TUTORIAL_MOVE:
        return showTutorialHint(scene, TEXT_TUTORIAL_MOVE, Vec2(0.5f, 0.5f), Vec2(w / 2.0f, 0.6f * h));
    case CALLBACK_TUTORIAL_LIFE:
        // The right-hand anchor makes the text grow leftwards from 10 units inside the screen
        // edge, so a longer translation does not run off the screen on the right.
        return showTutorialHint(scene, TEXT_TUTORIAL_LIFE, Vec2(1.0f, 0.5f),
                                Vec2(w - 10.0f, h - topBarHeight(scene) - 35.0f));
    case CALLBACK_TUTORIAL_SPECIAL:
        return showTutorialHint(scene, TEXT_TUTORIAL_SPECIAL, Vec2(0.0f, 0.5f),
                                Vec2(10.0f, specialButtonY(scene) - 115.0f));
    case CALLBACK_TUTORIAL_WARP_REMINDER:
        return showTutorialHint(scene, TEXT_TUTORIAL_WARP_REMINDER, Vec2(0.5f, 0.5f),
                                Vec2(w / 2.0f, h / 2.0f + 100.0f));
    case CALLBACK_CAPTION_DONT_SHOOT:
        return showDontShootCaption(scene);
    case CALLBACK_MUSIC_GAME:
        return SoundManager::getInstance().playGameMusic();
    case CALLBACK_MUSIC_GAME2:
        return SoundManager::getInstance().playGameMusic2();
    case CALLBACK_MUSIC_BOSS:
        return SoundManager::getInstance().playBossFightBgm();
    case CALLBACK_ORB_ROW_14:
        // The spacing is the width over one less than the count, so the row reaches both screen
        // edges: on a width of 650, 14 orbs stand 50 apart from 0 to 650. Count and divisor must
        // change together.
        return spawnOrbRow(scene, 14, w / 13.0f, MOVE_DOWN_15S);
    case CALLBACK_ORB_ROW_11:
        return spawnOrbRow(scene, 11, w / 10.0f, MOVE_DOWN_5S);
    case CALLBACK_WARNING_FLASH:
        return showWarningFlash(scene);
    default:
        return;
    }
}

void StageManager::showTutorialHint(Node* scene, _enumText text, const Vec2& anchor, const Vec2& position) {
    if (scene == nullptr) return;
    Ptr<Label> label = styledLabel(TextManager::getInstance().getText(text), kHintSize);
    if (!label) return;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->runAction(ActionsManager::getInstance().getTutorialTextAction());
    scene->addChild(label, kTextZOrder);
}

void StageManager::showItemCaption(Node* scene, _enumText text) {
    if (scene == nullptr) return;
    Ptr<Label> label = styledLabel(TextManager::getInstance().getText(text), kHintSize);
    if (!label) return;
    Size size = visible();
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The position must be set before the path is requested, because the path is built from where
    // the label stands.
    label->setPosition(size.width / 2.0f + 60.0f, size.height + kTopMargin);
    if (Ptr<FiniteTimeAction> path = getMovementFromMovementID(label->getPosition(), MOVE_DOWN_ITEM))
        label->runAction(path);
    // This runs alongside the path and limits the caption's life to 2 s of reading plus 0.5 s of
    // blinking. Without a path the caption stays where it is but is still removed.
    label->runAction(
        Sequence::create({DelayTime::create(2.0f), Blink::create(0.5f, 10), RemoveSelf::create(true)}));
    scene->addChild(label, kTextZOrder);
}

void StageManager::showDontShootCaption(Node* scene) {
    if (scene == nullptr) return;
    Ptr<Label> label = styledLabel(TextManager::getInstance().getText(TEXT_DONT_SHOOT), kWarningSize);
    if (!label) return;
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(getPositionFromPositionID(POS_TOP_SIXTH_1) + Vec2(60.0f, -20.0f));
    if (Ptr<FiniteTimeAction> path = getMovementFromMovementID(label->getPosition(), MOVE_DOWN_15S))
        label->runAction(path);
    scene->addChild(label, kTextZOrder);
}

// Places the orbs from x = 0 to the right, 150 units above the top edge, and registers them with
// EnemyField. If an orb cannot be created the row ends there, and the ones already added stay.
void StageManager::spawnOrbRow(Node* scene, int count, float spacing, _moveid path) {
    if (scene == nullptr) return;
    float top = visible().height + kTopMargin;
    for (int i = 0; i < count; ++i) {
        Vec2 position(static_cast<float>(i) * spacing, top);
        Ptr<Enemy> orb = Enemy::create(ENEMY_ORB, position, MOVE_DOWN_15S);
        if (!orb) return;
        if (Ptr<FiniteTimeAction> movement = getMovementFromMovementID(position, path))
            orb->runAction(movement);
        EnemyField::getInstance().add(scene, orb);
    }
}

void StageManager::showWarningFlash(Node* scene) {
    if (scene == nullptr) return;
    Ptr<Sprite> flash = Sprite::create("onepixel.png");
    if (!flash) return;
    Size size = visible();
    Size pixel = flash->getContentSize();
    flash->setAnchorPoint(Vec2(0.0f, 0.0f));
    flash->setPosition(0.0f, 0.0f);
    // Stretches the image to a strip as wide as the screen and 100 units high along the bottom.
    // Dividing by the image size keeps that result for an image larger than one pixel, and the
    // checks avoid dividing by zero.
    flash->setScale(pixel.width > 0.0f ? size.width / pixel.width : size.width,
                    pixel.height > 0.0f ? 100.0f / pixel.height : 100.0f);
    flash->setOpacity(100);
    flash->setColor(Color3B::RED);
    auto pulse =
        Sequence::create({EaseIn(FadeTo::create(0.25f, 150), 2.0f), EaseOut(FadeOut::create(0.25f), 2.0f)});
    // One pulse takes 0.25 s up and 0.25 s down, so five last 2.5 s before the strip removes
    // itself. The starting opacity of 100 matters for the first pulse alone, as later ones rise
    // from 0.
    flash->runAction(Sequence::create({Repeat::create(pulse, 5), RemoveSelf::create(true)}));
    scene->addChild(flash);
}
