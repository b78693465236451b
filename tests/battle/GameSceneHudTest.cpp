// The HUD: lives and the damage flash, the special countdown and readiness, the infinity labels,
// the weapon slots and their fades.

#include "BattleFixture.h"

#include "combat/Item.h"
#include "common/ActionsManager.h"
#include "common/GameEvents.h"

using namespace engine;

namespace {

// Reads the battle's HUD nodes by tag after putting the game into a known state. Most tests change
// the state first, through a dispatched event, a call on the layer or a direct write to the ship,
// the stage or a layer field, then run frames and read opacity, scale, text or position. The main
// fixture waits until the ship has flown in, so its tests start from a settled HUD, while the
// infinity one starts without that wait.
class HudTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        startBattle(PLANET_2);
        waitUntilReady();
    }
    // Walks consecutive tags from TAG_LIFE_ICON, so the five icons must keep adjacent tags and
    // must all exist, because each lookup is used without a null check.
    std::vector<int> lifeOpacities() {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(layer->getChildByTag(GameScene::TAG_LIFE_ICON + i)->getOpacity());
        return out;
    }
    Node* flash() { return layer->getChildByTag(GameScene::TAG_DAMAGE_FLASH); }
    Label* countdown() { return dynamic_cast<Label*>(layer->getChildByTag(GameScene::TAG_SP_COUNTDOWN)); }
};

} // namespace

TEST_F(HudTest, LifeIconsShowUpToFiveAndOnlyALossFlashes) {
    dispatch(game_events::kLifeChange, 3);
    EXPECT_EQ(lifeOpacities(), (std::vector<int>{255, 255, 255, 0, 0}));
    // The battle may start with more than three lives, so the first change can itself be a loss
    // that flashes. Ten frames outlast a flash, which is over after five further down.
    frames(10);
    EXPECT_EQ(flash()->getNumberOfRunningActions(), 0u);

    // Seven lives light the same five icons as five would, and a gain must not start the flash.
    dispatch(game_events::kLifeChange, 7);
    EXPECT_EQ(lifeOpacities(), (std::vector<int>{255, 255, 255, 255, 255}));
    EXPECT_EQ(flash()->getNumberOfRunningActions(), 0u);

    dispatch(game_events::kLifeChange, 2);
    EXPECT_EQ(lifeOpacities(), (std::vector<int>{255, 255, 0, 0, 0}));
    EXPECT_EQ(flash()->getNumberOfRunningActions(), 1u);
    // Samples the flash twice: still visible after two frames, fully faded with its action
    // finished after five.
    frames(2);
    EXPECT_GT(flash()->getOpacity(), 0);
    frames(3);
    EXPECT_EQ(flash()->getOpacity(), 0);
    EXPECT_EQ(flash()->getNumberOfRunningActions(), 0u);
}

TEST_F(HudTest, FourthAndFifthLifeIconsAreRed) {
    // The cast must succeed for each icon, so a life icon has to stay a Sprite that takes its
    // frame from the sprite frame cache.
    auto frameOf = [&](int i) {
        return dynamic_cast<Sprite*>(layer->getChildByTag(GameScene::TAG_LIFE_ICON + i))->getSpriteFrame();
    };
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frameOf(i), cache.getSpriteFrameByName("hud_life_blue.png"));
    for (int i = 3; i < 5; ++i) EXPECT_EQ(frameOf(i), cache.getSpriteFrameByName("hud_life_red.png"));
}

