// The desktop window host's own loop, as a player meets it: the game runs in fixed 1/60 s frames on
// the game's clock whatever the wall clock does (a stall, a pause), and the keyboard and mouse reach
// the game between frames. SDL's dummy video driver stands in for a display; the keys and mouse come
// in as SDL events, as they do from a real one.

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/host/Application.h"
#include "engine/host/DebugView.h"
#include "engine/host/FixedStep.h"
#include "engine/host/Host.h"
#include "engine/host/HostShell.h"
#include "engine/storage/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Clock;
using engine::FixedStep;

constexpr uint64_t kFrames = 70;
constexpr uint64_t kKeyDownStep = 10, kKeyUpStep = 12;
constexpr uint64_t kMouseDownStep = 20, kMouseMoveStep = 22, kMouseUpStep = 24;
constexpr uint64_t kStallStep = 30;
constexpr uint64_t kPauseStep = 40;
constexpr auto kStall = std::chrono::milliseconds(250);
constexpr float kPauseSeconds = 0.25f;
/// The virtual clock's start (Clock::useVirtual's default).
constexpr uint64_t kClockStart = 1'000'000;

/// What the game saw: per frame its clock, its step and the presents before it; per input event the
/// clock and the frames run when it came.
struct Record {
    struct Step {
        uint64_t clock;
        float dt;
        int presentsBefore;
    };
    struct Input {
        std::string what;
        uint64_t clock;
        size_t framesBefore;
    };
    std::vector<Step> steps;
    std::vector<Input> inputs;
    int presents = 0;
    uint64_t pauseBeganMicros = 0, pauseEndedMicros = 0;

    void input(const std::string& what) { inputs.push_back({what, Clock::nowMicros(), steps.size()}); }
};

void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

/// The game: records every frame, and plays the player's part through SDL's queue on given frames.
class SteppedNode : public engine::Node {
  public:
    explicit SteppedNode(Record& record) : record_(record) {}
    void update(float dt) override {
        record_.steps.push_back({Clock::nowMicros(), dt, record_.presents});
        const uint64_t step = record_.steps.size();
        if (step == kKeyDownStep) push(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
        if (step == kKeyUpStep) push(keyEvent(SDL_KEYUP, SDLK_SPACE));
        if (step == kMouseDownStep) push(mouseEvent(SDL_MOUSEBUTTONDOWN, 135, 240));
        if (step == kMouseMoveStep) push(mouseEvent(SDL_MOUSEMOTION, 150, 250));
        if (step == kMouseUpStep) push(mouseEvent(SDL_MOUSEBUTTONUP, 150, 250));
        if (step == kStallStep) std::this_thread::sleep_for(kStall);
        if (step == kPauseStep) {
            push(keyEvent(SDL_KEYDOWN, SDLK_p));
            push(keyEvent(SDL_KEYUP, SDLK_p));
        }
    }

  private:
    Record& record_;
};

/// A pause screen as the game's shell has one: "p" holds the game, which goes on after a real
/// quarter second.
class PauseShell : public engine::HostShell {
  public:
    explicit PauseShell(Record& record) : record_(record) {}
    bool handleInput(const engine::HostInput& input) override {
        if (input.key != "p") return false;
        if (input.kind == engine::HostInput::Kind::KeyDown && !held_) {
            held_ = true;
            heldSeconds_ = 0.0f;
            record_.pauseBeganMicros = Clock::wallMicros();
            engine::Director::getInstance().stopAnimation();
        }
        return true;
    }
    void onFocusLost() override {}
    void update(float seconds) override {
        if (!held_) return;
        heldSeconds_ += seconds;
        if (heldSeconds_ < kPauseSeconds) return;
        held_ = false;
        record_.pauseEndedMicros = Clock::wallMicros();
        engine::Director::getInstance().startAnimation();
    }
    bool isHoldingGame() const override { return held_; }

  private:
    Record& record_;
    bool held_ = false;
    float heldSeconds_ = 0.0f;
};

class CountingView : public engine::DebugView {
  public:
    explicit CountingView(Record& record) : record_(record) {}
    void cycle() override {}
    void setLevel(Level) override {}
    Level getLevel() const override { return Level::Off; }
    void afterFrame(const engine::FrameTimes&) override { ++record_.presents; }

  private:
    Record& record_;
};

class SteppedApp : public engine::Application {
  public:
    explicit SteppedApp(Record& record) : record_(record) {}
    bool applicationDidFinishLaunching() override {
        engine::Ptr<engine::Scene> scene = engine::Scene::create();
        engine::Ptr<SteppedNode> node(new SteppedNode(record_));
        node->init();
        scene->addChild(node);
        node->scheduleUpdate();
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode) { record_.input("key down"); };
        keys->onKeyReleased = [this](engine::KeyCode) { record_.input("key up"); };
        auto touches = engine::EventListenerTouchAllAtOnce::create();
        touches->onTouchesBegan = [this](const engine::TouchList&) { record_.input("touch began"); };
        touches->onTouchesMoved = [this](const engine::TouchList&) { record_.input("touch moved"); };
        touches->onTouchesEnded = [this](const engine::TouchList&) { record_.input("touch ended"); };
        auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
        dispatcher.addEventListenerWithFixedPriority(keys, 1);
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        engine::Director::getInstance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::unique_ptr<engine::HostShell> createHostShell() override {
        return std::make_unique<PauseShell>(record_);
    }
    std::unique_ptr<engine::DebugView> createDebugView() override {
        return std::make_unique<CountingView>(record_);
    }

