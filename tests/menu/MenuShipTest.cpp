// Ship select: the bonus draw, the coin purchase and its price, the video reward, ship rows.

#include "combat/Player.h"
#include "common/GameEvents.h"
#include "menu/MenuFixture.h"
#include "progress/BadgeManager.h"

#include <set>

namespace {

/// A purse and what the coin offers drawn with it may be.
struct PurseCase {
    // Written to the store before the menu opens.
    int coins;
    bool coinOfferAlways; ///< a coin offer every time (else never)
    bool richDronesSeen;  ///< yellow or pink drones among the offers
};

} // namespace

// The limits are tested on both sides: 100 coins bring a coin offer and 99 do not. Drones that
// cost 300 appear only from 301, so a purse of exactly 300 is not enough.
TEST_F(MenuFixture, CoinOffersFollowThePurse) {
    const PurseCase cases[] = {{99, false, false}, {100, true, false}, {300, true, false}, {301, true, true}};
    // With a video ready, each draw can make a video offer as well, which the pairing check needs.
    bridge->setUnityAdReady(true);
    for (const PurseCase& c : cases) {
        SCOPED_TRACE(c.coins);
        store().setInt(keys::DataCoinCount, c.coins);
        ASSERT_TRUE(open());
        // Set directly instead of tapping through the grid. It must not be planet 1, where no
        // offers are drawn.
        menu->selectedPlanet = 2;
        std::set<int> coinOffers, videoOffers;
        // The draw is random, so 300 rounds are collected in sets; each rare offer then has many
        // chances to turn up.
        for (int i = 0; i < 300; ++i) {
            menu->drawBonusOffers();
            coinOffers.insert(menu->offeredCoinBonus);
            videoOffers.insert(menu->offeredVideoBonus);
            // The two offers pair up: a drone for coins goes with two lives by video, and back.
            if (menu->offeredCoinBonus != BONUS_NONE) {
                // Compares two truth values: a life for coins requires a video offer other than
                // BONUS_AD_LIFE, and a drone for coins requires exactly BONUS_AD_LIFE.
                EXPECT_EQ(menu->offeredCoinBonus == BONUS_LIFE, menu->offeredVideoBonus != BONUS_AD_LIFE);
            }
        }
        // An offer came every time exactly when BONUS_NONE was never drawn.
        EXPECT_EQ(coinOffers.count(BONUS_NONE) == 0, c.coinOfferAlways);
        if (!c.coinOfferAlways) {
            // Stricter than the line above: below 100 coins no draw at all may give a coin offer.
            EXPECT_EQ(coinOffers, std::set<int>{BONUS_NONE});
        }
        bool rich = coinOffers.count(BONUS_BUDDY_YELLOW) || coinOffers.count(BONUS_BUDDY_PINK) ||
                    videoOffers.count(BONUS_AD_BUDDY_YELLOW) || videoOffers.count(BONUS_AD_BUDDY_PINK);
        // Video offers count here too, so the purse also limits which drones a video may bring,
        // although a video costs no coins.
        EXPECT_EQ(rich, c.richDronesSeen);
        // A ready video means an offer on each draw, even with 99 coins.
        EXPECT_EQ(videoOffers.count(BONUS_NONE), 0u);
        engine::Director::getInstance().reset();
    }
}

// Separates the two conditions: first a rich purse without any video, then a ready video on planet
// 1, where neither kind may appear.
TEST_F(MenuFixture, NoVideoOfferWithoutAVideoAndNoOffersOnPlanetOne) {
    store().setInt(keys::DataCoinCount, 1000);
    ASSERT_TRUE(open());
    menu->selectedPlanet = 5;
    for (int i = 0; i < 50; ++i) {
        menu->drawBonusOffers();
        EXPECT_EQ(menu->offeredVideoBonus, BONUS_NONE);
        // The missing video must not suppress the coin offer.
        EXPECT_NE(menu->offeredCoinBonus, BONUS_NONE);
    }
    // Both offers would now be possible, so only the planet can be the reason that none is drawn.
    bridge->setAdColonyReady(true);
    menu->selectedPlanet = 1;
    for (int i = 0; i < 50; ++i) {
        menu->drawBonusOffers();
        EXPECT_EQ(menu->offeredVideoBonus, BONUS_NONE);
        EXPECT_EQ(menu->offeredCoinBonus, BONUS_NONE);
    }
}