TEST_F(HudTest, CountdownShowsFiveToOneThenBlinksReadyOnce) {
    Player* ship = Player::getInstance();
    // Writing the cooldown directly gives exactly five seconds without firing the special.
    ship->specialCooldownLeft = 5.0f;
    std::vector<std::string> shown;
    audio->clear();
    // Six seconds of frames at 60 per second: five for the countdown and one more for the
    // readiness blink to finish.
    for (int i = 0; i < 6 * 60; ++i) {
        frames(1);
        // Each number stays up for many frames, so a text is recorded when it differs from the
        // last one recorded. Requiring full opacity leaves out a label that is hidden or fading.
        if (countdown()->getOpacity() == 255 && (shown.empty() || shown.back() != countdown()->getString()))
            shown.push_back(countdown()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(countdown()->getOpacity(), 0);
    EXPECT_EQ(audio->count("playEffect", "sp_ready.wav"), 1u);
    EXPECT_EQ(layer->shownSpecialCountdown, 0);
    Node* icon = layer->getChildByTag(GameScene::TAG_SP_ICON);
    // The blink has to leave the icon as it found it: opaque, at normal scale and visible.
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
    EXPECT_TRUE(icon->isVisible());
}

TEST_F(HudTest, NoReadinessSignalWithoutPassingThroughOne) {
    audio->clear();
    // The special is ready from the start and no cooldown runs, so a sound within these two
    // seconds would mean that being ready is enough to trigger the signal.
    frames(120);
    EXPECT_EQ(audio->count("playEffect", "sp_ready.wav"), 0u);
}

TEST_F(HudTest, PressingTheReadySpecialSpinsTheRingAndFadesTheIcon) {
    Node* ring = layer->getChildByTag(GameScene::TAG_SP_CIRCLE);
    Node* icon = layer->getChildByTag(GameScene::TAG_SP_ICON);
    layer->onSPButtonPress();
    // Taken right after the press, this is the full cooldown, the reference for the second press
    // below.
    float cooldown = Player::getInstance()->specialCooldownLeft;
    ASSERT_GT(cooldown, 0.0f);
    runFor(1.0f);
    EXPECT_EQ(icon->getOpacity(), 0);
    EXPECT_NE(ring->getRotation(), 0.0f);
    // A press during the cooldown fires nothing.
    layer->onSPButtonPress();
    // A second shot would put the cooldown back to its full value; a smaller one shows that it
    // just kept counting down.
    EXPECT_LT(Player::getInstance()->specialCooldownLeft, cooldown);
}

TEST_F(HudTest, WithoutAutoFireTheSpecialNeverFiresByItself) {
    // Ten seconds of frames with the special ready and nobody pressing it.
    frames(600);
    EXPECT_LE(Player::getInstance()->specialCooldownLeft, 0.0f);
    EXPECT_FLOAT_EQ(layer->autoSpecialTimer, 0.0f);
}

TEST_F(HudTest, WeaponHudBrightensWhileAFingerIsDownAndDimsAfter) {
    Node* bar = layer->getChildByTag(GameScene::TAG_ITEM_TIMER_BAR);
    EXPECT_EQ(bar->getOpacity(), 20);
    host->touchBegan(1, Vec2(500, 500));
    runFor(0.2f);
    // After 0.2 s the fade is under way but not finished, which tells a gradual change from a
    // jump. It is complete by 0.4 s.
    EXPECT_GT(bar->getOpacity(), 20);
    EXPECT_LT(bar->getOpacity(), 255);
    runFor(0.2f);
    EXPECT_EQ(bar->getOpacity(), 255);
    host->touchEnded(1, Vec2(500, 500));
    // Dimming is quicker than brightening: 0.12 s is enough to get back to 20.
    runFor(0.12f);
    EXPECT_EQ(bar->getOpacity(), 20);
}

TEST_F(HudTest, PickedItemFliesIntoItsSlotAndAFifthPushesTheOldestOut) {
    Vec2 from(550, 500);
    // The last argument counts slots from 1 while the tags count from 0, so item n gets the tag
    // TAG_ITEM_SLOT + n - 1 and flies to getHudItemPosition(n).
    for (int n = 1; n <= 4; ++n) layer->fireItemPicked(from, ITEM_GREEN, n);
    runFor(1.0f);
    for (int i = 0; i < 4; ++i) {
        Node* icon = layer->getChildByTag(GameScene::TAG_ITEM_SLOT + i);
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_EQ(icon->getPosition(), layer->getHudItemPosition(i + 1)) << i;
    }
    // These references keep both icons alive, so the oldest can still be examined after the layer
    // has dropped it.
    Ptr<Node> oldest(layer->getChildByTag(GameScene::TAG_ITEM_SLOT));
    Ptr<Node> second(layer->getChildByTag(GameScene::TAG_ITEM_SLOT + 1));
    layer->fireItemPicked(from, ITEM_RED, 4);
    // Tags move down at once, before any animation runs. The pushed-out icon takes the tag below
    // the first slot, so a lookup of slot one already finds its successor.
    EXPECT_EQ(second->getTag(), GameScene::TAG_ITEM_SLOT);
    EXPECT_EQ(oldest->getTag(), GameScene::TAG_ITEM_SLOT - 1);
    runFor(1.0f);
    EXPECT_EQ(oldest->getParent(), nullptr);
    EXPECT_EQ(second->getPosition(), layer->getHudItemPosition(1));
    for (int i = 0; i < 4; ++i) EXPECT_NE(layer->getChildByTag(GameScene::TAG_ITEM_SLOT + i), nullptr) << i;
}

TEST_F(HudTest, ExpiredItemShiftsTheOthersDown) {
    Vec2 from(550, 500);
    layer->fireItemPicked(from, ITEM_GREEN, 1);
    layer->fireItemPicked(from, ITEM_BLUE, 2);
    runFor(1.0f);
    // Fetched before the expiry, because afterwards the same icon is found under the first slot's
    // tag.
    Node* blue = layer->getChildByTag(GameScene::TAG_ITEM_SLOT + 1);
    layer->fireItemExpired();
    runFor(0.3f);
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_ITEM_SLOT), blue);
    EXPECT_EQ(blue->getPosition(), layer->getHudItemPosition(1));
    EXPECT_EQ(layer->getChildByTag(GameScene::TAG_ITEM_SLOT + 1), nullptr);
}

