#include "app/autopilot/MenuPilot.h"

#include "app/autopilot/ScreenReader.h"
#include "engine/core/EventDispatcher.h"
#include "menu/MenuScene.h"

using namespace engine;

namespace {

/// Frames a page is looked at before the first tap (its controls fade and bounce in).
constexpr uint64_t kSettleFrames = 45;
/// Frames between two taps on the same page.
constexpr uint64_t kTapGapFrames = 30;
/// The finger the menu is tapped with.
constexpr int kMenuFinger = 5;

} // namespace

void MenuPilot::tapAt(ReplayInput& input, const Vec2& point) {
    input.touches(EventDispatcher::TOUCH_BEGAN, {{kMenuFinger, point}});
    input.touches(EventDispatcher::TOUCH_ENDED, {{kMenuFinger, point}});
}

void MenuPilot::step(uint64_t frame, ReplayInput& input) {
    MenuScene* menu = ScreenReader::menu();
    if (!menu) return;
    if (menu->menuPage != lastPage_) {
        lastPage_ = menu->menuPage;
        pageSince_ = frame;
    }
    if (frame < pageSince_ + kSettleFrames || frame < lastTap_ + kTapGapFrames) return;
    int tag = -1;
    switch (menu->menuPage) {
    case MenuScene::MENU_PAGE_MODE_SELECT:
        tag = planet_ == PLANET_INFINITY ? MenuScene::TAG_INFINITY_BUTTON : MenuScene::TAG_CONQUEST_BUTTON;
        break;
    case MenuScene::MENU_PAGE_PLANET_SELECT:
        // Infinity is chosen on the front page: from here the way back leads there.
        tag = planet_ == PLANET_INFINITY ? MenuScene::TAG_BACK : MenuScene::TAG_PLANET + int(planet_) + 1;
        break;
    case MenuScene::MENU_PAGE_SHIP_SELECT:
        tag = menu->shipType != ship_ ? MenuScene::TAG_SHIP_ROW + int(ship_) : MenuScene::TAG_START_LABEL;
        break;
    default:
        return; // settings, language, achievements are not visited; starting ignores touches
    }
    Node* target = menu->getChildByTag(tag);
    if (!target) return;
    tapAt(input, ScreenReader::centreOnScreen(*target));
    lastTap_ = frame;
}
