/*
 * Builds pick-ups from a table of looks. create() finds the row for a type, loads its base frame
 * and hands over to initItem(), which adds a child icon for a weapon colour or a looping animation
 * for the coin. The table is read by position, so its rows must stay in the order of the enum.
 */
#include "combat/Item.h"

#include "common/ResourceInventory.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/Animation.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

/// One row of the item table: base frame, inner icon ("" for none) and scale.
struct ItemKind {
    const char* frame;
    const char* icon;
    float scale;
};
/// Indexed by _itemtype.
constexpr ItemKind kItemKinds[] = {
    {.frame = "item_edge.png", .icon = "hud_item_green.png", .scale = 1.5f},
    {.frame = "item_edge.png", .icon = "hud_item_blue.png", .scale = 1.5f},
    {.frame = "item_edge.png", .icon = "hud_item_red.png", .scale = 1.5f},
    {.frame = "item_edge.png", .icon = "hud_item_white.png", .scale = 1.5f},
    {.frame = "coin1.png", .icon = "", .scale = 5.5f},
};
constexpr int kItemKindCount = sizeof(kItemKinds) / sizeof(kItemKinds[0]);

constexpr int kItemZOrder = 15;
constexpr float kIconMargin = 8.0f;
constexpr float kCoinFrameTime = 0.15f;

// Checks both ends, so a value outside the table gives null instead of a read past it: with five
// rows, 4 finds the last one and 5 finds nothing.
const ItemKind* findKind(int type) {
    return type >= 0 && type < kItemKindCount ? &kItemKinds[type] : nullptr;
}

} // namespace

Ptr<Item> Item::create(_itemtype type) {
    const ItemKind* kind = findKind(type);
    if (kind == nullptr) return nullptr;
    Ptr<Item> item(new Item());
    if (!item->initWithSpriteFrameName(kind->frame)) return nullptr;
    item->initItem(type);
    return item;
}

void Item::initItem(_itemtype type) {
    itemType = type;
    if (getTexture() != nullptr) getTexture()->setFilter(TextureFilter::Nearest);
    setLocalZOrder(kItemZOrder);
    const ItemKind* kind = findKind(type);
    if (kind == nullptr) return;
    // Null for the coin, which skips this block and gets its animation below.
    if (auto icon = getTypeSpriteHud(type)) {
        // Fit the icon inside the frame with a 4-unit margin, before the item's own scale applies.
        Size box = getBoundingBox().size;
        float iconWidth = icon->getBoundingBox().size.width;
        icon->setPosition(box.width * 0.5f, box.height * 0.5f);
        // With a frame 40 wide and an icon 16 wide the scale is (40 - 8) / 16 = 2. The test avoids
        // dividing by a zero width.
        if (iconWidth > 0.0f) icon->setScale((box.width - kIconMargin) / iconWidth);
        addChild(icon);
    }
    if (type == ITEM_COIN) {
        std::vector<Ptr<SpriteFrame>> frames;
        for (int i = 1; i <= 4; ++i) {
            SpriteFrame* frame =
                SpriteFrameCache::getInstance().getSpriteFrameByName(resources::coinFrameName(i));
            // A missing frame is left out and the loop runs over the rest; four frames give a
            // cycle of 4 * 0.15 = 0.6 seconds.
            if (frame == nullptr) continue;
            if (frame->getTexture() != nullptr) frame->getTexture()->setFilter(TextureFilter::Nearest);
            frames.emplace_back(frame);
        }
        runAction(RepeatForever::create(Animate::create(Animation::create(frames, kCoinFrameTime))));
    }
    // Comes last because the bounding box read above includes the node's scale. Set earlier, it
    // would fit the icon to the enlarged frame and then enlarge it again as a child.
    setScale(kind->scale);
}

Ptr<Sprite> Item::getTypeSpriteHud(int type) {
    if (type < ITEM_GREEN || type > ITEM_WHITE) return nullptr;
    return Sprite::createWithSpriteFrameName(kItemKinds[type].icon);
}

Ptr<Sprite> Item::getTypeSprite(int type) {
    return getTypeSpriteHud(type);
}
