/*
 * Takes a run from the caller's choice of planet, ship and bonuses to a battle scene on screen.
 * beginRunNextTick defers to beginRun, which tells the observer, pays, and gets its scene from
 * startRun; that in turn relies on prepareRun to make the ship and reset the shared managers
 * before the scene is built. The observer is kept in one function-local static, created on first
 * use.
 */
#include "battle/StartRun.h"

#include "battle/GameScene.h"
#include "combat/Buddy.h"
#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "common/LogColor.h"
#include "common/SoundManager.h"
#include "engine/core/Director.h"
#include "progress/BadgeManager.h"
#include "stage/StageManager.h"

namespace {

constexpr float kBattleDesignWidth = 1100.0f;
constexpr float kBattleDesignHeight = 1156.0f;
/// The extra life's price in coins.
constexpr int kLifeBonusCost = 100;

std::function<void(const RunStart&)>& runStartObserver() {
    static std::function<void(const RunStart&)> observer;
    return observer;
}

} // namespace

void prepareRun(_planetid planet, _playershiptype ship, RunBonuses bonuses) {
    Player::createPlayer(ship, bonuses.coin, bonuses.video);
    StageManager* stage = StageManager::getInstance();
    stage->currentPlanet = planet;
    stage->reset();
    BulletManager::getInstance().reset();
    engine::Director::getInstance().setDesignResolutionSize(kBattleDesignWidth, kBattleDesignHeight);
}

engine::Ptr<engine::Scene> startRun(_planetid planet, _playershiptype ship, RunBonuses bonuses) {
    prepareRun(planet, ship, bonuses);
    return GameScene::createScene();
}

// Relies on the buddy bonuses being contiguous from red to pink. Any other id costs 100,
// BONUS_NONE included, so beginRun checks for that before it charges.
int runBonusCost(_bonustype bonus) {
    if (bonus >= BONUS_BUDDY_RED && bonus <= BONUS_BUDDY_PINK) return Buddy::getCost(bonus);
    return kLifeBonusCost;
}

void setRunStartObserver(std::function<void(const RunStart&)> observer) {
    runStartObserver() = std::move(observer);
}

bool beginRun(const RunStart& start) {
    if (const auto& observer = runStartObserver()) observer(start);
    SoundManager::getInstance().stopCurrentMusic();
    if (start.bonuses.coin != BONUS_NONE)
        BadgeManager::getInstance().useCoin(runBonusCost(start.bonuses.coin));
    engine::Director& director = engine::Director::getInstance();
    // Must precede startRun, or listeners registered while the battle is built would be dropped
    // too.
    director.getEventDispatcher().removeAllEventListeners();
    engine::Ptr<engine::Scene> battle = startRun(start.planet, start.ship, start.bonuses);
    if (!battle) {
        LogColor::red("[ERROR] the battle scene could not be created");
        return false;
    }
    director.replaceScene(battle, kBattleFadeSeconds);
    return true;
}

void beginRunNextTick(const RunStart& start, std::function<void()> before) {
    engine::Director& director = engine::Director::getInstance();
    // Holds its own copies of the start and the callback, because it may run after the caller has
    // returned.
    auto begin = [start, before = std::move(before)](float) {
        if (before) before();
        beginRun(start);
    };
    engine::Scene* scene = director.getRunningScene();
    if (!scene) {
        begin(0.0f);
        return;
    }
    director.getScheduler().schedule(begin, scene, 0.0f, 0, 0.0f, "beginRun");
}
