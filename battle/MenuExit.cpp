#include "battle/MenuExit.h"

#include <utility>

namespace {

MenuExit::Factory& overrideFactory() {
    static MenuExit::Factory factory;
    return factory;
}

/// The built-in way back. The menu scene is not part of the build yet, so there is nothing to open.
engine::Ptr<engine::Scene> builtInMenuScene(_planetid planet) {
    (void)planet;
    return nullptr;
}

} // namespace

engine::Ptr<engine::Scene> MenuExit::createMenuScene(_planetid planet) {
    if (overrideFactory()) return overrideFactory()(planet);
    return builtInMenuScene(planet);
}

void MenuExit::setFactory(Factory factory) {
    overrideFactory() = std::move(factory);
}
