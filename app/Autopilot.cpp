/*
 * Counts frames and, once a scene is running and settled, turns the current screen into synthetic
 * touches. The step picks battle or menu from the scene's children, and both branches share one
 * finger tracker and one frame counter. Steering has a touch id of its own, apart from the taps,
 * and is released before a menu or panel tap goes out.
 */
#include "app/Autopilot.h"

#include "battle/GameScene.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "menu/MenuScene.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kSteerFinger = 1;
constexpr int kTapFinger = 2;
/// Frames between two menu taps, so every page has settled before the next tap.
constexpr uint64_t kMenuPace = 60;
/// Frames between two taps on an end-of-run panel.
constexpr uint64_t kPanelPace = 120;

Vec2 centreOf(Node* node) {
    Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

} // namespace

void Autopilot::step() {
    ++frames;
    Director& director = Director::getInstance();
    Scene* scene = director.getRunningScene();
    // The counter has already advanced, so tap pacing runs on during transitions and a tap due
    // then is skipped.
    if (!scene || director.isInTransition() || scene->getChildren().empty()) return;
    if (auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::TAG_GAME_LAYER))) {
        stepBattle(*battle);
    } else if (auto* menu = dynamic_cast<MenuScene*>(scene->getChildren().front().get())) {
        if (finger.isDown(kSteerFinger)) finger.cancelAll();
        stepMenu(*menu);
    }
}

void Autopilot::stepMenu(MenuScene& menu) {
    if (frames % kMenuPace != 0) return;
    Node* target = nullptr;
    switch (menu.menuPage) {
    case MenuScene::MENU_PAGE_MODE_SELECT:
        target = menu.getChildByTag(MenuScene::TAG_CONQUEST_BUTTON);
        break;
    case MenuScene::MENU_PAGE_PLANET_SELECT:
        // Clamping keeps the tag on planets 1 to 16: 0 gives 1 and 17 gives 16.
        target = menu.getChildByTag(MenuScene::TAG_PLANET + std::clamp(menu.unlockedPlanets, 1, 16));
        break;
    case MenuScene::MENU_PAGE_SHIP_SELECT:
        target = menu.getChildByTag(MenuScene::TAG_SHIP_IMAGE);
        break;
    default:
        break;
    }
    if (target) tap(centreOf(target));
}

void Autopilot::stepBattle(GameScene& battle) {
    Size size = Director::getInstance().getVisibleSize();
    if (battle.state == GAME_STATE_RUNNING) {
        float t = float(frames) / 60.0f;
        // The sweep spans 0.15 to 0.85 of the width and 0.12 to 0.28 of the height.
        Vec2 at(size.width * (0.5f + 0.35f * std::sin(t * 0.9f)),
                size.height * (0.2f + 0.08f * std::sin(t * 1.7f)));
        // The tracker's own state picks the phase, so the first running frame after a release
        // begins a new touch.
        int phase = finger.isDown(kSteerFinger) ? EventDispatcher::TOUCH_MOVED : EventDispatcher::TOUCH_BEGAN;
        finger.dispatch(phase, {{kSteerFinger, at}});
        return;
    }
    if (finger.isDown(kSteerFinger)) finger.cancelAll();
    if (frames % kPanelPace == 0) tap({0.75f * size.width, 0.25f * size.height});
}

void Autopilot::tap(const Vec2& at) {
    finger.dispatch(EventDispatcher::TOUCH_BEGAN, {{kTapFinger, at}});
    finger.dispatch(EventDispatcher::TOUCH_ENDED, {{kTapFinger, at}});
}
