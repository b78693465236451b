// The controls each page hit-tests, as tag ranges: the page's touch handler decides what a tap
// does, this only says where its controls are, read from the nodes themselves.

#include "menu/MenuScene.h"

#include <array>
#include <initializer_list>

using namespace engine;

namespace {

/// Tags `first` to `last` of the menu layer's children.
struct TagRange {
    int first;
    int last;
};

// The ranges refer to arrays that live as long as kPages because its entries are brace-initialised
// in place; a list taken from a local would dangle once that local is gone.
struct PageTargets {
    int page;
    std::initializer_list<TagRange> ranges;
    bool backArrow;
};

// Added to a first tag it gives the last of an inclusive range, so such a range covers ten tags.
constexpr int kRowSpan = 9;

const std::array<PageTargets, 6> kPages{{
    {MenuScene::MENU_PAGE_MODE_SELECT,
     {{MenuScene::TAG_CONQUEST_BUTTON, MenuScene::TAG_INFINITY_BUTTON},
      {MenuScene::TAG_RANK, MenuScene::TAG_SETTINGS}},
     false},
    {MenuScene::MENU_PAGE_PLANET_SELECT,
     {{MenuScene::TAG_PLANET + 1, MenuScene::TAG_PLANET + 16},
      {MenuScene::TAG_SHARE_FB, MenuScene::TAG_SHARE_TW}},
     true},
    {MenuScene::MENU_PAGE_SHIP_SELECT,
     {{MenuScene::TAG_SHIP_ROW, MenuScene::TAG_SHIP_ROW + 4},
      {MenuScene::TAG_SHIP_IMAGE, MenuScene::TAG_SHIP_IMAGE},
      {MenuScene::TAG_COIN_BONUS, MenuScene::TAG_COIN_BONUS},
      {MenuScene::TAG_VIDEO_BONUS, MenuScene::TAG_VIDEO_BONUS}},
     true},
    {MenuScene::MENU_PAGE_OPTIONS,
     {{MenuScene::TAG_OPTION_ROW, MenuScene::TAG_OPTION_ROW + kRowSpan},
      {MenuScene::TAG_OPTION_CONFIRM, MenuScene::TAG_OPTION_CONFIRM}},
     true},
    {MenuScene::MENU_PAGE_LANGUAGE,
     {{MenuScene::TAG_LANG_ROW, MenuScene::TAG_LANG_ROW + kRowSpan},
      {MenuScene::TAG_LANG_CONFIRM, MenuScene::TAG_LANG_CONFIRM}},
     true},
    {MenuScene::MENU_PAGE_ACHIEVEMENTS, {{MenuScene::TAG_BADGE, MenuScene::TAG_BADGE + kRowSpan}}, true},
}};

// Null for a page without an entry, which both callers take as no controls and no arrow.
const PageTargets* pageTargets(int page) {
    for (const PageTargets& entry : kPages)
        if (entry.page == page) return &entry;
    return nullptr;
}

/// Shown when it and every parent are visible.
bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The node's box lies in its parent's space, so two opposite corners are converted and the size is
// taken from their distance. Under a parent at the origin scaled by 2, a 5 by 5 box at (10, 10)
// becomes 10 by 10 at (20, 20). Two corners are enough only while no parent is rotated.
Rect worldBox(const Node& node) {
    Rect box = node.getBoundingBox();
    const Node* parent = node.getParent();
    if (!parent) return box;
    Vec2 low = parent->convertToWorldSpace(box.origin);
    Vec2 high = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {low, Size(high.x - low.x, high.y - low.y)};
}

} // namespace

std::vector<MenuScene::TapTarget> MenuScene::getTapTargets() const {
    std::vector<TapTarget> targets;
    const PageTargets* entry = pageTargets(menuPage);
    if (!entry) return targets;
    for (const TagRange& range : entry->ranges) {
        // A range may be wider than what the page holds, as absent and hidden nodes drop out here.
        for (int tag = range.first; tag <= range.last; ++tag) {
            Node* node = getChildByTag(tag);
            if (node && isShown(*node)) targets.push_back({tag, worldBox(*node)});
        }
    }
    Node* back = getChildByTag(TAG_BACK);
    if (entry->backArrow && back && isShown(*back)) targets.push_back({TAG_BACK, worldBox(*back)});
    return targets;
}

// Goes by the page's entry alone; getTapTargets() also needs the arrow's node to be visible.
bool MenuScene::showsBackArrow() const {
    const PageTargets* entry = pageTargets(menuPage);
    return entry && entry->backArrow;
}
