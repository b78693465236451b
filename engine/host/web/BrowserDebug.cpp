// The page's debug hooks for tests driving the game in a browser: where a node is on the canvas,
// whether the game runs, and its frames and clock.

#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <emscripten.h>

namespace {

using namespace engine;

/// The first node with `tag` under `node`, depth first; null when none.
Node* findByTag(Node& node, int tag) {
    for (const auto& child : node.getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (Node* found = findByTag(*child, tag)) return found;
    }
    return nullptr;
}

/// The centre of the running scene's first node tagged `tag` as fractions of the canvas (x from
/// the left, y from the top); -1, -1 when there is none.
Vec2 canvasFractionOf(int tag) {
    Director& director = Director::getInstance();
    Scene* scene = director.getRunningScene();
    Node* node = scene ? findByTag(*scene, tag) : nullptr;
    Renderer* renderer = director.getRenderer();
    if (!node || !renderer || renderer->getOutputWidth() <= 0 || renderer->getOutputHeight() <= 0)
        return {-1, -1};
    Rect box = node->getBoundingBox();
    Vec2 centre(box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f);
    if (const Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    Vec2 pixel = director.getSceneToPixelTransform().apply(centre);
    return {pixel.x / float(renderer->getOutputWidth()), pixel.y / float(renderer->getOutputHeight())};
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float quillfire_node_x(int tag) {
    return canvasFractionOf(tag).x;
}

extern "C" EMSCRIPTEN_KEEPALIVE float quillfire_node_y(int tag) {
    return canvasFractionOf(tag).y;
}

/// 1 while the game's frames advance, 0 while it is stopped (paused or in the background).
extern "C" EMSCRIPTEN_KEEPALIVE int quillfire_is_animating() {
    return engine::Director::getInstance().isAnimating() ? 1 : 0;
}

/// 1 while a music track plays (the tracks arrive after the first frame).
extern "C" EMSCRIPTEN_KEEPALIVE int quillfire_music_playing() {
    return engine::Audio::get().isMusicPlaying() ? 1 : 0;
}

/// The game's clock in microseconds: it moves one 1/60 s frame per frame the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE double quillfire_game_clock_micros() {
    return double(engine::Clock::nowMicros());
}

/// The frames the game has run (Director::mainLoop calls), whatever the animation frames were.
extern "C" EMSCRIPTEN_KEEPALIVE double quillfire_game_frames() {
    return double(engine::Director::getInstance().getTotalFrames());
}
