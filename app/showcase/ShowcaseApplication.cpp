/*
 * Starts the showcase, can drive it with a synthetic finger, and reports what it did. The launch
 * callback configures the Director, puts a ShowcaseLayer into a physics scene without gravity and
 * runs that scene; the autopilot then schedules itself there and feeds touches through the
 * tracker. The summary reads counters the layer keeps in static storage, so no layer pointer is
 * held here.
 */
#include "app/showcase/ShowcaseApplication.h"

#include "app/showcase/ShowcaseLayer.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float DESIGN_WIDTH = 540.0f;
constexpr float DESIGN_HEIGHT = 960.0f;
/// The autopilot's finger: down for a stroke of this many seconds, then up for the same time.
constexpr float STROKE_SECONDS = 0.75f;

// Two items give "a, b" and an empty list gives "none"; the separator is added once the text is
// non-empty.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? "none" : text;
}

} // namespace

bool ShowcaseApplication::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    director.setDisplayStats(false);
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60.0);
    Ptr<Scene> scene = Scene::createWithPhysics();
    scene->getPhysicsWorld()->setGravity({0, 0});
    Ptr<ShowcaseLayer> layer = ShowcaseLayer::create();
    if (!layer) return false;
    scene->addChild(layer);
    director.runWithScene(scene);
    // Must follow runWithScene, because the autopilot schedules itself on the Director's running
    // scene.
    if (autopilot_) startAutopilot();
    return true;
}

void ShowcaseApplication::startAutopilot() {
    Log::print("[showcase] autopilot on: a finger strokes across the screen");
    Scene* scene = Director::getInstance().getRunningScene();
    // Per frame: the finger traces a loop while down, lifts at the end of each stroke.
    scene->schedule(
        [this](float) {
            Director& director = Director::getInstance();
            // Time comes from the frame count, not a clock, so a given frame yields the same
            // phase. A cycle is 1.5 s: frames 0 to 44 are down, frame 45 reaches phase 0.75 and
            // lifts, frame 90 starts the next stroke.
            float t = float(director.getTotalFrames()) / 60.0f;
            Size size = director.getVisibleSize();
            float phase = std::fmod(t, 2.0f * STROKE_SECONDS);
            Vec2 at(size.width * (0.5f + 0.3f * PortableMath::cos(t * 2.0f)),
                    size.height * (0.3f + 0.1f * PortableMath::sin(t * 3.0f)));
            bool down = phase < STROKE_SECONDS;
            // The tracker's own state picks the event: the first down frame begins a touch, later
            // ones move it, and the first up frame ends it once.
            if (down && !finger_.isDown(1))
                finger_.dispatch(EventDispatcher::TOUCH_BEGAN, {{1, at}});
            else if (down)
                finger_.dispatch(EventDispatcher::TOUCH_MOVED, {{1, at}});
            else if (finger_.isDown(1))
                finger_.dispatch(EventDispatcher::TOUCH_ENDED, {{1, at}});
        },
        0.0f, "autopilot");
}

void ShowcaseApplication::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
    Audio::get().pauseMusic();
}

void ShowcaseApplication::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
    Audio::get().resumeMusic();
}

void ShowcaseApplication::printSummary() const {
    const ShowcaseStats& s = ShowcaseLayer::stats();
    Log::print("[showcase] %llu frames; %d physics contacts; %d touches began, %d moves; %d tap sounds",
               (unsigned long long)s.frames, s.contacts, s.touchesBegan, s.touchesMoved, s.effectsPlayed);
    Log::print("[showcase] atlas frames: %s", joined(s.atlasFrames).c_str());
    Log::print("[showcase] fonts: %s", joined(s.fonts).c_str());
}
