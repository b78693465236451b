// The headless host: its exact frame clock, injected touches and keys, background frames, and
// drawing through the offscreen renderer.

#include "engine/host/headless/HeadlessHost.h"
#include "engine/base/Clock.h"
#include "engine/core/ColorRect.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/PngHeader.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/OffscreenRenderer.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;

namespace {

/// A fresh Director running an empty scene, reset again afterwards.
class HeadlessHostTest : public ::testing::Test {
  protected:
    // The Director is a singleton shared by every test in the process, so it is reset before
    // anything else and then given a design size and an empty scene. Derived fixtures call this
    // before they use `scene`, which is null until then.
    void SetUp() override {
        Director::getInstance().reset();
        Director::getInstance().setDesignResolutionSize(540, 960);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // Undoes a stopAnimation() that a test may have left in force, before the reset clears the
        // rest for the next test.
        Director::getInstance().startAnimation();
        Director::getInstance().reset();
    }
    // Tests schedule callbacks on this scene, add children to it and tie listeners to it.
    Ptr<Scene> scene;
};

// A sixtieth of a second is 16666.67 microseconds, which a whole-number clock cannot hold. The
// steps therefore have to mix 16667 and 16666: 40 of the first and 20 of the second make exactly
// 1,000,000. A constant step of either length would pass the per-frame check but miss the total.
TEST_F(HeadlessHostTest, SixtyFramesAreExactlyOneSecondOfClockTime) {
    HeadlessHost host;
    ASSERT_TRUE(Clock::isVirtual());
    uint64_t start = Clock::nowMicros();
    uint64_t previous = start;
    for (int frame = 1; frame <= 60; ++frame) {
        host.runFrames(1);
        uint64_t step = Clock::nowMicros() - previous;
        EXPECT_TRUE(step == 16666 || step == 16667) << "frame " << frame << " lasted " << step;
        previous = Clock::nowMicros();
    }
    EXPECT_EQ(Clock::nowMicros() - start, 1'000'000u);
    // 60 frames have already run, so 215,940 more bring the total to 216,000, which is one hour at
    // 60 frames per second.
    host.runFrames(60 * 3600 - 60);
    EXPECT_EQ(Clock::nowMicros() - start, 3600'000'000u); // no drift over an hour
    EXPECT_EQ(host.getFrameCount(), 60u * 3600u);
}

TEST_F(HeadlessHostTest, EachFrameRunsTheDirectorWithAFixedStep) {
    HeadlessHost host;
    std::vector<float> steps;
    // An interval of 0 asks for a call on every frame, so the number of recorded steps equals the
    // number of frames the scene was updated.
    scene->schedule([&](float dt) { steps.push_back(dt); }, 0.0f, "steps");
    // The test compares a difference, so it does not depend on the Director's frame total starting
    // at zero.
    uint64_t before = Director::getInstance().getTotalFrames();
    host.runFrames(5);
    EXPECT_EQ(Director::getInstance().getTotalFrames() - before, 5u);
    ASSERT_EQ(steps.size(), 5u);
    for (float dt : steps) EXPECT_FLOAT_EQ(dt, float(HeadlessHost::FRAME_SECONDS));
}

TEST_F(HeadlessHostTest, StoppedDirectorRunsNoFramesButTimeGoesOn) {
    HeadlessHost host;
    int updates = 0;
    scene->schedule([&](float) { ++updates; }, 0.0f, "count");
    uint64_t start = Clock::nowMicros();
    // Stopping the Director must not stop the host's clock: 30 frames of 1/60 s still add 500,000
    // microseconds while the scheduled callback stays silent.
    Director::getInstance().stopAnimation();
    host.runFrames(30);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(Clock::nowMicros() - start, 500'000u);
    Director::getInstance().startAnimation();
    host.runFrames(3);
    // Three updates for three frames show that the 30 frames missed while stopped are not caught
    // up after the restart.
    EXPECT_EQ(updates, 3);
}

TEST_F(HeadlessHostTest, RunUntilStopsWhenThePredicateHolds) {
    HeadlessHost host;
    // The predicate reads the host's own frame count, so stopping at 7 shows that it is checked
    // after each frame and that no extra frame runs once it holds.
    EXPECT_TRUE(host.runUntil([&] { return host.getFrameCount() == 7; }, 100));
    EXPECT_EQ(host.getFrameCount(), 7u);
    // The second argument limits the frames. With a predicate that stays false, three more frames
    // run, taking the count from 7 to 10, and the result is false.
    EXPECT_FALSE(host.runUntil([] { return false; }, 3));
    EXPECT_EQ(host.getFrameCount(), 10u);
}

/// What a touch listener saw: phase, id, location and previous location of each touch.
struct SeenTouch {
    // One of the EventDispatcher::TOUCH_ constants, filled in by the handler that recorded the
    // touch.
    int phase;
    int id;
    Vec2 location;
    Vec2 previous;
};

class TouchInjectionTest : public HeadlessHostTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, because the listener below is attached to the `scene`
        // it creates.
        HeadlessHostTest::SetUp();
        Ptr<EventListenerTouchAllAtOnce> listener = EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase: the outer lambda fixes the phase and the inner one appends
        // an entry for each touch in the event. Id and positions are stored as values during the
        // call, so earlier entries keep what was seen then, even when the same finger moves on.
        auto record = [this](int phase) {
            return [this, phase](const TouchList& touches) {
                for (Touch* t : touches)
                    seen.push_back({phase, t->getId(), t->getLocation(), t->getPreviousLocation()});
            };
        };
        listener->onTouchesBegan = record(EventDispatcher::TOUCH_BEGAN);
        listener->onTouchesMoved = record(EventDispatcher::TOUCH_MOVED);
        listener->onTouchesEnded = record(EventDispatcher::TOUCH_ENDED);
        listener->onTouchesCancelled = record(EventDispatcher::TOUCH_CANCELLED);
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    }
    std::vector<SeenTouch> seen;
};

