// Items: icons, scales, the coin loop, and what picking one does.
#include "CombatFixture.h"

#include "combat/Item.h"

using namespace engine;

namespace {

class ItemTest : public CombatFixture {};

TEST_F(ItemTest, WeaponItemsCarryTheirIconInsideTheFrame) {
    for (_itemtype type : {ITEM_GREEN, ITEM_BLUE, ITEM_RED, ITEM_WHITE}) {
        auto item = Item::create(type);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getItemType(), type);
        EXPECT_FLOAT_EQ(item->getScale(), 1.5f);
        EXPECT_EQ(item->getLocalZOrder(), 15);
        // The icon is read by index just below, so the test has to stop here if there is no child.
        ASSERT_EQ(item->getChildrenCount(), 1u);
        Node* icon = item->getChildren()[0];
        // The point (16, 16) is the middle of a 32 wide frame, and an icon 24 wide leaves a border
        // of 4 on each side. The item's own scale of 1.5 does not enter into the icon's box.
        EXPECT_EQ(icon->getPosition(), Vec2(16, 16));
        EXPECT_FLOAT_EQ(icon->getBoundingBox().size.width, 32.0f - 8.0f);
        EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ItemTest, CoinHasNoIconAndAnimates) {
    auto coin = Item::create(ITEM_COIN);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(coin->getScale(), 5.5f);
    battle->addChild(coin);
    SpriteFrame* first = coin->getSpriteFrame();
    runFor(0.1f);
    // The first picture must still show after 0.1 s and be gone after 0.2 s, so a picture's time
    // has to lie between the two.
    EXPECT_EQ(coin->getSpriteFrame(), first);
    runFor(0.1f);
    EXPECT_NE(coin->getSpriteFrame(), first);
}

TEST_F(ItemTest, HudSpriteOnlyForWeaponColours) {
    EXPECT_TRUE(Item::getTypeSpriteHud(ITEM_RED));
    EXPECT_TRUE(Item::getTypeSprite(ITEM_WHITE));
    EXPECT_FALSE(Item::getTypeSpriteHud(ITEM_COIN));
    // Types outside the table, such as -1 here and 9 below, give an empty pointer, so callers have
    // to check the result.
    EXPECT_FALSE(Item::getTypeSpriteHud(-1));
    EXPECT_FALSE(Item::create(static_cast<_itemtype>(9)));
}

TEST_F(ItemTest, CoinPickPlaysTheSoundButLeavesTheQueue) {
    Player* player = ship();
    player->onItemPick(ITEM_COIN);
    // A coin gives the sound of a pick but takes no place in the weapon queue, so it cannot push a
    // weapon out.
    EXPECT_TRUE(player->itemQueue.empty());
    EXPECT_EQ(effects("item.wav"), 1u);
    player->onItemPick(ITEM_GREEN);
    EXPECT_EQ(player->itemQueue.size(), 1u);
}

} // namespace
