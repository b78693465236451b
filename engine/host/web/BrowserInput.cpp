/*
 * Turns the browser's touch, mouse and visibility events into one ordered queue of reports that
 * the frame loop drains. The C callbacks get the object back through their user pointer and pass
 * each event to touch(), mouse() or visibility(). The first two keep track of which fingers are
 * down, drop events that belong to no known press, and queue positions as fractions of the canvas.
 * Nothing arrives until listen() has registered the callbacks.
 */
#include "engine/host/web/BrowserInput.h"

#include "engine/core/EventDispatcher.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr const char* CANVAS = "#canvas";

int phaseOf(int eventType) {
    switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        return EventDispatcher::TOUCH_BEGAN;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        return EventDispatcher::TOUCH_MOVED;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        return EventDispatcher::TOUCH_CANCELLED;
    // Touch end and mouse up, the only other types registered with these handlers, land here.
    default:
        return EventDispatcher::TOUCH_ENDED;
    }
}

EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<BrowserInput*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The list also holds fingers that stayed still, so only the changed ones are passed on.
        if (point.isChanged) input->touch(phaseOf(eventType), point.identifier, point.targetX, point.targetY);
    }
    return EM_TRUE; // no scrolling, zooming or emulated mouse events from the game's touches
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* user) {
    // Move events carry button 0 as well, so they pass this check; mouse() drops those that come
    // without a press.
    if (event->button != 0) return EM_FALSE;
    // The canvas fills the page from its top left corner, so page coordinates are canvas coordinates;
    // moves and the release are followed outside the canvas too.
    static_cast<BrowserInput*>(user)->mouse(phaseOf(eventType), event->clientX, event->clientY);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<BrowserInput*>(user)->visibility(event->hidden);
    return EM_FALSE;
}

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};
constexpr std::array<KeyMapping, 4> KEY_MAP{{
    {SDLK_ESCAPE, KeyCode::Back},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Enter},
    {SDLK_KP_ENTER, KeyCode::Enter},
}};

} // namespace

// Registers this input's callbacks on the canvas and the window, or with `on` false removes them.
void BrowserInput::setCallbacks(bool on) {
    void* user = on ? this : nullptr;
    auto touch = on ? onTouch : nullptr;
    auto mouse = on ? onMouse : nullptr;
    emscripten_set_touchstart_callback(CANVAS, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(CANVAS, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(CANVAS, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(CANVAS, user, EM_TRUE, touch);
    emscripten_set_mousedown_callback(CANVAS, user, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, mouse);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, on ? onVisibility : nullptr);
}

BrowserInput::~BrowserInput() {
    // The registered callbacks hold a pointer to this object, so they must be gone before it is.
    if (listening_) setCallbacks(false);
}

void BrowserInput::listen() {
    setCallbacks(true);
    listening_ = true;
}

std::vector<BrowserInput::Report> BrowserInput::take() {
    std::vector<Report> taken;
    taken.swap(reports_);
    return taken;
}

KeyCode BrowserInput::keyCodeFor(SDL_Keycode key) {
    for (const KeyMapping& mapping : KEY_MAP) {
        if (mapping.sdl == key) return mapping.key;
    }
    return KeyCode::Unknown;
}

// Maps a browser touch identifier to a small finger id, or -1 when it is unknown and `allocate` is
// false. A new touch takes the lowest free id above the mouse's: with 1 and 3 in use it gets 2.
int BrowserInput::fingerFor(long identifier, bool allocate) {
    auto found = fingers_.find(identifier);
    if (found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    int id = MOUSE_FINGER + 1;
    auto taken = [this](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [candidate](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    fingers_[identifier] = id;
    return id;
}

BrowserInput::Report BrowserInput::located(int phase, int finger, long targetX, long targetY) const {
    double width = 0, height = 0;
    // Event coordinates are in CSS pixels, so they are divided by the CSS size, not the device
    // pixel size: x 200 on an 800 wide canvas gives 0.25. An empty canvas gives 0.
    emscripten_get_element_css_size(CANVAS, &width, &height);
    Report report;
    report.phase = phase;
    report.finger = finger;
    report.x = width > 0 ? float(double(targetX) / width) : 0.0f;
    report.y = height > 0 ? float(double(targetY) / height) : 0.0f;
    return report;
}

void BrowserInput::touch(int phase, long identifier, long targetX, long targetY) {
    // Only a press may allocate an id, so a move or end whose press was never seen, or was
    // forgotten by visibility(), is dropped.
    int finger = fingerFor(identifier, phase == EventDispatcher::TOUCH_BEGAN);
    if (finger < 0) return;
    // The id is free for the next touch from here on; this last report still carries it through
    // the local copy.
    if (phase == EventDispatcher::TOUCH_ENDED || phase == EventDispatcher::TOUCH_CANCELLED)
        fingers_.erase(identifier);
    reports_.push_back(located(phase, finger, targetX, targetY));
}

void BrowserInput::mouse(int phase, long clientX, long clientY) {
    if (phase == EventDispatcher::TOUCH_BEGAN) {
        if (mouseDown_) return;
        mouseDown_ = true;
    } else if (!mouseDown_) {
        return;
    } else if (phase == EventDispatcher::TOUCH_ENDED) {
        mouseDown_ = false;
    }
    reports_.push_back(located(phase, MOUSE_FINGER, clientX, clientY));
}

void BrowserInput::visibility(bool hidden) {
    // Held fingers are forgotten without queuing an end for them, so whoever takes the Hidden
    // report has to cancel its own touches.
    fingers_.clear();
    mouseDown_ = false;
    Report report;
    report.kind = hidden ? Kind::Hidden : Kind::Shown;
    reports_.push_back(report);
}

} // namespace engine
