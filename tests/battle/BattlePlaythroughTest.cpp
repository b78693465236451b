// Whole runs, headless: a planet played to its clear with auto-fire, and a run flown into the enemy
// until game over; each ends on its panel and a tap leaves. Screenshots of the battle and both panels
// go to $QF_BATTLE_SHOTS (or the test's temp directory) when rendering is available.

#include "BattleFixture.h"

#include "combat/Enemy.h"
#include "combat/EnemyField.h"
#include "engine/core/Director.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

class PlaythroughTest : public BattleFixture {
  protected:
    std::string shotPath(const std::string& name) {
        const char* wanted = std::getenv("QF_BATTLE_SHOTS");
        return (wanted != nullptr ? std::string(wanted) : dir.path()) + "/" + name;
    }
    /// Draws the current frame into a picture, then stops drawing (software rendering is slow).
    void screenshot(const std::string& name) {
        if (!host->enableRendering()) return;
        EXPECT_TRUE(host->saveScreenshot(shotPath(name))) << name;
        Director::getInstance().setRenderer(nullptr);
    }
    bool ended() const { return layer->state != GAME_STATE_RUNNING; }
    /// Drags the ship a step toward the lowest enemy on the field.
    void chaseLowestEnemy(int finger) {
        Enemy* target = nullptr;
        for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies) {
            if (enemy->getParent() == nullptr || enemy->getPositionY() > visible().height) continue;
            if (target == nullptr || enemy->getPositionY() < target->getPositionY()) target = enemy;
        }
        if (target == nullptr) return;
        Vec2 step = (target->getPosition() - Player::getInstance()->getPosition()) * 0.3f;
        host->touchMoved(finger, fingerAt + step / 1.1f);
        fingerAt = fingerAt + step / 1.1f;
    }
    int enemiesOnScreen() {
        int count = 0;
        for (const Ptr<Enemy>& enemy : EnemyField::getInstance().enemies)
            count += enemy->getParent() != nullptr && enemy->getPositionY() < visible().height;
        return count;
    }
    Vec2 fingerAt{550, 300};
};

} // namespace

TEST_F(PlaythroughTest, TutorialPlanetClearsWithAutoFireAndLeavesForTheMenu) {
    setStored(keys::DataAutoFireOn, true);
    setStored(keys::DataScreenShake, true);
    startBattle(PLANET_1);
    // Shots and kills are real; only the ship is kept out of harm so the script can run out.
    auto invulnerable = [] {
        if (Player* ship = Player::getInstance()) ship->godTimeLeft = 1.0f;
    };
    bool battleShot = false;
    ASSERT_TRUE(host->runUntil(
        [&] {
            invulnerable();
            if (!battleShot && enemiesOnScreen() >= 5) {
                screenshot("battle.png");
                battleShot = true;
            }
            return ended();
        },
        60 * 60 * 10))
        << "no end after ten minutes";
    EXPECT_EQ(layer->state, GAME_STATE_STAGE_CLEARING);
    int kills = StageManager::getInstance()->killCount;
    EXPECT_GT(kills, 0);
    EXPECT_EQ(storedInt(keys::DataKillCount), kills);
    EXPECT_EQ(storedInt(keys::DataCurrentPlanet), 1);
    runFor(4.5f);
    ASSERT_EQ(layer->state, GAME_STATE_STAGE_CLEAR);
    screenshot("stage_clear.png");
    host->tap(Vec2(visible().width * 0.25f, visible().height * 0.25f));
    EXPECT_EQ(menuPlanets, (std::vector<_planetid>{PLANET_NONE}));
    frames(2);
    EXPECT_NE(Director::getInstance().getRunningScene(), scene.get());
}

TEST_F(PlaythroughTest, FlyingIntoTheEnemyCostsEveryLifeAndEndsTheRun) {
    startBattle(PLANET_3);
    waitUntilReady();
    host->touchBegan(1, fingerAt);
    int lives = Player::getInstance()->lives;
    int flashes = 0;
    int shown = layer->shownLifeCount;
    bool done = host->runUntil(
        [&] {
            if (layer->shownLifeCount < shown) ++flashes;
            shown = layer->shownLifeCount;
            if (ended()) return true;
            chaseLowestEnemy(1);
            return false;
        },
        60 * 60 * 10);
    ASSERT_TRUE(done) << "the ship never died";
    EXPECT_EQ(layer->state, GAME_STATE_GAME_OVERING);
    // Every hit reached the HUD through the life-change event.
    EXPECT_EQ(flashes, lives);
    EXPECT_EQ(layer->shownLifeCount, 0);
    EXPECT_EQ(storedInt(keys::DataDeathCount), 1);
    runFor(4.5f);
    ASSERT_EQ(layer->state, GAME_STATE_GAME_OVER);
    screenshot("game_over.png");
    host->tap(Vec2(visible().width * 0.75f, visible().height * 0.25f));
    EXPECT_EQ(menuPlanets, (std::vector<_planetid>{PLANET_3}));
}
