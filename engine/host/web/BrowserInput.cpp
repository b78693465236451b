#include "engine/host/web/BrowserInput.h"

#include "engine/core/EventDispatcher.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>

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

// True while the focus is on one of the page's own controls (a notice's close button, "Play here"):
// the keys are that control's.
// clang-format off
EM_JS(int, qf_page_control_focused, (), {
    const focused = document.activeElement;
    return focused && focused !== document.body && focused !== document.documentElement &&
           focused !== Module.canvas ? 1 : 0;
});
// clang-format on

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* user) {
    if (event->ctrlKey || event->altKey || event->metaKey || qf_page_control_focused()) return EM_FALSE;
    std::string name = BrowserInput::keyNameFor(event->key, event->code);
    bool taken = static_cast<BrowserInput*>(user)->key(name, eventType == EMSCRIPTEN_EVENT_KEYDOWN,
                                                       event->repeat != 0, event->shiftKey != 0);
    return taken ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<BrowserInput*>(user)->visibility(event->hidden);
    return EM_FALSE;
}

struct KeyMapping {
    const char* name;
    KeyCode key;
};
constexpr std::array<KeyMapping, 3> KEY_MAP{{
    {"space", KeyCode::Space},
    {"return", KeyCode::Enter},
    {"keypad enter", KeyCode::Enter},
}};

/// KeyboardEvent codes (the key's place) and the desktop's names for them; letters, digits, the
/// keypad's digits and the function keys are named by rule.
struct CodeName {
    const char* code;
    const char* name;
};
constexpr std::array<CodeName, 33> CODE_NAMES{{
    {"ArrowLeft", "left"},
    {"ArrowRight", "right"},
    {"ArrowUp", "up"},
    {"ArrowDown", "down"},
    {"Space", "space"},
    {"Enter", "return"},
    {"NumpadEnter", "keypad enter"},
    {"Escape", "escape"},
    {"Backspace", "backspace"},
    {"Tab", "tab"},
    {"ShiftLeft", "left shift"},
    {"ShiftRight", "right shift"},
    {"ControlLeft", "left ctrl"},
    {"ControlRight", "right ctrl"},
    {"AltLeft", "left alt"},
    {"AltRight", "right alt"},
    {"Insert", "insert"},
    {"Delete", "delete"},
    {"Home", "home"},
    {"End", "end"},
    {"PageUp", "pageup"},
    {"PageDown", "pagedown"},
    {"Comma", ","},
    {"Period", "."},
    {"Slash", "/"},
    {"Semicolon", ";"},
    {"Quote", "'"},
    {"Backquote", "`"},
    {"Minus", "-"},
    {"Equal", "="},
    {"BracketLeft", "["},
    {"BracketRight", "]"},
    {"Backslash", "\\"},
}};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

/// "f1" … "f12" (and beyond): the browser's own keys but F3.
bool isFunctionKey(const std::string& name) {
    return name.size() >= 2 && name[0] == 'f' && std::all_of(name.begin() + 1, name.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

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
    // The keys are heard on the window, wherever the focus is. SDL's own key handlers there go first
    // (a null callback removes every handler of the event on the target): they would hold every
    // function key, Ctrl shortcut and Tab back from the browser. The frame loop takes keys from here.
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_keypress_callback(window, nullptr, EM_FALSE, nullptr);
    if (!on) return;
    emscripten_set_keydown_callback(window, user, EM_FALSE, onKey);
    emscripten_set_keyup_callback(window, user, EM_FALSE, onKey);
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

KeyCode BrowserInput::keyCodeFor(const std::string& name) {
    for (const KeyMapping& mapping : KEY_MAP) {
        if (name == mapping.name) return mapping.key;
    }
    return KeyCode::Unknown;
}

std::string BrowserInput::keyNameFor(const std::string& key, const std::string& code) {
    // A letter as typed (an AZERTY keyboard's A is "a" where a QWERTY one has Q), as the desktop does.
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return std::string(1, char(std::tolower(static_cast<unsigned char>(key[0]))));
    if (startsWith(code, "Key") && code.size() == 4)
        return std::string(1, char(std::tolower(static_cast<unsigned char>(code[3]))));
    if (startsWith(code, "Digit") && code.size() == 6) return code.substr(5);
    if (startsWith(code, "Numpad") && code.size() == 7 && std::isdigit(static_cast<unsigned char>(code[6])))
        return "keypad " + code.substr(6);
    if (code.size() >= 2 && code[0] == 'F' && isFunctionKey("f" + code.substr(1)))
        return "f" + code.substr(1);
    for (const CodeName& entry : CODE_NAMES) {
        if (code == entry.code) return entry.name;
    }
    return "";
}

bool BrowserInput::key(const std::string& name, bool down, bool repeat, bool shift) {
    if (name.empty() || (name == "tab" && !tabForGame_) || (isFunctionKey(name) && name != "f3"))
        return false;
    if (!repeat) {
        Report report;
        report.kind = Kind::Key;
        report.key = name;
        report.down = down;
        report.shift = shift;
        reports_.push_back(report);
    }
    return true;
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
