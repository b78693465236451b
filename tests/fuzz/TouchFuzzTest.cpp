// Random touch streams into running battles and into the menu: taps, drags and multi-finger events at
// any place (far off screen too), with frames in between, through whole runs and their end panels.

#include "FuzzBudget.h"

#include "battle/BattleFixture.h"
#include "menu/MenuFixture.h"

#include "engine/core/EventDispatcher.h"

#include <cstdio>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

/// Random touches over a screen of `size`, mostly on it, sometimes well beyond it.
class TouchStream {
  public:
    TouchStream(uint32_t seed, engine::Size size) : random_(seed), size_(size) {}

    Vec2 point() {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        if (random_() % 20 == 0) {
            constexpr float kFar[] = {-1e7f, -5000.0f, -1.0f, 0.0f, 1e7f};
            return {kFar[random_() % 5], kFar[random_() % 5]};
        }
        return {unit(random_) * size_.width * 1.2f - size_.width * 0.1f,
                unit(random_) * size_.height * 1.2f - size_.height * 0.1f};
    }
    /// Sends one random event to `host`.
    void send(engine::HeadlessHost& host) {
        switch (random_() % 6) {
        case 0:
            host.tap(point(), int(random_() % 3));
            break;
        case 1: { // a double tap
            Vec2 at = point();
            host.tap(at);
            host.runFrames(random_() % 12);
            host.tap(at);
            break;
        }
        default: {
            static constexpr int kPhases[] = {
                engine::EventDispatcher::TOUCH_BEGAN, engine::EventDispatcher::TOUCH_MOVED,
                engine::EventDispatcher::TOUCH_MOVED, engine::EventDispatcher::TOUCH_ENDED,
                engine::EventDispatcher::TOUCH_CANCELLED};
            std::vector<std::pair<int, Vec2>> touches;
            for (int n = 1 + int(random_() % 3); n > 0; --n)
                touches.emplace_back(int(random_() % 5), point());
            host.touches(kPhases[random_() % 5], touches);
        }
        }
    }
    /// Frames to run before the next event: mostly a few, sometimes a second or more.
    uint64_t pause() { return random_() % 10 == 0 ? 30 + random_() % 120 : random_() % 4; }
    uint32_t draw() { return static_cast<uint32_t>(random_()); }

  private:
    std::mt19937 random_;
    engine::Size size_;
};

constexpr _planetid kPlanets[] = {PLANET_1,  PLANET_3,  PLANET_8,       PLANET_9,
                                  PLANET_14, PLANET_16, PLANET_INFINITY};

class BattleTouchFuzz : public BattleFixture {};
class MenuTouchFuzz : public MenuFixture {};

} // namespace

TEST_F(BattleTouchFuzz, RandomTouchesThroughRunsAndEndPanels) {
    TouchStream stream(FuzzBudget::seed(), visible());
    const int events = FuzzBudget::iterations(1500);
    int battles = 0;
    for (int i = 0; i < events; ++i) {
        if (!layer || !menuPlanets.empty()) {
            // The run was left (or never began): a fresh battle as the menu would start it.
            menuPlanets.clear();
            layer = nullptr;
            scene = nullptr;
            Player::exit();
            ASSERT_NO_FATAL_FAILURE(startBattle(kPlanets[stream.draw() % std::size(kPlanets)]));
            ++battles;
        }
        SCOPED_TRACE(FuzzBudget::where(i));
        stream.send(*host);
        frames(stream.pause());
        if (Player* ship = Player::getInstance()) {
            ASSERT_GE(ship->lives, 0);
        }
    }
    std::printf("[fuzz] %d touch events over %d battles\n", events, battles);
    EXPECT_GE(battles, 1);
}

TEST_F(MenuTouchFuzz, RandomTouchesOverEveryPageAndIntoBattles) {
    // Coins and unlocked planets, so the random taps can reach every page and start runs.
    store().setInt(keys::DataCoinCount, 2000);
    store().setInt(keys::DataCurrentPlanet, 8);
    store().flush();
    MenuExit::setFactory([](_planetid planet) { return MenuScene::createScene(planet); });
    ASSERT_TRUE(open());
    TouchStream stream(FuzzBudget::seed() + 1, engine::Director::getInstance().getVisibleSize());
    const int events = FuzzBudget::iterations(600);
    std::set<int> pages;
    int battleFrames = 0;
    for (int i = 0; i < events; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        MenuScene* current = nullptr;
        for (size_t k = 0; running != nullptr && k < running->getChildren().size(); ++k)
            if (auto* found = dynamic_cast<MenuScene*>(running->getChildren()[k].get())) current = found;
        if (current != nullptr && !current->getChildren().empty() && stream.draw() % 3 == 0) {
            // A third of the taps land on one of the page's own nodes, so the pages are reached quickly.
            const auto& children = current->getChildren();
            engine::Rect box = children[stream.draw() % children.size()]->getBoundingBox();
            host->tap(engine::Vec2(box.getMidX(), box.getMidY()));
        } else {
            stream.send(*host);
        }
        host->runFrames(stream.pause());
        running = engine::Director::getInstance().getRunningScene();
        if (running == nullptr) continue;
        for (const auto& child : running->getChildren()) {
            if (auto* page = dynamic_cast<MenuScene*>(child.get())) pages.insert(page->menuPage);
            battleFrames += dynamic_cast<GameScene*>(child.get()) != nullptr;
        }
        if (engine::Director::getInstance().isEnding()) break; // a back key is not sent, but stay safe
    }
    std::printf("[fuzz] %d touch events; %zu menu pages seen; %d events landed in a battle\n", events,
                pages.size(), battleFrames);
}
