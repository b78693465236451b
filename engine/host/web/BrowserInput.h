#pragma once
// The browser's touch, mouse and visibility events on the game's canvas, queued for the frame loop.

#include "engine/base/Types.h"
#include "engine/core/Event.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace engine {

/// Listens to the page: every finger of a touch event as its own finger (so several can be down),
/// the mouse's left button as one more finger, the page being hidden or shown. Reports are queued
/// by the browser's event handlers and taken by the frame loop at the start of each frame, so the
/// game sees input only between frames.
class BrowserInput {
  public:
    enum class Kind { Finger, Hidden, Shown };
    /// One finger's change (phase is EventDispatcher::TOUCH_*), or a page change.
    struct Report {
        Kind kind = Kind::Finger;
        int phase = 0;
        int finger = 0;
        float x = 0; ///< fraction of the canvas's width, 0 at its left edge
        float y = 0; ///< fraction of the canvas's height, 0 at its top edge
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
    /// The game's key for a browser key (Escape is Back); KeyCode::Unknown for the others.
    static KeyCode keyCodeFor(SDL_Keycode key);

    // The browser's handlers (public for the C callbacks of the event registration).
    void touch(int phase, long identifier, long targetX, long targetY);
    void mouse(int phase, long clientX, long clientY);
    void visibility(bool hidden);

  private:
    void setCallbacks(bool on);
    int fingerFor(long identifier, bool allocate);
    Report located(int phase, int finger, long targetX, long targetY) const;

    std::vector<Report> reports_;
    std::map<long, int> fingers_;
    bool mouseDown_ = false;
    bool listening_ = false;
};

} // namespace engine
