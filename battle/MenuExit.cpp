/*
 * Keeps two scene makers and asks the override first, then the menu's; with neither set the result
 * is null.
 */
#include "battle/MenuExit.h"

#include <utility>

namespace {

MenuExit::Factory& overrideFactory() {
    // Local to the function, so it exists even if a static initialiser elsewhere calls the setter
    // first.
    static MenuExit::Factory factory;
    return factory;
}

MenuExit::Factory& menuFactory() {
    static MenuExit::Factory factory;
    return factory;
}

} // namespace

engine::Ptr<engine::Scene> MenuExit::createMenuScene(_planetid planet) {
    if (overrideFactory()) return overrideFactory()(planet);
    if (menuFactory()) return menuFactory()(planet);
    return nullptr;
}

void MenuExit::setFactory(Factory factory) {
    overrideFactory() = std::move(factory);
}

bool MenuExit::setMenuFactory(Factory factory) {
    menuFactory() = std::move(factory);
    return true;
}
