#pragma once
// The browser's touch, mouse, key and visibility events on the game's page, queued for the frame loop.

#include "engine/base/Types.h"
#include "engine/core/Event.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// Listens to the page: every finger of a touch event as its own finger (so several can be down),
/// the mouse's left button as one more finger, the keys, the page being hidden or shown. Reports
/// are queued by the browser's event handlers and taken by the frame loop at the start of each
/// frame, so the game sees input only between frames.
///
/// Keys are named as the desktop names them (HostInput's names: "left", "escape", "p"). The browser
/// keeps what it needs: shortcuts with Ctrl, Alt or Meta (reload, close, history), the function keys
/// but F3 (F5 reloads, F11 is full screen), keys typed into the page's own buttons, and Tab unless
/// the game holds it (its pause screen's focus). Every other key is the game's, so the browser does
/// nothing of its own with it (no scrolling, no button pressed behind the canvas). Repeats are dropped.
class BrowserInput {
  public:
    enum class Kind { Finger, Key, Hidden, Shown };
    /// One finger's change (phase is EventDispatcher::TOUCH_*), a key, or a page change.
    struct Report {
        Kind kind = Kind::Finger;
        int phase = 0;
        int finger = 0;
        float x = 0;        ///< fraction of the canvas's width, 0 at its left edge
        float y = 0;        ///< fraction of the canvas's height, 0 at its top edge
        std::string key;    ///< a key's name, lower case ("return", "a", "left shift")
        bool down = false;  ///< the key was pressed (else released)
        bool shift = false; ///< Shift was held with the key
    };
    /// Finger id of the mouse; touches get 1, 2, … .
    static constexpr int MOUSE_FINGER = 0;

    BrowserInput() = default;
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    /// Starts listening to the canvas and the page.
    void listen();
    /// The reports since the last call, oldest first.
    std::vector<Report> take();
    /// Whether Tab is the game's (true while its pause screen takes it) or moves the browser's focus.
    void setTabForGame(bool game) { tabForGame_ = game; }
    /// The game's key for a key name (Space, Enter); KeyCode::Unknown for the others.
    static KeyCode keyCodeFor(const std::string& name);
    /// The desktop's name of a browser key from its KeyboardEvent `key` and `code`: letters as the
    /// keyboard's layout types them, the rest by place; "" for a key without a name.
    static std::string keyNameFor(const std::string& key, const std::string& code);

    // The browser's handlers (public for the C callbacks of the event registration).
    void touch(int phase, long identifier, long targetX, long targetY);
    void mouse(int phase, long clientX, long clientY);
    /// A named key went down or up; true when the game takes it (the browser does nothing with it).
    bool key(const std::string& name, bool down, bool repeat, bool shift);
    void visibility(bool hidden);

  private:
    void setCallbacks(bool on);
    int fingerFor(long identifier, bool allocate);
    Report located(int phase, int finger, long targetX, long targetY) const;

    std::vector<Report> reports_;
    std::map<long, int> fingers_;
    bool mouseDown_ = false;
    bool tabForGame_ = false;
    bool listening_ = false;
};

} // namespace engine
