// The wave schedule and the per-frame sweep, frame by frame in the headless host (1/60 s per frame).

#include "StageFixture.h"

#include "common/GameEvents.h"
#include "engine/core/EventDispatcher.h"

namespace {

using engine::Vec2;

// Runs scripted and real waves and checks in which frame things happen. A test installs a script
// or a planet, starts the schedule on the layer and advances the host, whose frames run both the
// spawn actions and the sweep. A wave's marker sets waitingForWaveEnd, and the sweep lets the next
// wave begin only when no enemy above the bottom edge and no coin is left. After the last wave the
// sweep reports a stage clear, or starts a new round for the infinity list. Most expected values
// are frame numbers, written as the start frame plus seconds times this rate.
constexpr int kFramesPerSecond = 60;

// Adds a spawn recorder, a start with a known frame number and short builders for script entries,
// so that a test can state its schedule in seconds.
class StageScheduleTest : public StageFixture {
  protected:
    /// Host frame numbers after which the number of spawned enemies grew.
    std::vector<uint64_t> spawnFrames(uint64_t frameCount) {
        std::vector<uint64_t> grown;
        // Begins at the present count, so enemies already on the field are not reported as spawns.
        size_t seen = field.enemies.size();
        for (uint64_t i = 0; i < frameCount; ++i) {
            frames(1);
            uint64_t frame = host->getFrameCount();
            // Pushes the frame once for each new enemy, so two spawns in one frame give two equal
            // numbers.
            for (size_t now = field.enemies.size(); seen < now; ++seen) grown.push_back(frame);
            // Follows the count down as well, so that a spawn after a removal is seen. A spawn and
            // a removal in the same frame cancel out, so scripts must keep them apart.
            seen = field.enemies.size();
        }
        return grown;
    }
    /// Starts the schedule from inside a frame, as the battle layer does; returns that frame's number.
    /// An action started in frame N first advances in frame N + 1, so an entry due at t seconds fires in
    /// frame N + 60 t (N + 1 for t = 0).
    uint64_t startInFrame() {
        // With a delay of 0 the callback runs within the next frame, which is the one advanced and
        // reported below.
        layer->scheduleOnce([this](float) { manager->start(layer); }, 0, "start");
        frames(1);
        return host->getFrameCount();
    }
    // An orb entry first spawns at time and repeats every interval for the length of window; a
    // window of -1 makes it endless.
    static ObjectSpawn orbs(_moveid path, float time, float window, float interval) {
        return ObjectSpawn(SPAWN_ENEMY, ENEMY_ORB, POS_TOP_CENTER, path, time, window, interval);
    }
    // Closes a wave. Entries listed after a marker belong to the next wave and count their times
    // from that wave's start.
    static ObjectSpawn marker(float time) { return ObjectSpawn(SPAWN_MANUAL, CALLBACK_WAVE_END, time); }
};

TEST_F(StageScheduleTest, AnEntryAt24WithWindow18AndInterval6SpawnsAt24And30And36) {
    // 18 / 6 gives three spawns, at 24, 30 and 36 s; the end of the window at 42 s adds none. The
    // marker at 100 s keeps the wave open for the whole 50 s observed.
    useScript({orbs(MOVE_NONE, 24, 18, 6), marker(100)});
    uint64_t start = startInFrame();
    std::vector<uint64_t> expected = {24 * kFramesPerSecond, 30 * kFramesPerSecond, 36 * kFramesPerSecond};
    // The list holds offsets from the start until this loop turns them into host frame numbers.
    for (uint64_t& frame : expected) frame += start;
    EXPECT_EQ(spawnFrames(50 * kFramesPerSecond), expected);
}

TEST_F(StageScheduleTest, WindowEqualToIntervalSpawnsOnceAndEntriesOfLaterWavesWait) {
    useScript({orbs(MOVE_NONE, 1, 1, 1), marker(2), orbs(MOVE_NONE, 0, 1, 1), marker(1)});
    uint64_t start = startInFrame();
    std::vector<uint64_t> expected = {start + 1 * kFramesPerSecond};
    EXPECT_EQ(spawnFrames(10 * kFramesPerSecond), expected) << "the orb stays above the bottom: wave 2 waits";
    EXPECT_TRUE(manager->waitingForWaveEnd);
    // The marker has already advanced waveIndex although the second wave is still held back, so
    // the index counts markers reached, not waves under way.
    EXPECT_EQ(manager->waveIndex, 1);
}

TEST_F(StageScheduleTest, EndlessEntriesStopWhenTheNextWaveStarts) {
    // Orbs on 2 s paths clear the field by themselves; the marker at 12 ends the wave once they are gone.
    useScript({orbs(MOVE_DOWN_2S, 0, -1, 5), marker(12), marker(20)});
    uint64_t start = startInFrame();
    // Endless entries run as an action with its own tag, which lets the next wave stop them
    // without touching the rest.
    EXPECT_NE(layer->getActionByTag(ACTION_TAG_ENDLESS_SPAWN), nullptr);
    // 40 s covers both waves: the first ends at about 12 s and the second about 20 s later.
    std::vector<uint64_t> spawned = spawnFrames(40 * kFramesPerSecond);
    // The entry due at 0 s fires one frame after the start. The spawn due at 15 s is missing
    // because the wave ended at about 12 s.
    std::vector<uint64_t> expected = {start + 1, start + 5 * kFramesPerSecond, start + 10 * kFramesPerSecond};
    EXPECT_EQ(spawned, expected);
    EXPECT_EQ(layer->getActionByTag(ACTION_TAG_ENDLESS_SPAWN), nullptr);
    EXPECT_EQ(manager->waveIndex, 2);
}

TEST_F(StageScheduleTest, AWaveWaitsForEnemiesAboveTheBottomAndForCoins) {
    // The orb has no path and never leaves by itself, so the test decides when it stops holding
    // the wave. The marker at 50 s keeps the second wave open, so waveIndex stays at 1.
    useScript({orbs(MOVE_NONE, 0, 1, 1), marker(1), marker(50)});
    manager->start(layer);
    frames(2 * kFramesPerSecond);
    ASSERT_EQ(field.enemies.size(), 1u);
    Enemy* orb = field.enemies.front();
    EXPECT_TRUE(manager->waitingForWaveEnd);
    orb->setPosition(width() / 2, 0.5f);
    frames(1);
    EXPECT_TRUE(manager->waitingForWaveEnd) << "y 0.5 is still above the bottom edge";

    // The coin is added before the orb is released, so that there is no frame in which nothing
    // holds the wave.
    manager->spawnCoin(Vec2(width() / 2, height() / 2), 0);
    ASSERT_EQ(manager->items.size(), 1u);
    // At y = 0 exactly the orb no longer counts as above the bottom, which leaves the coin as the
    // only thing holding the wave.
    orb->setPosition(width() / 2, 0.0f);
    frames(1);
    EXPECT_TRUE(manager->waitingForWaveEnd) << "a coin on the field holds the wave";
    frames(10 * kFramesPerSecond);
    EXPECT_TRUE(manager->items.empty()) << "the coin fell off the bottom";
    EXPECT_FALSE(manager->waitingForWaveEnd);
    EXPECT_EQ(manager->waveIndex, 1);
}

TEST_F(StageScheduleTest, AWeaponItemDoesNotHoldTheWave) {
    useScript(
        {ObjectSpawn(SPAWN_ITEM, ITEMGROUP_RED, POS_TOP_CENTER, MOVE_NONE, 0, 1, 1), marker(1), marker(50)});
    manager->start(layer);
    frames(2 * kFramesPerSecond);
    // The item is still on the field, so the wave moved on in spite of it and not because it had
    // gone.
    EXPECT_EQ(manager->items.size(), 1u);
    EXPECT_FALSE(manager->waitingForWaveEnd);
    EXPECT_EQ(manager->waveIndex, 1);
}

TEST_F(StageScheduleTest, TheLastWaveClearsTheStageOnce) {
    int clears = 0;
    engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
        game_events::kStageClear, [&clears](engine::EventCustom&) { ++clears; });
    // The last marker comes at 1 s but its orb flies for 2 s, so the clear has to wait for it. The
    // rest of the 10 s would reveal a second event.
    useScript({marker(1), orbs(MOVE_DOWN_2S, 0, 1, 1), marker(1)});
    manager->start(layer);
    frames(10 * kFramesPerSecond);
    EXPECT_EQ(clears, 1);
    EXPECT_FALSE(manager->waitingForWaveEnd);
}