TEST_F(MenuFixture, PlanetOneShowsNoBonusButtonsAndCentresTheShip) {
    // Coins and a video are both provided so that the missing buttons are due to planet 1 and not
    // to an empty purse.
    store().setInt(keys::DataCoinCount, 1000);
    bridge->setUnityAdReady(true);
    ASSERT_TRUE(open());
    toShipPage(1);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_COIN_BONUS), nullptr);
    EXPECT_EQ(menu->getChildByTag(MenuScene::TAG_VIDEO_BONUS), nullptr);
    // With no bonus buttons to make room for, the ship stands at half the visible width.
    EXPECT_FLOAT_EQ(menu->getChildByTag(MenuScene::TAG_SHIP_IMAGE)->getPositionX(),
                    0.5f * menu->visibleWidth);
    EXPECT_EQ(textOf(MenuScene::TAG_COIN_COUNTER), "1000");
}

TEST_F(MenuFixture, BonusRowStartsAtTheBottomEdgeOfTheLastShipRow) {
    store().setInt(keys::DataCoinCount, 1000);
    ASSERT_TRUE(open());
    toShipPage(1);
    // Rows count from 0, so this is the fifth and last ship row.
    engine::Node* last = menu->getChildByTag(MenuScene::TAG_SHIP_ROW + 4);
    ASSERT_NE(last, nullptr);
    // The y axis points up, which makes the smallest y the bottom edge. Should the rows move, the
    // bonus row has to move with them.
    EXPECT_NEAR(menu->bonusTop, last->getBoundingBox().getMinY(), 1e-3f);
}

// Yellow and pink drones cost 300; the other bonuses listed cost 100, including the one normally
// given for a video.
TEST_F(MenuFixture, BonusPricesAreTheDronePricesOrOneHundred) {
    const std::pair<_bonustype, int> prices[] = {{BONUS_BUDDY_RED, 100},    {BONUS_BUDDY_GREEN, 100},
                                                 {BONUS_BUDDY_YELLOW, 300}, {BONUS_BUDDY_PINK, 300},
                                                 {BONUS_LIFE, 100},         {BONUS_AD_LIFE, 100}};
    for (const auto& [bonus, price] : prices) EXPECT_EQ(MenuScene::getBonusCost(bonus), price) << bonus;
}

// Shares the steps to a ship page with a coin offer, and remembers the price, since the offer
// itself is random.
class CoinPurchase : public MenuFixture {
  protected:
    /// The ship page of planet 2 with a coin offer (the purse holds `coins`).
    void openWithOffer(int coins) {
        store().setInt(keys::DataCoinCount, coins);
        // Three conquered planets leave planet 2 open; planet 1 would show no offers.
        store().setInt(keys::DataCurrentPlanet, 3);
        ASSERT_TRUE(open());
        toShipPage(2);
        ASSERT_NE(menu->offeredCoinBonus, BONUS_NONE);
        // Read after the page has drawn its offer; a later visit draws again and may have another
        // price.
        price = MenuScene::getBonusCost(menu->offeredCoinBonus);
    }
    int price = 0;
};

// The purchase is only a promise at this stage: the label counts down, but the store keeps the
// full purse.
TEST_F(CoinPurchase, CountsThePurseLabelDownWithoutPaying) {
    // At 100 coins each possible offer costs 100, so the label must end at exactly 0 whichever one
    // was drawn.
    openWithOffer(100);
    tapTag(MenuScene::TAG_COIN_BONUS);
    EXPECT_EQ(menu->coinBonus, menu->offeredCoinBonus);
    EXPECT_FALSE(menu->getChildByTag(MenuScene::TAG_COIN_BONUS)->isVisible());
    runFor(3.0f);
    EXPECT_EQ(textOf(MenuScene::TAG_COIN_COUNTER), "0");
    EXPECT_EQ(store().getInt(keys::DataCoinCount), 100) << "the price is charged only when the battle starts";

    // The slot is taken: a second tap buys nothing more.
    _bonustype taken = menu->coinBonus;
    // The button is hidden by now, so the tap goes to its position to show that it no longer
    // reacts.
    host->tap(menu->getChildByTag(MenuScene::TAG_COIN_BONUS)->getPosition());
    runFor(1.0f);
    EXPECT_EQ(menu->coinBonus, taken);
    EXPECT_EQ(textOf(MenuScene::TAG_COIN_COUNTER), "0");
}

