#pragma once
// What every headless test of a real screen needs: the game's atlases and pictures, a fresh
// settings store in a temporary directory, null audio, a recording platform bridge, seeded
// randomness and a headless host; torn down so the next test starts from a new process's state.

#include "battle/MenuExit.h"
#include "common/ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "menu/MenuScene.h"
#include "platform/RecordingPlatformBridge.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

class GameWorldFixture : public ::testing::Test {
  protected:
    /// Sets up the world with this seed and a device frame of width × height pixels.
    void startWorld(uint32_t seed, int width = 540, int height = 960) {
        ProcessState::resetAll();
        engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr);
        engine::Settings::setDefaultPath(dir.file("settings.db"));
        engine::Settings::resetInstance();
        engine::Resources::setWritablePath(dir.path());
        engine::Entropy::seed(seed);
        auto backend = std::make_unique<engine::NullAudio>();
        audio = backend.get();
        engine::Audio::setBackend(std::move(backend));
        auto recording = std::make_unique<RecordingPlatformBridge>();
        bridge = recording.get();
        PlatformBridge::setInstance(std::move(recording));
        makeHost(width, height);
        engine::Resources::addSearchPath(QF_ASSET_DIR);
        for (const char* atlas : {"atlas_0.plist", "atlas_1.plist", "atlas_2.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas));
    }

    /// Resets the process-wide game state, drops every scene and the host, restores the engine defaults.
    void stopWorld() {
        ProcessState::resetAll();
        engine::Director::getInstance().reset();
        host.reset();
        MenuExit::setFactory({});
        PlatformBridge::setInstance(nullptr);
        engine::Audio::setBackend(std::make_unique<engine::NullAudio>());
        engine::Entropy::useRandomDevice();
        engine::Settings::resetInstance();
        engine::Settings::setDefaultPath("");
    }

    /// A headless host with a device frame of this many pixels.
    void makeHost(int width, int height) {
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(width, height);
    }

    TempDirectory dir;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::NullAudio* audio = nullptr;
    RecordingPlatformBridge* bridge = nullptr;
};
