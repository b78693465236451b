/*
 * Drives the Director frame by frame and checks what scenes, timers, actions, touches and the
 * renderer see of it. ProbeScene writes its lifecycle events into a log owned by the fixture, so
 * that tests can compare the order in which an old and a new scene enter, finish and exit. Other
 * tests read the recorded draws, or the PNG files that a capture leaves in a temporary directory.
 * Most changes are requested first and take effect in a later step, so a test has to run frames
 * between the request and its check.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/base/Resources.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Scene.h"
#include "engine/render/PngHeader.h"
#include "engine/storage/TempDirectory.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A scene that records its lifecycle with the frame it happened in.
class ProbeScene : public Scene {
  public:
    // The log is only borrowed and must not be null, since record() writes through it without a
    // check.
    static Ptr<ProbeScene> make(const std::string& name, std::vector<std::string>* log) {
        Ptr<ProbeScene> scene(new ProbeScene());
        scene->name_ = name;
        scene->log_ = log;
        return scene;
    }
    // Each override calls the base first, so an entry in the log means that the Scene's own work
    // for that step is already done.
    void onEnter() override {
        Scene::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("finish");
        finishedAtFrame = Director::getInstance().getTotalFrames();
    }
    void onExit() override {
        Scene::onExit();
        record("exit");
        exitedAtFrame = Director::getInstance().getTotalFrames();
    }
    // Both stay 0 until the event happens. They are read from the Director's count of total frames
    // while the frame is still running.
    uint64_t finishedAtFrame = 0;
    uint64_t exitedAtFrame = 0;

  private:
    void record(const char* what) { log_->push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class DirectorTest : public EngineTest {
  protected:
    std::vector<std::string> log; ///< outlives the scenes, which log until TearDown resets the Director
};

} // namespace

// The visible height follows from the width alone: design width × frame height / frame width. For
// the first case that is 1100 × 960 / 540 = 1955.56, and for the third 1500 × 1600 / 1200 = 2000.
// The design height of 1156 plays no part in it.
struct GeometryCase {
    Size design;
    Size frame;
    Size visible;
};

TEST_F(DirectorTest, FixedWidthPolicyKeepsTheDesignWidth) {
    const GeometryCase cases[] = {
        {{1100, 1156}, {540, 960}, {1100, 1955.5555f}},
        {{750, 1156}, {1080, 1920}, {750, 1333.3333f}},
        {{1500, 1156}, {1200, 1600}, {1500, 2000}},
    };
    for (const GeometryCase& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(c.design.width, c.design.height);
        Size visible = director().getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.visible.width);
        EXPECT_NEAR(visible.height, c.visible.height, 1e-2f);
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));

        // The frame's top-left pixel is the scene's top-left corner; its bottom-right the scene's origin row.
        Vec2 topLeft = director().convertPixelToScene({0, 0});
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, visible.height, 1e-2f);
        Vec2 bottomRight = director().convertPixelToScene({c.frame.width, c.frame.height});
        EXPECT_NEAR(bottomRight.x, c.design.width, 1e-2f);
        EXPECT_NEAR(bottomRight.y, 0, 1e-2f);
        // Pixel rows count downwards and scene y upwards, so a point a quarter of the way up the
        // scene lies three quarters of the way down the frame.
        Vec2 pixel = director().getSceneToPixelTransform().apply({c.design.width / 2, visible.height / 4});
        EXPECT_NEAR(pixel.x, c.frame.width / 2, 1e-2f);
        EXPECT_NEAR(pixel.y, c.frame.height * 0.75f, 1e-2f);
    }
}

TEST_F(DirectorTest, AViewportPutsTheSceneInsideTheLetterboxedPartOfTheOutput) {
    director().setFrameSize({540, 960});
    director().setDesignResolutionSize(1100, 1156);
    // The 540 × 960 frame scaled to a height of 600 is 337.5 wide, rounded to 338, and (900 − 338)
    // / 2 = 281 is left on either side. The right edge is therefore at 281 + 338 = 619.
    director().setViewport({281, 0, 338, 600}); // a 900x600 window
    Size visible = director().getVisibleSize();
    Vec2 topLeft = director().getSceneToPixelTransform().apply({0, visible.height});
    EXPECT_NEAR(topLeft.x, 281, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f);
    Vec2 bottomRight = director().getSceneToPixelTransform().apply({visible.width, 0});
    EXPECT_NEAR(bottomRight.x, 619, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 600, 1e-3f);
    // The middle of the window is also the middle of the viewport, so it must map to the middle of
    // the scene; this checks the offset in the inverse direction.
    Vec2 centre = director().convertPixelToScene({450, 300});
    EXPECT_NEAR(centre.x, visible.width / 2, 1e-2f);
    EXPECT_NEAR(centre.y, visible.height / 2, 1e-2f);
    // The layout does not follow the window: the visible size is the frame's.
    EXPECT_NEAR(visible.height, 1955.5555f, 1e-2f);
}

TEST_F(DirectorTest, ReplaceSceneWithoutFadeSwitchesAtTheEndOfTheFrame) {
    Ptr<ProbeScene> first = ProbeScene::make("first", &log);
    Ptr<ProbeScene> second = ProbeScene::make("second", &log);
    // The first scene enters and finishes at once, without waiting for a frame.
    director().runWithScene(first);
    EXPECT_EQ(log, (std::vector<std::string>{"first:enter", "first:finish"}));

    int oldTimer = 0;
    first->schedule(
        [&](float) {
            ++oldTimer;
            // The switch is requested from inside a timer of the scene being replaced. It waits
            // for the end of the frame, so the old scene is not torn down while its own callback
            // runs.
            director().replaceScene(second);
            EXPECT_EQ(director().getRunningScene(), first.get()); // not yet
        },
        0, "t");
    log.clear();
    runFrames(1);
    // Without a fade the old scene exits before the new one enters. With a fade the order is
    // reversed, because both are alive while it runs.
    EXPECT_EQ(log, (std::vector<std::string>{"first:exit", "second:enter", "second:finish"}));
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(director().isInTransition());
    EXPECT_FALSE(first->isScheduled("t")); // the old scene was cleaned up
    runFrames(2);
    // Two more frames leave the count at 1, as the timer went away with its scene.
    EXPECT_EQ(oldTimer, 1);
}

TEST_F(DirectorTest, FadeEntersTheNewSceneAtOnceAndFinishesItAfterTheFade) {
    Ptr<ProbeScene> first = ProbeScene::make("first", &log);
    Ptr<ProbeScene> second = ProbeScene::make("second", &log);
    director().runWithScene(first);
    log.clear();

    director().replaceScene(second, 0.4f);
    runFrames(1); // frame 0 starts the fade at its end
    EXPECT_EQ(log, (std::vector<std::string>{"second:enter"}));
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), second.get());
    // The old scene has to keep running, as it is still drawn during the first part of the fade.
    EXPECT_TRUE(first->isRunning());

    // Touches are not delivered while the fade runs.
    int touches = 0;
    auto listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const TouchList&) { ++touches; };
    // A fixed priority ties the listener to no node, so neither scene's state decides whether it
    // gets the touch; only the transition does.
    director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    Ptr<Touch> finger = Touch::create(0, {}, {});
    director().getEventDispatcher().dispatchTouches(EventDispatcher::TOUCH_BEGAN, {finger.get()});
    EXPECT_EQ(touches, 0);

    // Pins the starting point for the frame arithmetic below. The limit of 100 in the loop ends
    // the test if the fade never does.
    ASSERT_TRUE(director().getTotalFrames() == 1);
    while (director().isInTransition() && director().getTotalFrames() < 100) runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second:enter", "first:exit", "second:finish"}));
    // 0.4 s at 60 fps: 24 frames after the one that started it (25 if the float sum falls short).
    uint64_t framesOfFade = second->finishedAtFrame; // counted before the finishing frame's increment
    EXPECT_GE(framesOfFade, 24u);
    EXPECT_LE(framesOfFade, 25u);
    // The old scene's exit and the new scene's finish belong to one step in one frame, with the
    // exit first, as the log above shows.
    EXPECT_EQ(first->exitedAtFrame, second->finishedAtFrame);
    EXPECT_FALSE(first->isRunning());

    // The same listener and finger now get through, which shows that the fade was what held the
    // touch back before.
    director().getEventDispatcher().dispatchTouches(EventDispatcher::TOUCH_BEGAN, {finger.get()});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneThenTheNewUnderAColourCurtain) {
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    Ptr<Scene> first = Scene::create();
    Ptr<Scene> second = Scene::create();
    first->addChild(ColorRect::create({255, 0, 0, 255}, 10, 10));
    second->addChild(ColorRect::create({0, 255, 0, 255}, 10, 10));
    director().runWithScene(first);
    director().replaceScene(second, 0.4f, Color3B{0, 0, 255});
    runFrames(1);

    std::vector<int> curtainAlphas;
    std::vector<uint8_t> sceneGreen;
    // The fade takes 24 frames after the one that starts it, so 23 stay inside it. Each of them
    // draws exactly two things: one scene's rectangle and the curtain.
    for (int i = 0; i < 23; ++i) {
        runFrames(1);
        ASSERT_EQ(renderer.draws.size(), 2u);
        // The green channel alone tells the scenes apart: 0 for the red rectangle of the old one,
        // 255 for the new one.
        sceneGreen.push_back(renderer.draws[0].vertices[0].color.g);
        EXPECT_EQ(renderer.draws[1].vertices[0].color.b, 255); // the curtain, drawn last
        curtainAlphas.push_back(renderer.draws[1].vertices[0].color.a);
    }
    EXPECT_EQ(sceneGreen.front(), 0);  // the red old scene first…
    EXPECT_EQ(sceneGreen.back(), 255); // …the green new one at the end
    // The curtain starts nearly clear, is almost opaque around the middle, where the change of
    // scene is hidden, and clears again. A straight ramp to 255 over 12 frames would begin at
    // about 21, so 40 leaves some room.
    EXPECT_LT(curtainAlphas.front(), 40);
    EXPECT_GT(*std::max_element(curtainAlphas.begin(), curtainAlphas.end()), 230);
    EXPECT_LT(curtainAlphas.back(), 40);

    // The curtain covers the whole frame: its corners land on the frame's corners.
    const std::vector<Vertex>& curtain = renderer.draws[1].vertices;
    // In pixels, y = 960 is the bottom row: vertex 0 is the bottom-left corner and vertex 3 the
    // top-right one. These two opposite corners fix the whole rectangle.
    EXPECT_NEAR(curtain[0].x, 0, 1e-3f);
    EXPECT_NEAR(curtain[0].y, 960, 1e-3f);
    EXPECT_NEAR(curtain[3].x, 540, 1e-3f);
    EXPECT_NEAR(curtain[3].y, 0, 1e-3f);

    runFrames(5);
    EXPECT_FALSE(director().isInTransition());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].vertices[0].color.g, 255);
}

TEST_F(DirectorTest, FrameRunsTimersBeforeActions) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    std::vector<std::string> order;
    scene->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    scene->runAction(CallFunc::create([&] { order.push_back("action"); }));
    runFrames(3);
    auto action = std::find(order.begin(), order.end(), "action");
    ASSERT_NE(action, order.end());
    // The entry before the action is read next, so the action must not be the first one.
    ASSERT_NE(action, order.begin());
    EXPECT_EQ(*(action - 1), "timer");
}

TEST_F(DirectorTest, CaptureWritesAPngAfterTheFrameOrFailsWithoutARenderer) {
    TempDirectory dir;
    Resources::setWritablePath(dir.path());
    director().runWithScene(Scene::create());

    std::vector<std::pair<bool, std::string>> results;
    auto record = [&](bool ok, const std::string& path) { results.emplace_back(ok, path); };
    // With no renderer there is nothing to read back, yet the callback still has to come, with
    // false, so that a caller is not left waiting.
    director().captureScreen(record, "none.png");
    runFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);

    RecordingRenderer renderer(8, 6);
    director().setRenderer(&renderer);
    director().captureScreen(record, "shot.png");
    EXPECT_EQ(results.size(), 1u); // not before the frame is drawn
    runFrames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].first);
    // The callback receives the full path under the writable path, not the bare name that was
    // passed in.
    EXPECT_EQ(results[1].second, dir.file("shot.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("shot.png")));
    Resources::setWritablePath("");
}

TEST_F(DirectorTest, ACaptureHoldsTheFrameWithoutTheBarsAroundIt) {
    TempDirectory dir;
    Resources::setWritablePath(dir.path());
    director().runWithScene(Scene::create());
    RecordingRenderer renderer(90, 60);
    director().setRenderer(&renderer);
    director().setFrameSize({54, 96});
    // A 54 × 96 frame scaled to a height of 60 is 33.75 wide, rounded to 34, which leaves bars of
    // 28 on both sides of the 90 pixel output. The saved image must be 34 × 60, without them.
    director().setViewport({28, 0, 34, 60});
    bool saved = false;
    director().captureScreen([&](bool ok, const std::string&) { saved = ok; }, "framed.png");
    runFrames(1);
    EXPECT_TRUE(saved);
    PngHeader header = PngHeader::read(dir.file("framed.png"));
    EXPECT_EQ(header.width, 34u);
    EXPECT_EQ(header.height, 60u);
    Resources::setWritablePath("");
}

TEST_F(DirectorTest, ResetDropsScenesListenersAndTimers) {
    Ptr<ProbeScene> scene = ProbeScene::make("s", &log);
    director().runWithScene(scene);
    scene->schedule([](float) {}, 0, "t");
    director().getEventDispatcher().addCustomEventListener("e", [](EventCustom&) {});
    // Set away from its default of 1 so that the check after the reset can tell that it was
    // restored.
    director().getScheduler().setTimeScale(3);

    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    // Reset takes the scene through its normal exit. The test's own Ptr keeps the object alive, so
    // it can still be asked about its timer.
    EXPECT_EQ(log.back(), "s:exit");
    EXPECT_FALSE(scene->isScheduled("t"));
    EXPECT_EQ(director().getEventDispatcher().getListenerCount(), 0u);
    EXPECT_FLOAT_EQ(director().getScheduler().getTimeScale(), 1.0f);
}

TEST_F(DirectorTest, StoppedDirectorRunsNoFrames) {
    Ptr<Scene> scene = Scene::create();
    director().runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "t");
    director().stopAnimation();
    runFrames(3);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    runFrames(1);
    // One tick, not four: frames that pass while the Director is stopped are dropped and not made
    // up later.
    EXPECT_EQ(ticks, 1);
}