// Since nothing was paid at the tap, leaving only has to forget the bonus; there is nothing to
// refund.
TEST_F(CoinPurchase, BackingOutCostsNothing) {
    openWithOffer(250);
    tapTag(MenuScene::TAG_COIN_BONUS);
    runFor(2.0f);
    tapBack();
    // Both slots must be emptied, or a bonus from the abandoned visit would still be held on the
    // next one.
    EXPECT_EQ(menu->coinBonus, BONUS_NONE);
    EXPECT_EQ(menu->videoBonus, BONUS_NONE);
    EXPECT_EQ(store().getInt(keys::DataCoinCount), 250);
    // A new visit starts a fresh count from the whole purse.
    tapTag(MenuScene::TAG_PLANET + 2);
    runFor(0.6f);
    EXPECT_EQ(textOf(MenuScene::TAG_COIN_COUNTER), "250");
}

TEST_F(CoinPurchase, StartingTheBattlePaysThePriceAndHandsTheBonusToTheShip) {
    openWithOffer(250);
    tapTag(MenuScene::TAG_COIN_BONUS);
    // Copied before the start, because the menu gives way to the battle and its fields cannot be
    // relied on afterwards.
    _bonustype bought = menu->coinBonus;
    runFor(2.0f);
    tapTag(MenuScene::TAG_SHIP_IMAGE);
    // Runs past the fly-out of 1.1 s; the price is taken when the battle starts.
    runFor(1.2f);
    // At 250 coins the dear drones are out of reach, so the price is 100 and 150 remain.
    EXPECT_EQ(store().getInt(keys::DataCoinCount), 250 - price);
    Player* ship = Player::getInstance();
    ASSERT_NE(ship, nullptr);
    // A bought life adds no companion, while each drone must appear as the ship's buddy.
    if (bought == BONUS_LIFE) {
        EXPECT_EQ(ship->buddy, nullptr);
    } else {
        EXPECT_NE(ship->buddy, nullptr) << "the bought drone flies with the ship";
    }
}

TEST_F(CoinPurchase, RichDronesCountDownInStepsOfTwelve) {
    // With 301 coins a yellow or pink drone can be offered; find a visit that offers one.
    store().setInt(keys::DataCoinCount, 301);
    store().setInt(keys::DataCurrentPlanet, 3);
    ASSERT_TRUE(open());
    toShipPage(2);
    // Going back and choosing the planet again draws a new offer. The cost of 300 identifies the
    // yellow and pink drones.
    for (int i = 0; i < 30 && MenuScene::getBonusCost(menu->offeredCoinBonus) != 300; ++i) {
        tapBack();
        tapTag(MenuScene::TAG_PLANET + 2);
        runFor(0.3f);
    }
    ASSERT_EQ(MenuScene::getBonusCost(menu->offeredCoinBonus), 300);
    host->tap(centreOf(MenuScene::TAG_COIN_BONUS));
    // Frame by frame the label shows 301, then steps of 12 until it lands on 1.
    std::vector<int> shown;
    for (int i = 0; i < 60; ++i) {
        int value = std::stoi(textOf(MenuScene::TAG_COIN_COUNTER));
        // Keeps a value only when it changes, so frames that show the same number do not add
        // entries.
        if (shown.empty() || shown.back() != value) shown.push_back(value);
        host->runFrames(1);
    }
    // Makes the index 1 below valid and shows that the label passed through values in between.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 301);
    // 301 - 12 = 289. The full price of 300 takes 25 such steps, which fits into the 60 frames
    // watched.
    EXPECT_EQ(shown[1], 289);
    EXPECT_EQ(shown.back(), 1);
}