TEST_F(StageScheduleTest, PlanetEightWaitsForItsSecondBossEvenWhenTheFirstFallsEarly) {
    int clears = 0;
    engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
        game_events::kStageClear, [&clears](engine::EventCustom&) { ++clears; });
    startStage(PLANET_8);
    auto bosses = [this] {
        return std::count_if(field.enemies.begin(), field.enemies.end(),
                             [](const engine::Ptr<Enemy>& e) { return e->enemyId == ENEMY_BOSS1; });
    };
    auto destroyField = [this] {
        // Setting hp to 0 is all that a kill needs here; removal and coins are the sweep's work in
        // the next frame.
        for (const engine::Ptr<Enemy>& enemy : field.enemies) enemy->hp = 0;
        frames(1); // the sweep collects them and drops their coins
        // Iterates over a copy, because deleteObjectCallback removes entries from manager->items
        // and would invalidate the loop's iterators.
        std::vector<engine::Ptr<Item>> coins = manager->items;
        for (const engine::Ptr<Item>& coin : coins)
            if (coin->itemType == ITEM_COIN) manager->deleteObjectCallback(coin);
    };
    uint64_t start = startInFrame();
    frames(4 * kFramesPerSecond);
    ASSERT_EQ(bosses(), 1);
    destroyField();
    while (host->getFrameCount() < start + 10 * kFramesPerSecond + 2) frames(1);
    // The loop above stops two frames after the 10 s mark, just late enough for the marker and the
    // second boss to have arrived.
    EXPECT_EQ(clears, 0) << "the marker at 10 s comes with the second boss";
    EXPECT_EQ(bosses(), 1);
    EXPECT_TRUE(manager->waitingForWaveEnd);
    destroyField();
    // destroyField deletes the coins after its own frame has run, so one more sweep is needed to
    // find the field empty.
    frames(1);
    EXPECT_EQ(clears, 1);
}