  private:
    Record& record_;
};

/// One windowed run, shared by the tests below: 70 frames with the key presses, mouse drag, stall and
/// pause the game's node plays.
struct WindowRun {
    Record record;
    int status = -1;
    uint64_t wallMicros = 0;

    WindowRun() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TempDirectory dir;
        SteppedApp app(record);
        engine::HostOptions options;
        options.audioBackend = "null";
        options.windowWidth = 270;
        options.windowHeight = 480;
        options.windowSizeGiven = true;
        options.dataDir = dir.path();
        options.frames = kFrames;
        uint64_t began = Clock::wallMicros();
        status = engine::runWindowHost(app, options);
        wallMicros = Clock::wallMicros() - began;
        unsetenv("SDL_VIDEODRIVER");
        engine::Director::getInstance().reset();
    }
};

class WindowHostStepTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run = new WindowRun(); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }

    /// The steps run before each present, in order.
    static std::vector<int> stepsPerPresent() {
        std::vector<int> counts;
        int present = -1;
        for (const Record::Step& step : run->record.steps) {
            if (step.presentsBefore != present) counts.push_back(0);
            present = step.presentsBefore;
            ++counts.back();
        }
        return counts;
    }

    static WindowRun* run;
    const Record& record = run->record;
};

WindowRun* WindowHostStepTest::run = nullptr;

TEST_F(WindowHostStepTest, EveryFrameIsOneSixtiethOfASecondOnTheGameClockWhateverTheWallDoes) {
    ASSERT_EQ(run->status, 0);
    ASSERT_EQ(record.steps.size(), kFrames) << "--frames counts the game's frames";
    for (size_t i = 0; i < record.steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.steps[i].dt, FixedStep::FRAME_SECONDS);
        EXPECT_EQ(record.steps[i].clock, kClockStart + (i + 1) * 1'000'000 / 60) << "frame n at n * 1e6 / 60";
    }
    const uint64_t gameMicros = kFrames * 1'000'000 / 60;
    const uint64_t heldMicros = record.pauseEndedMicros - record.pauseBeganMicros;
    EXPECT_GE(heldMicros, 200'000u);
    EXPECT_GT(run->wallMicros, gameMicros + heldMicros + 100'000)
        << "the stall and the pause took real time…";
}

TEST_F(WindowHostStepTest, AStallRunsAFewStepsAndThePauseNone) {
    ASSERT_EQ(run->status, 0);
    std::vector<int> perPresent = stepsPerPresent();
    for (int steps : perPresent) EXPECT_LE(steps, FixedStep::MAX_STEPS_PER_DRAW);
    // The draw after the stalled frame catches up only a few of the fifteen frames the stall took.
    const Record::Step& afterStall = record.steps[kStallStep];
    int afterStallSteps = 0;
    for (const Record::Step& step : record.steps)
        afterStallSteps += step.presentsBefore == afterStall.presentsBefore;
    EXPECT_EQ(afterStallSteps, FixedStep::MAX_STEPS_PER_DRAW);
    // While held the paused scene is drawn and presented, and the game's clock does not move.
    const Record::Step& beforePause = record.steps[kPauseStep - 1];
    const Record::Step& afterPause = record.steps[kPauseStep];
    EXPECT_GE(afterPause.presentsBefore - beforePause.presentsBefore, 5) << "held frames are presented";
    EXPECT_EQ(afterPause.clock - beforePause.clock, FixedStep::frameMicros(kPauseStep));
    int resumedSteps = 0;
    for (const Record::Step& step : record.steps)
        resumedSteps += step.presentsBefore == afterPause.presentsBefore;
    EXPECT_EQ(resumedSteps, 1) << "the held time is not caught up";
}

TEST_F(WindowHostStepTest, TheKeyboardAndTheMouseReachTheGameBetweenFramesInTheOrderPressed) {
    ASSERT_EQ(run->status, 0);
    std::vector<std::string> order;
    for (const Record::Input& input : record.inputs) {
        SCOPED_TRACE(input.what);
        order.push_back(input.what);
        // Between frames: the clock stands at the end of the last frame run.
        EXPECT_EQ(input.clock, kClockStart + input.framesBefore * 1'000'000 / 60);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"key down", "key up", "touch began", "touch moved", "touch ended"}));
    ASSERT_EQ(record.inputs.size(), 5u);
    // Each comes after the frame that pressed it, and before the next frames of its own.
    const std::vector<uint64_t> pressedAt{kKeyDownStep, kKeyUpStep, kMouseDownStep, kMouseMoveStep,
                                          kMouseUpStep};
    for (size_t i = 0; i < pressedAt.size(); ++i) {
        EXPECT_GE(record.inputs[i].framesBefore, pressedAt[i]);
        EXPECT_LE(record.inputs[i].framesBefore, pressedAt[i] + FixedStep::MAX_STEPS_PER_DRAW);
    }
}

} // namespace
