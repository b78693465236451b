// Endurance: a long infinity run and a long loop of menu and battle must hold their memory flat and
// leave nothing behind for the leak checker. The suite runs short versions; `make endurance` runs the
// DISABLED_ long ones (two hours of game time, a hundred runs), with and without the sanitisers.

#include "battle/BattleFixture.h"
#include "combat/EnemyField.h"
#include "common/GameEvents.h"
#include "menu/MenuFixture.h"

#include "combat/Bullet.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <set>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // the sanitiser's allocator hides the heap figures; its leak check stays
#else
constexpr bool kSanitized = false;
#endif

/// Bytes the program holds on the heap now.
size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Nodes in the tree below `node`, itself included.
int countNodes(engine::Node* node) {
    int count = 1;
    for (const auto& child : node->getChildren()) count += countNodes(child);
    return count;
}

/// Children of the battle layer that no list of the game tracks: scenery, HUD, effects and captions,
/// and whatever would be left behind. Enemies below the bottom edge may outlive a wave, so the
/// tracked objects are left out of the count.
int untrackedChildren(engine::Node* layer) {
    std::set<const engine::Node*> tracked;
    for (const auto& enemy : EnemyField::getInstance().enemies) tracked.insert(enemy.get());
    for (const auto& item : StageManager::getInstance()->items) tracked.insert(item.get());
    for (const auto& bullet : BulletManager::getInstance().getPlayerBullets()) tracked.insert(bullet.get());
    for (const auto& bullet : BulletManager::getInstance().getEnemyBullets()) tracked.insert(bullet.get());
    int count = 0;
    for (const auto& child : layer->getChildren()) count += tracked.count(child.get()) == 0;
    return count;
}

int envOr(const char* name, int normal) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : normal;
}

/// Heap and node counts taken when the field is clear (at each wave start), and the check that the later
/// ones stay within the early ones plus a little slack.
struct Samples {
    std::vector<size_t> heap;
    std::vector<int> nodes;

    void add(size_t bytes, int nodeCount) {
        heap.push_back(bytes);
        nodes.push_back(nodeCount);
    }
    /// Every sample from `from` on against the largest before it.
    void expectFlatAfter(size_t from) const {
        ASSERT_GT(from, 0u);
        ASSERT_LT(from, heap.size());
        size_t heapBase = *std::max_element(heap.begin(), heap.begin() + long(from));
        int nodeBase = *std::max_element(nodes.begin(), nodes.begin() + long(from));
        size_t heapPeak = *std::max_element(heap.begin() + long(from), heap.end());
        int nodePeak = *std::max_element(nodes.begin() + long(from), nodes.end());
        std::printf(
            "[endurance] %zu samples; heap %.1f MB early, %.1f MB peak later; nodes %d early, %d later\n",
            heap.size(), double(heapBase) / 1e6, double(heapPeak) / 1e6, nodeBase, nodePeak);
        EXPECT_LE(nodePeak, nodeBase + nodeBase / 4) << "untracked nodes pile up";
        if (!kSanitized) {
            EXPECT_LE(heapPeak, heapBase + heapBase / 10 + (2u << 20)) << "the heap grows";
        }
    }
};

class InfinityEndurance : public BattleFixture {
  protected:
    /// An infinity run of `minutes` of game time, the ship kept alive by its own god time and a finger
    /// sweeping it from side to side so its guns cover the field.
    void run(int minutes) {
        // The game's own silent backend: the fixture's recording one keeps every call.
        engine::Audio::setBackend(std::make_unique<engine::NullAudio>(false));
        setStored(keys::DataAutoFireOn, true);
        startBattle(PLANET_INFINITY);
        waitUntilReady();
        StageManager* stage = StageManager::getInstance();
        Vec2 finger(visible().width * 0.5f, visible().height * 0.3f);
        host->touchBegan(1, finger);
        Samples samples;
        size_t firstOfRoundTwo = 0;
        int lastWave = -1, lastRound = stage->infinityRound;
        const uint64_t total = uint64_t(minutes) * 60 * 60;
        for (uint64_t frame = 0; frame < total; ++frame) {
            Player::getInstance()->godTimeLeft = 1.0f;
            float dx = std::cos(float(frame) * 0.01f) * 6.0f;
            finger.x = std::clamp(finger.x + dx, 10.0f, visible().width - 10.0f);
            host->touchMoved(1, finger);
            host->runFrames(1);
            ASSERT_EQ(layer->state, GAME_STATE_RUNNING) << "the run ended at frame " << frame;
            if (stage->waveIndex != lastWave || stage->infinityRound != lastRound) {
                if (stage->infinityRound == 2 && lastRound == 1) firstOfRoundTwo = samples.heap.size();
                lastWave = stage->waveIndex;
                lastRound = stage->infinityRound;
                samples.add(heapInUse(), untrackedChildren(layer));
            }
        }
        std::printf("[endurance] %d min of infinity: round %d, wave %d, %d kills\n", minutes,
                    stage->infinityRound, stage->waveIndex, stage->killCount);
        // After the first round when the run gets that far, else after its first half.
        samples.expectFlatAfter(firstOfRoundTwo > 0 ? firstOfRoundTwo : samples.heap.size() / 2);
    }
    using Vec2 = engine::Vec2;
};