TEST_F(StageScheduleTest, TheLastWaveOfTheInfinityListStartsTheNextRoundInsteadOfAClear) {
    int clears = 0;
    engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
        game_events::kStageClear, [&clears](engine::EventCustom&) { ++clears; });
    startStage(PLANET_INFINITY);
    manager->coinCount = 12;
    // Puts the manager in the state that follows the last marker. No enemy or coin is on the
    // field, so the very next sweep has to decide what comes after the list.
    manager->waveIndex = manager->waveCount;
    manager->waitingForWaveEnd = true;
    frames(1);
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(manager->infinityRound, 2);
    EXPECT_EQ(manager->waveIndex, 0);
    EXPECT_FALSE(manager->waitingForWaveEnd);
    EXPECT_EQ(manager->coinCount, 12);
    EXPECT_NE(layer->getNumberOfRunningActions(), 0u) << "round 2 is scheduled";
}

TEST_F(StageScheduleTest, DeadEnemiesAreCountedAndDeletedAndDeletingTwiceIsHarmless) {
    Enemy* hover = placeEnemy(ENEMY_HOVER, Vec2(width() / 2, height() / 2));
    hover->hp = 0;
    // Keeps the enemy alive after the sweep drops it, so the parent check and the second deletion
    // work on a valid object.
    engine::Ptr<Enemy> keep(hover);
    frames(1);
    EXPECT_EQ(manager->killCount, 1);
    EXPECT_TRUE(field.enemies.empty());
    EXPECT_EQ(hover->getParent(), nullptr);
    manager->deleteObjectCallback(hover);
    manager->deleteObjectCallback(nullptr);
    // The layer is neither an enemy nor an item. Like the enemy already deleted and the null
    // pointer, it must leave killCount alone.
    manager->deleteObjectCallback(layer);
    EXPECT_EQ(manager->killCount, 1);
}