// Uses EXPECT rather than ASSERT checks, so one wrong field does not hide the others.
void expectTouch(const SeenTouch& got, int phase, int id, Vec2 location, Vec2 previous) {
    EXPECT_EQ(got.phase, phase);
    EXPECT_EQ(got.id, id);
    EXPECT_EQ(got.location, location);
    EXPECT_EQ(got.previous, previous);
}

// Two fingers are interleaved on purpose. Finger 3 moves to (110, 230), then finger 4 moves, then
// finger 3 moves again: its previous location must be its own (110, 230), not finger 4's (15, 25).
// A single shared "last position" would fail here.
TEST_F(TouchInjectionTest, MovesAndEndsCarryThePreviousLocationPerFinger) {
    HeadlessHost host;
    host.touchBegan(3, {100, 200});
    host.touchBegan(4, {10, 20});
    host.touchMoved(3, {110, 230});
    host.touchMoved(4, {15, 25});
    host.touchMoved(3, {120, 260});
    host.touchEnded(3, {125, 270});
    // An ASSERT, because the lines below index into `seen` and must not run on a shorter list.
    ASSERT_EQ(seen.size(), 6u);
    expectTouch(seen[0], EventDispatcher::TOUCH_BEGAN, 3, {100, 200}, {100, 200});
    expectTouch(seen[1], EventDispatcher::TOUCH_BEGAN, 4, {10, 20}, {10, 20});
    expectTouch(seen[2], EventDispatcher::TOUCH_MOVED, 3, {110, 230}, {100, 200});
    expectTouch(seen[3], EventDispatcher::TOUCH_MOVED, 4, {15, 25}, {10, 20});
    expectTouch(seen[4], EventDispatcher::TOUCH_MOVED, 3, {120, 260}, {110, 230});
    expectTouch(seen[5], EventDispatcher::TOUCH_ENDED, 3, {125, 270}, {120, 260});

    // A finger that went up starts afresh when it comes down again.
    host.touchBegan(3, {300, 300});
    expectTouch(seen.back(), EventDispatcher::TOUCH_BEGAN, 3, {300, 300}, {300, 300});
}

