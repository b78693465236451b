/*
 * Sets up the ship, stage, bullets and design resolution that a battle relies on, then builds its
 * scene; prepareRun() stops short of the scene.
 */
#include "battle/StartRun.h"

#include "battle/GameScene.h"
#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "engine/core/Director.h"
#include "stage/StageManager.h"

namespace {

constexpr float kBattleDesignWidth = 1100.0f;
constexpr float kBattleDesignHeight = 1156.0f;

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
    // Built last because the HUD reads the ship type, planet and visible size while it is created.
    return GameScene::createScene();
}