TEST_F(StageScheduleTest, CoinsDriftTowardTheShipWithin300AndArePickedUp) {
    Player* ship = Player::getInstance();
    ship->setPosition(width() / 2, 200);
    manager->spawnCoin(Vec2(width() / 2 + 300, 200), 0);
    manager->spawnCoin(Vec2(width() / 2 + 250, 200), 0);
    ASSERT_EQ(manager->items.size(), 2u);
    Item* far = manager->items[0];
    Item* near = manager->items[1];
    // With the sweep off, this frame starts the coins' paths without any pull, so that the single
    // update(0) below is the only magnet step measured.
    layer->sweeping = false;
    frames(1); // the coins' paths start
    layer->sweeping = true;
    float farX = far->getPositionX();
    float nearX = near->getPositionX();
    manager->update(0);
    EXPECT_FLOAT_EQ(far->getPositionX(), farX) << "300 away: no pull";
    // One step leaves 82 % of the horizontal gap, so a coin about 250 away ends up about 205 away.
    // The coin at 300 shows that the limit itself is outside the range.
    EXPECT_NEAR(near->getPositionX() - width() / 2, 0.82f * (nearX - width() / 2), 0.01f);
    frames(3 * kFramesPerSecond);
    EXPECT_GE(manager->coinCount, 1);
}

TEST_F(StageScheduleTest, TheMagnetStepIsWorkedOutInDoublePrecision) {
    // 186.121f - 1.1f rounds in float; taking that float difference would give 152.81723f.
    Player::getInstance()->setPosition(1.1f, 3.3f);
    engine::Ptr<Item> coin = Item::create(ITEM_COIN);
    coin->setPosition(186.121f, 150.0f);
    layer->addChild(coin);
    manager->items.emplace_back(coin);
    // Called directly instead of through a frame, so no path or physics moves the coin and the
    // result is exactly one step: 1.1 + 0.82 * 185.021 for x.
    manager->update(0);
    ASSERT_EQ(manager->items.size(), 1u);
    // Compared with EXPECT_EQ on purpose: EXPECT_FLOAT_EQ accepts neighbouring floats and would
    // let the single-precision result pass as well.
    EXPECT_EQ(coin->getPositionX(), 152.81721f);
    EXPECT_EQ(coin->getPositionY(), 123.594f);
}

TEST_F(StageScheduleTest, ACoinPastTheSideIsRemovedButAWeaponItemIsNot) {
    manager->spawnCoin(Vec2(width() + 200, height() / 2), 0);
    engine::Ptr<Item> item = Item::create(ITEM_BLUE);
    item->setPosition(width() + 200, height() / 2);
    layer->addChild(item);
    manager->items.emplace_back(item);
    frames(1);
    ASSERT_EQ(manager->items.size(), 1u);
    EXPECT_EQ(manager->items.front()->itemType, ITEM_BLUE);
    // A coin lost past the side is removed without being credited to the player.
    EXPECT_EQ(manager->coinCount, 0);
}

TEST_F(StageScheduleTest, InfinityRestartKeepsCoinsAndKillsAndSpeedsUp) {
    startStage(PLANET_INFINITY);
    manager->coinCount = 7;
    manager->killCount = 3;
    manager->waveIndex = 4;
    manager->startUnlimitedRandomAgain(layer);
    EXPECT_EQ(manager->infinityRound, 2);
    EXPECT_EQ(manager->coinCount, 7);
    EXPECT_EQ(manager->killCount, 3);
    EXPECT_EQ(manager->waveIndex, 0);
    int markers = 0;
    for (const ObjectSpawn& entry : manager->spawnLists[PLANET_INFINITY]) markers += entry.isWaveMarker();
    // waveCount has to match the markers of the rebuilt list, because the end of the round is
    // recognised by waveIndex reaching it.
    EXPECT_EQ(manager->waveCount, markers);
    EXPECT_GE(markers, 37) << "at least the markers of planets 2 and 5-16";
}

} // namespace
