/*
 * Puts a layer over the running scene and turns raw touch and key events into the virtual hooks
 * that subclasses override. Entering the scene registers two swallowing listeners, and leaving it
 * removes them. Touch ids noted when a touch begins decide whether its end counts as a tap, so
 * both handlers share that list. Back goes to one hook, Enter and Space to another.
 */
#include "platform/ModalOverlay.h"

#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <algorithm>

using namespace engine;

namespace {

// Below the default z-order of 0, so children added without a z-order draw over the backdrop,
// whichever is added first.
constexpr int kBackdropZ = -1;

} // namespace

bool ModalOverlay::addToRunningScene(int tag) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return false;
    scene->addChild(this, kZOrder, tag);
    return true;
}

void ModalOverlay::close() {
    // Without a parent there is nothing to leave, so closing twice does no harm.
    if (getParent()) removeFromParent();
}

void ModalOverlay::onEnter() {
    Layer::onEnter();
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const TouchList& touches) { touchesBegan(touches); };
    touchListener->onTouchesEnded = [this](const TouchList& touches) { touchesEnded(touches); };
    // A cancel forgets every held touch, including fingers still down, so lifting those later is
    // no tap.
    touchListener->onTouchesCancelled = [this](const TouchList&) { touchesDown.clear(); };
    touchListener->setSwallowEvents(true);
    dispatcher.addEventListenerWithFixedPriority(touchListener, kListenerPriority);
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](KeyCode code) { keyReleased(code); };
    keyListener->setSwallowEvents(true);
    dispatcher.addEventListenerWithFixedPriority(keyListener, kListenerPriority);
}

void ModalOverlay::onExit() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    // The callbacks capture a bare this, so they must not outlive the overlay's time in the scene.
    dispatcher.removeEventListener(touchListener);
    dispatcher.removeEventListener(keyListener);
    touchListener = nullptr;
    keyListener = nullptr;
    touchesDown.clear();
    Layer::onExit();
}

void ModalOverlay::addBackdrop(uint8_t alpha) {
    Size visible = Director::getInstance().getVisibleSize();
    addChild(ColorRect::create({0, 0, 0, alpha}, visible.width, visible.height), kBackdropZ);
}

void ModalOverlay::touchesBegan(const TouchList& touches) {
    for (Touch* touch : touches) touchesDown.push_back(touch->getId());
}

// Only a touch that began on the overlay taps it: the end of the tap that opened it does not.
void ModalOverlay::touchesEnded(const TouchList& touches) {
    bool tapped = false;
    Vec2 where;
    for (Touch* touch : touches) {
        auto found = std::find(touchesDown.begin(), touchesDown.end(), touch->getId());
        if (found == touchesDown.end()) continue;
        // Touches ending together make one tap, at the last known one: with 3 and 5 held, an end
        // of 3, 5 and 7 taps once, where 5 lifted.
        touchesDown.erase(found);
        tapped = true;
        where = touch->getLocation();
    }
    Ptr<ModalOverlay> keep(this); // onTap may close the overlay, dropping the scene's hold on it
    if (tapped) onTapAt(where);
}

void ModalOverlay::keyReleased(KeyCode code) {
    Ptr<ModalOverlay> keep(this);
    if (code == KeyCode::Back)
        onBackKey();
    else if (code == KeyCode::Enter || code == KeyCode::Space)
        onEnterKey();
}