// Counts events apart from touches: the extra listener counts calls, while the fixture's listener
// stores one entry per touch. Two events of two touches give one began call and four entries, with
// the moved pair at indices 2 and 3.
TEST_F(TouchInjectionTest, SeveralTouchesGoInOneEvent) {
    HeadlessHost host;
    int events = 0;
    Ptr<EventListenerTouchAllAtOnce> counter = EventListenerTouchAllAtOnce::create();
    counter->onTouchesBegan = [&](const TouchList& touches) {
        ++events;
        EXPECT_EQ(touches.size(), 2u);
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(counter, 1);
    // Each entry is a finger id followed by its location.
    host.touches(EventDispatcher::TOUCH_BEGAN, {{1, {1, 1}}, {2, {2, 2}}});
    EXPECT_EQ(events, 1);
    host.touches(EventDispatcher::TOUCH_MOVED, {{1, {5, 1}}, {2, {2, 9}}});
    ASSERT_EQ(seen.size(), 4u);
    expectTouch(seen[2], EventDispatcher::TOUCH_MOVED, 1, {5, 1}, {1, 1});
    expectTouch(seen[3], EventDispatcher::TOUCH_MOVED, 2, {2, 9}, {2, 2});
}

TEST_F(TouchInjectionTest, TapIsABeganAndAnEndedAtOnePoint) {
    HeadlessHost host;
    // The second argument is the finger id. Both phases have arrived by the time the call returns,
    // with no frame run in between.
    host.tap({50, 60}, 2);
    ASSERT_EQ(seen.size(), 2u);
    expectTouch(seen[0], EventDispatcher::TOUCH_BEGAN, 2, {50, 60}, {50, 60});
    expectTouch(seen[1], EventDispatcher::TOUCH_ENDED, 2, {50, 60}, {50, 60});
}

TEST_F(HeadlessHostTest, KeyReleaseReachesKeyboardListeners) {
    HeadlessHost host;
    std::vector<KeyCode> released;
    Ptr<EventListenerKeyboard> keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode code) { released.push_back(code); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    // The host takes a plain int, as a platform would deliver it, so the enum is cast here and the
    // listener must get the matching KeyCode back. No frame has to run first.
    host.keyReleased(int(KeyCode::Back));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], KeyCode::Back);
}

class HeadlessRenderingTest : public HeadlessHostTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from this function and keeps the test body from running, so `scene`
        // stays null in a skipped test. TearDown still runs, which is harmless because it touches
        // just the Director.
        if (!OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
        HeadlessHostTest::SetUp();
    }
};

TEST_F(HeadlessRenderingTest, DrawnRedRectangleReadsBackRed) {
    HeadlessHost host(100, 80);
    // Matching the design size to the host's 100 x 80 makes one scene unit one pixel, so the 50 x
    // 40 rectangle covers exactly a quarter of the image.
    Director::getInstance().setDesignResolutionSize(100, 80);
    Ptr<ColorRect> rect = ColorRect::create({255, 0, 0, 255}, 50, 40); // bottom-left quarter
    scene->addChild(rect);
    ASSERT_TRUE(host.enableRendering());
    ASSERT_NE(host.getRenderer(), nullptr);
    // Enabling rendering also hands the renderer to the Director, which is what makes the next
    // frame draw into it.
    EXPECT_EQ(Director::getInstance().getRenderer(), host.getRenderer());
    host.runFrames(1);
    std::vector<uint8_t> pixels = host.getRenderer()->readPixels();
    ASSERT_EQ(pixels.size(), size_t(100 * 80 * 4));
    auto pixel = [&](int x, int y) {
        // Rows are stored one after another, 100 pixels wide with 4 bytes each: pixel (10, 70)
        // starts at byte (70 * 100 + 10) * 4 = 28040.
        const uint8_t* p = &pixels[(size_t(y) * 100 + size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Scene y points up, pixel rows go down: the rectangle fills the lower left of the image.
    EXPECT_EQ(pixel(10, 70), (std::array<int, 3>{255, 0, 0}));
    // The rectangle's top right corner pixel: it fills columns 0 to 49 and rows 40 to 79.
    EXPECT_EQ(pixel(49, 40), (std::array<int, 3>{255, 0, 0}));
    // One probe to the right of the rectangle and one above it catch a picture that is mirrored or
    // flipped.
    EXPECT_NE(pixel(60, 70), (std::array<int, 3>{255, 0, 0}));
    EXPECT_NE(pixel(10, 10), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(HeadlessRenderingTest, SaveScreenshotWritesAPngOfTheFrameSize) {
    TempDirectory dir;
    HeadlessHost host(120, 90);
    scene->addChild(ColorRect::create({0, 255, 0, 255}, 60, 60));
    // Neither enableRendering() nor runFrames() was called, so saving a screenshot has to work
    // without them. The expected size is the host's 120 x 90, not the design size or the
    // rectangle's.
    ASSERT_TRUE(host.saveScreenshot(dir.file("shot.png")));
    PngHeader header = PngHeader::read(dir.file("shot.png"));
    EXPECT_EQ(header.width, 120u);
    EXPECT_EQ(header.height, 90u);
}

TEST_F(HeadlessRenderingTest, HostDetachesItsRendererWhenItGoes) {
    {
        // The inner scope destroys the host before the check. If the Director kept the pointer, it
        // would refer to a renderer that no longer exists.
        HeadlessHost host;
        ASSERT_TRUE(host.enableRendering());
    }
    EXPECT_EQ(Director::getInstance().getRenderer(), nullptr);
}

} // namespace
