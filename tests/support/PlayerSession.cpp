/*
 * Plays the real game inside the test process. The constructor launches it on a headless host, and
 * each later call advances it through frame(), which polls the online service, if there is one,
 * before running one host frame. Battles go through drive(), where an AutoPlayer feeds touches and
 * ScreenReader tells whether a battle is up and how it ended. Much of the state lies in
 * process-wide singletons, so both construction and destruction reset them, and two sessions must
 * not overlap.
 */
#include "tests/support/PlayerSession.h"

#include "app/autopilot/ScreenReader.h"
#include "battle/MenuExit.h"
#include "combat/Player.h"
#include "common/ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/base/Entropy.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/host/Host.h"
#include "engine/host/headless/HeadlessInput.h"
#include "engine/storage/Settings.h"
#include "platform/PlatformBridge.h"
#include "platform/online/OnlineService.h"

// The data folder and the null audio must be in place before the application launches. The
// recorder's callback captures this and appends to sent_, so the session has to outlive its
// recorder.
PlayerSession::PlayerSession(uint32_t seed, OnlineService* online) : online_(online) {
    ProcessState::resetAll();
    engine::HostOptions options;
    options.headless = true;
    options.dataDir = dir_.path();
    options.defaultAssetsDir = QF_ASSET_DIR;
    options.seed = seed;
    engine::Settings::resetInstance();
    engine::applyCommonOptions(options);
    engine::Settings::resetInstance();
    engine::Audio::setBackend(engine::Audio::createBackend("null"));
    host_ = std::make_unique<engine::HeadlessHost>(540, 960);
    app_ = std::make_unique<GameApplication>();
    app_->initContextAttributes();
    app_->applicationDidFinishLaunching();
    recorder_ =
        std::make_unique<PlayerRunRecorder>([this](std::string replay) { sent_.push_back(replay); }, online);
}

// sent_ is declared after recorder_ and would be destroyed first, so the recorder is dropped
// explicitly while its callback still has a valid target. Pending settings writes finish before
// dir_ goes, as members are destroyed after this body.
PlayerSession::~PlayerSession() {
    recorder_.reset();
    Player::exit();
    engine::Director::getInstance().reset();
    app_.reset();
    host_.reset();
    MenuExit::setFactory({});
    engine::Settings::getInstance().waitForWrites();
    PlatformBridge::setInstance(nullptr);
    engine::Settings::resetInstance();
    engine::Settings::setDefaultPath("");
    ProcessState::resetAll();
    engine::Entropy::useRandomDevice();
}

bool PlayerSession::drive(AutoPlayer& pilot, uint64_t frames, bool menuFirst) {
    engine::HeadlessInput input(*host_, *app_);
    uint64_t battleFrames = 0;
    // Only frames that end with a battle up count towards the limit. The extra 6000 bound the time
    // spent outside one: the default 36000 battle frames allow 42000 host frames in total.
    for (uint64_t i = 0; i < frames + 6000 && battleFrames < frames; ++i) {
        bool inBattle = ScreenReader::battle() != nullptr;
        if (inBattle || menuFirst) pilot.step(host_->getFrameCount(), input);
        frame();
        if (ScreenReader::battle() != nullptr) ++battleFrames;
        if (!ScreenReader::battleOutcome().empty()) return true;
    }
    return false;
}

bool PlayerSession::playBattle(_planetid planet, _playershiptype ship, uint64_t frames) {
    AutoPlayer pilot(planet, ship);
    return drive(pilot, frames, true);
}

bool PlayerSession::playBegunBattle(_playershiptype ship, uint64_t frames) {
    // With menuFirst false the pilot is not stepped until a battle is up, so PLANET_1 picks
    // nothing in the menu.
    AutoPlayer pilot(PLANET_1, ship);
    return drive(pilot, frames, false);
}

void PlayerSession::backToMenu() {
    engine::Director::getInstance().replaceScene(MenuExit::createMenuScene(PLANET_NONE));
    idle(2);
}

void PlayerSession::pauseAndResume(uint64_t frames) {
    host_->touches(engine::EventDispatcher::TOUCH_CANCELLED, {{0, engine::Vec2(550.0f, 300.0f)}});
    app_->applicationDidEnterBackground();
    idle(frames);
    app_->applicationWillEnterForeground();
}

void PlayerSession::idle(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) frame();
}

bool PlayerSession::waitForBattle(uint64_t frames) {
    // A battle already up returns true without running a frame.
    for (uint64_t i = 0; i < frames && ScreenReader::battle() == nullptr; ++i) {
        frame();
        // The service answers off the frame: a little real time lets its reply come in.
        if (online_ && ScreenReader::battle() == nullptr) OnlineService::pause(0.005);
    }
    return ScreenReader::battle() != nullptr;
}

void PlayerSession::frame() {
    if (online_) online_->poll();
    host_->runFrames(1);
}
