#include "app/GameApplication.h"

#include "app/debug/DebugOverlay.h"

#include "app/desktop/DesktopShell.h"
#include "battle/BattleText.h"
#include "common/GameEvents.h"
#include "common/LogColor.h"
#include "common/ResourceInventory.h"
#include "common/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/render/GlyphWarmup.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Settings.h"
#include "menu/MenuScene.h"
#include "platform/DesktopOverlays.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/HostHooks.h"
#include "platform/PlatformBridge.h"
#include "platform/RecoveryNotice.h"
#include "platform/SavedNotice.h"
#include "progress/BadgeManager.h"
#include "progress/StoredKeys.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* kPumpKey = "platformMessages";
/// Wall time a frame may spend rasterising glyphs ahead of the labels that will draw them.
constexpr double kGlyphWarmupMs = 0.5;

} // namespace

GameApplication::~GameApplication() {
    if (pump) Director::getInstance().getScheduler().unscheduleAllForTarget(pump);
    // The bridge outlives the application; its daily entry must not reach the recorder that goes now.
    if (recorder) {
        if (auto* desktop = dynamic_cast<DesktopPlatformBridge*>(&PlatformBridge::getInstance()))
            desktop->setDailyStarter(nullptr);
    }
}

ContextAttributes GameApplication::initContextAttributes() {
    ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool GameApplication::applicationDidFinishLaunching() {
    // The host has already opened the view (window or offscreen surface); it is used as it is.
    Director& director = Director::getInstance();
    SoundManager::getInstance().preloadSounds();
    for (const char* atlas : resources::kAtlasPlists)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    director.setDisplayStats(false);
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60.0);
    setUpDesktopBridge();
    applyLanguage();
    BattleText::prepareGlyphs();
    director.runWithScene(MenuScene::createScene(PLANET_NONE));
    installMessagePump();
    BadgeManager::getInstance().checkAllBadges();
    BadgeManager::getInstance().addRunCount();
    return true;
}

// On the desktop the host's screens are overlays over the running scene; tests install their own bridge.
void GameApplication::setUpDesktopBridge() {
    auto* desktop = dynamic_cast<DesktopPlatformBridge*>(&PlatformBridge::getInstance());
    if (!desktop) return;
    desktop->setVideoAvailable(videoAvailable);
    if (online) {
        desktop->setOnline(std::move(online));
        recorder = PlayerRunRecorder::forService(*desktop->online());
        // The overlay's "daily challenge" entry starts the day's battle through the recorder.
        PlayerRunRecorder* runs = recorder.get();
        desktop->setDailyStarter([runs](const DailyChallenge& challenge) { runs->startDaily(challenge); });
    }
    DesktopOverlays::attach(*desktop);
    HostHooks::attach(*desktop);
}

// The first start takes the device's language, so the device reports the chosen one as well.
void GameApplication::applyLanguage() {
    if (!language) return;
    Director::getInstance().setDeviceLanguage(*language == LANG_KOREAN ? LanguageType::Korean
                                                                       : LanguageType::English);
    Settings& settings = Settings::getInstance();
    settings.setInt(keys::DataLanguage, *language);
    settings.flush();
}

void GameApplication::installMessagePump() {
    if (!pump) pump = Node::create();
    Director::getInstance().getScheduler().schedule(
        [this](float) {
            PlatformBridge::drainMainThreadMessages([](const std::string& name) {
                Director::getInstance().getEventDispatcher().dispatchCustomEvent(name);
            });
            if (auto* desktop = dynamic_cast<DesktopPlatformBridge*>(&PlatformBridge::getInstance()))
                desktop->pollOnline();
            watchStorage();
            if (GlyphWarmup::waiting() > 0) GlyphWarmup::rasteriseFor(kGlyphWarmupMs);
        },
        pump, 0.0f, Node::REPEAT_FOREVER, 0.0f, kPumpKey);
}

void GameApplication::watchStorage() {
    // A store restored from its copy (or found past saving) is told first, once.
    if (RecoveryNotice::showWaiting()) return;
    if (toldStorageProblem) return;
    std::string problem = Settings::getInstance().problem();
    if (problem.empty()) return;
    LogColor::red("[ERROR] progress will not be kept: %s", problem.c_str());
    SavedNotice::showNotKept(problem);
    toldStorageProblem = true;
}

std::unique_ptr<HostShell> GameApplication::createHostShell() {
    KeyBindings keys = KeyBindings::loadOrCreate(Resources::getWritablePath() + KeyBindings::FILE_NAME);
    return std::make_unique<DesktopShell>(*this, std::move(keys));
}

std::unique_ptr<DebugView> GameApplication::createDebugView() {
    return std::make_unique<DebugOverlay>();
}

void GameApplication::applicationDidEnterBackground() {
    PlayerRunRecorder::lifecycle(true);
    Director& director = Director::getInstance();
    director.stopAnimation();
    director.getEventDispatcher().dispatchCustomEvent(game_events::kEnterBackground);
    Audio::get().pauseMusic();
    // The system may end a program in the background without warning: what was saved reaches the disk.
    Settings& settings = Settings::getInstance();
    settings.flush();
    settings.waitForWrites();
}

void GameApplication::applicationWillEnterForeground() {
    PlayerRunRecorder::lifecycle(false);
    Director::getInstance().startAnimation();
    Audio::get().resumeMusic();
}