class MenuBattleEndurance : public MenuFixture {
  protected:
    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    /// The menu layer of the running scene, if it is a menu.
    MenuScene* runningMenu() {
        if (running() == nullptr) return nullptr;
        for (const auto& child : running()->getChildren())
            if (auto* found = dynamic_cast<MenuScene*>(child.get())) return found;
        return nullptr;
    }
    /// From the front page to planet 1's ship page and into its battle.
    GameScene* startPlanetOne() {
        menu = engine::Ptr<MenuScene>(runningMenu());
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        toShipPage(1);
        tapTag(MenuScene::TAG_SHIP_IMAGE);
        runFor(2.0f);
        return GameScene::of(running());
    }
    /// `loops` runs: menu, battle, game over, back to the front page.
    void run(int loops) {
        engine::Audio::setBackend(std::make_unique<engine::NullAudio>(false));
        MenuExit::setFactory([](_planetid planet) { return MenuScene::createScene(planet); });
        ASSERT_TRUE(open());
        Samples samples;
        for (int loop = 0; loop < loops; ++loop) {
            SCOPED_TRACE("run " + std::to_string(loop));
            GameScene* battle = startPlanetOne();
            ASSERT_TRUE(battle) << "the menu did not start the battle";
            runFor(3.0f);
            // The final hit's own route: the game-over event.
            engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(game_events::kGameOver,
                                                                                     0);
            runFor(4.5f);
            ASSERT_EQ(battle->state, GAME_STATE_GAME_OVER);
            engine::Size size = engine::Director::getInstance().getVisibleSize();
            host->tap(engine::Vec2(size.width * 0.25f, size.height * 0.25f));
            runFor(1.5f);
            ASSERT_TRUE(runningMenu()) << "the end panel did not lead back to the menu";
            menu = nullptr;
            scene = nullptr;
            samples.add(heapInUse(), countNodes(running()));
        }
        samples.expectFlatAfter(std::min<size_t>(2, samples.heap.size() - 1));
    }
};

} // namespace

TEST_F(InfinityEndurance, TenMinutesOfInfinityHoldMemoryFlat) {
    run(envOr("QF_ENDURANCE_MINUTES", kSanitized ? 4 : 10));
}

TEST_F(InfinityEndurance, DISABLED_TwoHoursOfInfinityHoldMemoryFlat) {
    run(envOr("QF_ENDURANCE_MINUTES", 120));
}

TEST_F(MenuBattleEndurance, TenRunsFromMenuToBattleAndBackLeakNothing) {
    run(envOr("QF_ENDURANCE_LOOPS", 10));
}

TEST_F(MenuBattleEndurance, DISABLED_AHundredRunsFromMenuToBattleAndBackLeakNothing) {
    run(envOr("QF_ENDURANCE_LOOPS", 100));
}

TEST(NullAudioEndurance, TheGamesSilentBackendKeepsNoCallsWhileATestsOneRecords) {
    std::unique_ptr<engine::AudioBackend> silent = engine::Audio::createBackend("null");
    engine::NullAudio recording;
    for (int i = 0; i < 1000; ++i) {
        silent->playEffect("shot.wav", false, 1.0f, 0.0f, 1.0f);
        recording.playEffect("shot.wav", false, 1.0f, 0.0f, 1.0f);
    }
    auto* null = dynamic_cast<engine::NullAudio*>(silent.get());
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->calls().empty()) << "a long headless run would grow this list without end";
    EXPECT_EQ(recording.count("playEffect", "shot.wav"), 1000u);
}