TEST_F(MenuFixture, WatchedVideoGrantsTheOfferedBonus) {
    store().setInt(keys::DataCurrentPlanet, 3);
    // Only this network is ready, so the random choice between the two cannot affect the test.
    bridge->setAdColonyReady(true);
    ASSERT_TRUE(open());
    toShipPage(2);
    ASSERT_NE(menu->offeredVideoBonus, BONUS_NONE);
    tapTag(MenuScene::TAG_VIDEO_BONUS);
    EXPECT_EQ(bridge->count("showAdColonyVideo"), 1);
    EXPECT_EQ(menu->videoBonus, BONUS_NONE) << "nothing is granted before the video is watched";

    // This event is how the menu learns that the video was watched; no real video runs in the
    // test.
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(game_events::kAdWatched);
    EXPECT_EQ(menu->videoBonus, menu->offeredVideoBonus);
    engine::Node* button = menu->getChildByTag(MenuScene::TAG_VIDEO_BONUS);
    ASSERT_NE(button, nullptr);
    // The button is hidden but kept as a child, which lets the next tap aim at its position.
    EXPECT_FALSE(button->isVisible());
    // Taken: another tap shows no second video.
    host->tap(button->getPosition());
    EXPECT_EQ(bridge->count("showAdColonyVideo"), 1);
}

// Goes through the four combinations of ready networks, clearing the recorded calls between them
// so that each count starts at zero.
TEST_F(MenuFixture, VideoNetworkChoice) {
    ASSERT_TRUE(open());
    // Only network A can show one: A plays.
    bridge->setUnityAdReady(true);
    menu->showVideoAd();
    // The first network can be asked through either of two calls; their sum must be one, whichever
    // was used.
    EXPECT_EQ(bridge->count("playUnityAd") + bridge->count("showUnityAd"), 1);
    EXPECT_EQ(bridge->count("showAdColonyVideo"), 0);
    // Only B: B plays. Neither: A is still asked.
    bridge->clear();
    bridge->setUnityAdReady(false);
    bridge->setAdColonyReady(true);
    menu->showVideoAd();
    EXPECT_EQ(bridge->count("showAdColonyVideo"), 1);
    bridge->clear();
    bridge->setAdColonyReady(false);
    menu->showVideoAd();
    EXPECT_EQ(bridge->count("showAdColonyVideo"), 0);
    // With nothing ready the request still goes out once instead of being dropped.
    EXPECT_EQ(bridge->count("playUnityAd") + bridge->count("showUnityAd"), 1);
    // Both: B about 15 % of the time.
    bridge->setUnityAdReady(true);
    bridge->setAdColonyReady(true);
    bridge->clear();
    for (int i = 0; i < 400; ++i) menu->showVideoAd();
    int adColony = bridge->count("showAdColonyVideo");
    // About 60 of 400 are expected, with a spread of roughly 7, so the limits 25 and 100 are near
    // five spreads away and chance failures are very unlikely.
    EXPECT_GT(adColony, 25);
    EXPECT_LT(adColony, 100);
}

TEST_F(MenuFixture, ShipRowsChangeTheShipAndItsCheckBox) {
    store().setInt(keys::DataCurrentPlanet, 3);
    ASSERT_TRUE(open());
    toShipPage(2);
    // The ship chosen before any row is tapped.
    EXPECT_EQ(menu->shipType, SHIP_K123);
    tapTag(MenuScene::TAG_SHIP_ROW + SHIP_ASG);
    EXPECT_EQ(menu->shipType, SHIP_ASG);
    // Frames from the cache are compared by pointer, so a box counts as checked only if it uses
    // this very frame.
    auto* checked = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("item_checked.png");
    for (int i = 0; i < 5; ++i) {
        auto* box = dynamic_cast<engine::Sprite*>(menu->getChildByTag(MenuScene::TAG_SHIP_CHECK + i));
        ASSERT_NE(box, nullptr);
        // Checks all five rows, so the box of the earlier ship must have been cleared as well as
        // the new one set.
        EXPECT_EQ(box->getSpriteFrame() == checked, i == SHIP_ASG) << "row " << i;
    }
    runFor(0.5f);
    // Only the new ship's image answers as tag 11; the old one is on its way out.
    EXPECT_EQ(menu->shipInfoNodes.size(), 2u);
}
