#include "battle/MenuExit.h"

#include "menu/MenuScene.h"

#include <utility>

namespace {

MenuExit::Factory& overrideFactory() {
    static MenuExit::Factory factory;
    return factory;
}

} // namespace

engine::Ptr<engine::Scene> MenuExit::createMenuScene(_planetid planet) {
    if (overrideFactory()) return overrideFactory()(planet);
    return MenuScene::createScene(planet);
}

void MenuExit::setFactory(Factory factory) {
    overrideFactory() = std::move(factory);
}
