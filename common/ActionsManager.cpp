/*
 * Builds the interface's animations by nesting engine actions: timed steps go into easing
 * wrappers, and sequences, spawns or endless repeats combine them. The builder stores nothing
 * between calls, so callers share only the single instance. Two of the sequences end by removing
 * the node they run on.
 */
#include "common/ActionsManager.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"

using namespace engine;

ActionsManager& ActionsManager::getInstance() {
    static ActionsManager instance;
    return instance;
}

Ptr<ActionInterval> ActionsManager::getFadeoutAction(float t) {
    return EaseIn(FadeOut::create(t), 1.5f);
}

Ptr<ActionInterval> ActionsManager::getFadeinAction(float t) {
    return EaseIn(FadeIn::create(t), 1.5f);
}

Ptr<ActionInterval> ActionsManager::getMenuFadeoutAction() {
    return getFadeoutAction(0.14f);
}

Ptr<ActionInterval> ActionsManager::getMenuFadeinAction() {
    // Equal to getFadeinAction(0.14f) but built separately, so a change to that method does not
    // reach the menu pages.
    return EaseIn(FadeIn::create(0.14f), 1.5f);
}

Ptr<ActionInterval> ActionsManager::getHudCircleBubbleAction() {
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.4f, 0.84f)}));
}

Ptr<ActionInterval> ActionsManager::getHudCircleRotateAction() {
    return RepeatForever::create(EaseInOut(RotateBy::create(7.0f, 540.0f), 3.0f));
}

Ptr<ActionInterval> ActionsManager::getHudCircleTapAction() {
    return Spawn::create(
        {EaseOut(ScaleBy::create(0.7f, 1.6f), 1.5f), EaseOut(FadeTo::create(0.7f, 0), 1.0f)});
}

Ptr<ActionInterval> ActionsManager::getBonusItemAction(float s) {
    // Both targets are absolute scales, so s sets the resting size: s = 0.5 swings between 0.6 and
    // 0.5.
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(0.18f, s * 1.2f), ScaleTo::create(0.38f, s)}));
}

Ptr<ActionInterval> ActionsManager::getTutorialTextAction() {
    return Sequence::create({Blink::create(0.3f, 10), DelayTime::create(2.8f), Blink::create(0.3f, 10),
                             RemoveSelf::create(true)});
}

Ptr<ActionInterval> ActionsManager::getSnsBtnHideAndRemoveAction() {
    auto leave = Spawn::create(
        {EaseElasticInOut(MoveBy::create(0.4f, Vec2(500.0f, 0.0f)), 0.9f), FadeOut::create(0.9f)});
    // Removal waits for the longer part, the 0.9 s fade, although the move ends at 0.4 s.
    return Sequence::create({leave, RemoveSelf::create(true)});
}
