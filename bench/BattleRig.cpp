/*
 * Runs a battle on a headless host for benchmarks, with settings, audio, platform bridge and
 * random source swapped for private, silent or seeded ones. The constructor starts the run through
 * startRun(), but may return early and leave layer_ null, in which case running() is false.
 * skipWaves() or startInfinityRound() can then replace the opening wave, and frame() and
 * runSeconds() advance the battle. The swapped parts are process-wide, so the destructor resets
 * them before another rig is made.
 */
#include "BattleRig.h"

#include "battle/MenuExit.h"
#include "battle/StartRun.h"
#include "combat/BulletManager.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "common/ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/Settings.h"
#include "platform/RecordingPlatformBridge.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

std::string makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfire-bench-XXXXXX").string();
    // mkdtemp() fills in the six X characters in place, so it needs a writable buffer. A null
    // result becomes an empty path, which the destructor takes as nothing to delete.
    char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

} // namespace

BattleRig::BattleRig(_planetid planet, uint32_t seed) : dataDir_(makeDataDir()) {
    Log::setQuiet(true);
    Settings::setDefaultPath(dataDir_ + "/settings.db");
    Settings::resetInstance();
    Resources::setWritablePath(dataDir_);
    Entropy::seed(seed);
    Audio::setBackend(std::make_unique<NullAudio>(false));
    PlatformBridge::setInstance(std::make_unique<RecordingPlatformBridge>());
    // An empty scene takes the menu's place, so a battle that ends has somewhere to go and does
    // not close the application.
    MenuExit::setFactory([](_planetid) { return Scene::create(); });
    host_ = std::make_unique<HeadlessHost>(540, 960);
    Director::getInstance().setDesignResolutionSize(1100, 1156);
    Resources::addSearchPath(QF_ASSET_DIR);
    for (const char* atlas : {"atlas_0.plist", "atlas_1.plist", "atlas_2.plist"})
        if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) return;
    Settings::getInstance().setBool(keys::DataAutoFireOn, true);
    Settings::getInstance().setBool(keys::DataScreenShake, true);
    Settings::getInstance().flush();

    scene_ = startRun(planet, SHIP_K123);
    if (!scene_) return;
    layer_ = Ptr<GameScene>(GameScene::of(scene_));
    Director::getInstance().runWithScene(scene_);
}

// Layer and scene are released before the shared state and the host they ran on, and the settings
// instance is dropped before its directory is removed.
BattleRig::~BattleRig() {
    Director::getInstance().setRenderer(nullptr);
    layer_ = nullptr;
    scene_ = nullptr;
    ProcessState::resetAll();
    Director::getInstance().reset();
    host_.reset();
    MenuExit::setFactory({});
    PlatformBridge::setInstance(nullptr);
    Audio::setBackend(std::make_unique<NullAudio>());
    Entropy::useRandomDevice();
    Settings::resetInstance();
    Settings::setDefaultPath("");
    std::error_code ignored;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
}

void BattleRig::dropScheduledSpawns() {
    // Right after the layer starts nothing but the first wave's entries runs on the layer itself.
    layer_->stopAllActions();
}

void BattleRig::skipWaves(int wavesToSkip) {
    if (!layer_) return;
    dropScheduledSpawns();
    StageManager* stage = StageManager::getInstance();
    stage->waveIndex = wavesToSkip;
    stage->beginSpawn(layer_, wavesToSkip);
}

void BattleRig::startInfinityRound(int round) {
    if (!layer_) return;
    dropScheduledSpawns();
    StageManager* stage = StageManager::getInstance();
    // Stored as one less than the round asked for, before the restart: round 5 sets 4.
    stage->infinityRound = round - 1;
    stage->startUnlimitedRandomAgain(layer_);
}

void BattleRig::frame() {
    // Topped up before each frame so that the value does not run out during a long measurement.
    if (Player* ship = Player::getInstance()) ship->godTimeLeft = 1.0f;
    host_->runFrames(1);
}

void BattleRig::runSeconds(double seconds) {
    // Counts 60 frames to the second, rounded to the nearest: 0.51 s is 30.6 frames and gives 31.
    auto count = static_cast<uint64_t>(seconds * 60.0 + 0.5);
    for (uint64_t i = 0; i < count; ++i) frame();
}

bool BattleRig::enableRendering() {
    return host_->enableRendering();
}

void BattleRig::finishDrawing() {
    // Does nothing when the host has no SDL renderer.
    if (auto* renderer = dynamic_cast<SdlRenderer*>(host_->getRenderer())) renderer->finish();
}

bool BattleRig::running() const {
    return layer_ && layer_->state == GAME_STATE_RUNNING;
}

int BattleRig::enemyCount() {
    return static_cast<int>(EnemyField::getInstance().enemies.size());
}

int BattleRig::bulletCount() {
    const BulletManager& bullets = BulletManager::getInstance();
    return static_cast<int>(bullets.getPlayerBullets().size() + bullets.getEnemyBullets().size());
}
