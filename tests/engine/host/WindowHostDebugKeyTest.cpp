// The desktop window host and its debug view: F3 pressed on the keyboard cycles it once per press
// (held-key repeats and releases do not), --debug opens it, and every frame hands it its times.
// SDL's dummy video driver stands in for a display.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/Application.h"
#include "engine/host/DebugView.h"
#include "engine/host/Host.h"
#include "engine/storage/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::DebugView;

/// What the host did to its debug view.
struct ViewRecord {
    // Kept outside the view because the host receives the view as a unique_ptr and owns it. The
    // record belongs to the test, so it can still be read once the run is over, and it must
    // outlive both the app and the view that refer to it.
    int cycles = 0;
    std::vector<DebugView::Level> levelsSet;
    std::vector<engine::FrameTimes> frames;
};

class RecordingView : public DebugView {
  public:
    explicit RecordingView(ViewRecord& record) : record_(record) {}
    void cycle() override { ++record_.cycles; }
    void setLevel(Level level) override { record_.levelsSet.push_back(level); }
    // Stays Off whatever setLevel was given, so the tests read the levels from the record instead.
    Level getLevel() const override { return Level::Off; }
    void afterFrame(const engine::FrameTimes& times) override { record_.frames.push_back(times); }

  private:
    ViewRecord& record_;
};

class EmptyApp : public engine::Application {
  public:
    explicit EmptyApp(ViewRecord& record) : record_(record) {}
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::unique_ptr<DebugView> createDebugView() override { return std::make_unique<RecordingView>(record_); }

  private:
    ViewRecord& record_;
};

// Queues an F3 event as the keyboard would send it, with both the key symbol and the scancode
// filled in. A held key arrives as SDL_KEYDOWN with repeat set to 1, so that flag alone tells it
// from a new press. SDL copies the event into its queue, so the local variable may go out of
// scope.
void pushF3(Uint32 type, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = SDLK_F3;
    event.key.keysym.scancode = SDL_SCANCODE_F3;
    SDL_PushEvent(&event);
}

class WindowHostDebugKeyTest : public ::testing::Test {
  protected:
    // SDL reads this variable when its video starts, so it has to be set before the host runs.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        // The Director is a singleton and would otherwise carry the scene of this run into the
        // next test.
        engine::Director::getInstance().reset();
    }

    /// A 20-frame driven run in which the keyboard sends F3 down, up, a held repeat, then down again.
    int run(ViewRecord& record, bool debugOption) {
        EmptyApp app(record);
        engine::HostOptions options;
        options.audioBackend = "null";
        options.windowWidth = 270;
        options.windowHeight = 480;
        options.windowSizeGiven = true;
        // The fixture is built anew for each test, so each run starts with its own temporary data
        // folder.
        options.dataDir = dir.path();
        options.debugView = debugOption;
        // Receives the number of frames run so far and returns whether to go on; at 20 it returns
        // false and the run ends. The presses at 4 and 10 are the two that should cycle the view,
        // while the release at 6 and the repeat at 8 should not.
        options.frameInput = [](uint64_t framesRun) {
            if (framesRun == 4) pushF3(SDL_KEYDOWN, false);
            if (framesRun == 6) pushF3(SDL_KEYUP, false);
            if (framesRun == 8) pushF3(SDL_KEYDOWN, true);
            if (framesRun == 10) pushF3(SDL_KEYDOWN, false);
            return framesRun < kFrames;
        };
        return engine::runWindowHost(app, options);
    }

    // Must stay above 10, the count at which the last press is queued, so that frames remain in
    // which the host can handle it.
    static constexpr uint64_t kFrames = 20;
    TempDirectory dir;
};

TEST_F(WindowHostDebugKeyTest, EachF3PressCyclesTheViewOnceAndEveryFrameReportsItsTimes) {
    ViewRecord record;
    ASSERT_EQ(run(record, false), 0);
    EXPECT_EQ(record.cycles, 2) << "two presses; the release and the held repeat do nothing";
    EXPECT_TRUE(record.levelsSet.empty()) << "without --debug the view starts off";
    // An assertion, because with no frames recorded the loop below would pass without checking
    // anything.
    ASSERT_EQ(record.frames.size(), kFrames);
    for (const engine::FrameTimes& t : record.frames) {
        EXPECT_GE(t.simulationMs, 0.0);
        EXPECT_GE(t.drawMs, 0.0);
        EXPECT_GE(t.presentMs, 0.0);
        // A loose limit of ten seconds in milliseconds, which rejects absurd figures without
        // failing on a slow machine.
        EXPECT_LT(t.simulationMs + t.drawMs + t.presentMs, 10'000.0);
    }
}

TEST_F(WindowHostDebugKeyTest, TheDebugOptionOpensTheViewWithItsFigures) {
    ViewRecord record;
    ASSERT_EQ(run(record, true), 0);
    // Comparing the whole vector also proves that the level was set exactly once.
    EXPECT_EQ(record.levelsSet, std::vector<DebugView::Level>{DebugView::Level::Figures});
    // The keyboard works the same with the option on: the two presses still cycle the view twice.
    EXPECT_EQ(record.cycles, 2);
}

} // namespace
