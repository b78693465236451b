#pragma once
// A pick-up floating in the battle: a weapon item or a coin.

#include "common/Enums.h"
#include "engine/core/Sprite.h"

/// A weapon item (a frame with the colour's icon inside) or an animated coin. No physics body: the
/// stage manager tests its overlap with the ship.
class Item : public engine::Sprite {
  public:
    /// An item of a type; null when its frame is missing or the type is unknown.
    static engine::Ptr<Item> create(_itemtype type);
    /// Stores the type, adds the icon (or starts the coin loop) and sets the scale; z-order 15.
    void initItem(_itemtype type);
    /// A new sprite of a weapon colour's icon; null for the coin and unknown types.
    static engine::Ptr<engine::Sprite> getTypeSpriteHud(int type);
    /// Same as getTypeSpriteHud.
    static engine::Ptr<engine::Sprite> getTypeSprite(int type);
    /// The item's type.
    _itemtype getItemType() const { return itemType; }

    _itemtype itemType = ITEM_GREEN;

  protected:
    Item() = default;
};
