/*
 * Looks everything up from the Director's running scene at each call and keeps no state, so an
 * answer holds only for the moment it is asked. The menu is searched for among the scene's direct
 * children, and battleOutcome relies on battle for its null case.
 */
#include "app/autopilot/ScreenReader.h"

#include "battle/GameScene.h"
#include "engine/core/Director.h"
#include "menu/MenuScene.h"

using namespace engine;

GameScene* ScreenReader::battle() {
    return GameScene::of(Director::getInstance().getRunningScene());
}

std::string ScreenReader::battleOutcome() {
    GameScene* running = battle();
    if (!running) return "";
    // Either of the two states counts, so the outcome is already reported while the stage is still
    // in its clearing state.
    if (running->state == GAME_STATE_STAGE_CLEARING || running->state == GAME_STATE_STAGE_CLEAR)
        return "stage_clear";
    if (running->state == GAME_STATE_GAME_OVERING || running->state == GAME_STATE_GAME_OVER)
        return "game_over";
    return "";
}

MenuScene* ScreenReader::menu() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const Ptr<Node>& child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<MenuScene*>(child.get())) return menu;
    }
    return nullptr;
}

Vec2 ScreenReader::centreOnScreen(const Node& node) {
    Rect box = node.getBoundingBox();
    Vec2 centre(box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f);
    // The box is in the parent's space, so the parent converts it, not the node.
    Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(centre) : centre;
}

Vec2 ScreenReader::toScreen(const Node& layer, const Vec2& point) {
    return layer.convertToWorldSpace(point);
}