TEST_F(HudTest, TimerBarFollowsTheItemTime) {
    Node* bar = layer->getChildByTag(GameScene::TAG_ITEM_TIMER_BAR);
    frames(1);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0.0f);
    Player::getInstance()->normalFireItemPicked(FIRE_GREEN);
    frames(1);
    // The ratio is read after the frame, so bar and expectation refer to the same remaining time.
    EXPECT_NEAR(bar->getScaleX(), layer->timerBarScale * Player::getInstance()->getHudItemTimeRatio(1),
                1e-5f);
    EXPECT_GT(bar->getScaleX(), 0.0f);
    // At full length the bar spans the four slots.
    float slotWidth = layer->getChildByTag(GameScene::TAG_ITEM_SLOT_BG)->getBoundingBox().size.width;
    // Content width ignores the node's current scale, so multiplying it by timerBarScale gives the
    // length at a ratio of 1.
    EXPECT_NEAR(bar->getContentSize().width * layer->timerBarScale, 4 * slotWidth, 1e-3f);
}

TEST_F(HudTest, TopBarSpansTheScreenAndTheHudSitsUnderIt) {
    Node* bar = layer->getChildByTag(GameScene::TAG_TOP_BAR);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().size.width, visible().width);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().getMaxY(), visible().height);
    Vec2 ring = layer->getChildByTag(GameScene::TAG_SP_CIRCLE)->getPosition();
    EXPECT_FLOAT_EQ(ring.x, 105.0f);
    // The ring's centre lies 105 below the lower edge of the top bar and 105 from the left side.
    EXPECT_FLOAT_EQ(ring.y, visible().height - layer->getTopBgHeight() - 105.0f);
    EXPECT_FLOAT_EQ(layer->getSpecialButtonYPosition(), ring.y);
    EXPECT_FALSE(layer->getChildByTag(GameScene::TAG_ENDLESS_TIME)->isVisible());
    EXPECT_FALSE(layer->getChildByTag(GameScene::TAG_ENDLESS_SCORE)->isVisible());
}

namespace {

class InfinityHudTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        startBattle(PLANET_INFINITY);
    }
    Label* label(int tag) { return dynamic_cast<Label*>(layer->getChildByTag(tag)); }
};

} // namespace

TEST_F(InfinityHudTest, ClockReadsTheElapsedRunningTime) {
    EXPECT_TRUE(label(GameScene::TAG_ENDLESS_TIME)->isVisible());
    // The coming frame adds 1/60 s, so the label is built from about 59.9 s. It must cut the
    // fraction off, as rounding would show 1:00.
    layer->elapsedTime = 59.9f - 1.0f / 60.0f;
    frames(1);
    EXPECT_EQ(label(GameScene::TAG_ENDLESS_TIME)->getString(), "0:59");
    // The extra 1e-4 keeps the sum above 60 despite float rounding.
    layer->elapsedTime = 60.0f - 1.0f / 60.0f + 1e-4f;
    frames(1);
    EXPECT_EQ(label(GameScene::TAG_ENDLESS_TIME)->getString(), "1:00");
}

TEST_F(InfinityHudTest, ScoreLabelGrowsAndRecoloursOnlyWhenTheScoreGrows) {
    StageManager* stage = StageManager::getInstance();
    Label* score = label(GameScene::TAG_ENDLESS_SCORE);
    const Color3B cyan{0, 255, 255};
    stage->coinCount = 12;
    stage->killCount = 30;
    frames(1);
    // A coin counts five and a kill one: 12 * 5 + 30 = 90. Later steps give 60 * 5 + 30 = 330 and
    // 60 * 5 + 1000 = 1300.
    EXPECT_EQ(score->getString(), "90");
    EXPECT_TRUE(score->getColor() == cyan);
    EXPECT_GT(score->getNumberOfRunningActions(), 0u);
    stage->coinCount = 60;
    frames(1);
    EXPECT_EQ(score->getString(), "330");
    EXPECT_TRUE(score->getColor() == Color3B::GREEN);
    // The score label keeps its text and colour while the score does not grow.
    score->setColor(cyan);
    // At 330 an update would paint the label green again, so the cyan set by hand survives just
    // when the frame leaves the label alone.
    frames(1);
    EXPECT_TRUE(score->getColor() == cyan);
    stage->killCount = 1000;
    frames(1);
    EXPECT_EQ(score->getString(), "1300");
    EXPECT_TRUE(score->getColor() == Color3B::ORANGE);
}
