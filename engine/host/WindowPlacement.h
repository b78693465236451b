#pragma once
// Where a window goes so that all of it, its title bar and borders included, is on a display.

#include <optional>
#include <vector>

namespace engine {

/// Placement in whole window coordinates, free of any backend's types, so it is tested with a
/// table of made-up displays. Window positions and sizes are those of its client area, as window
/// systems take them; the decorations the window manager adds around it are counted separately.
class WindowPlacement {
  public:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Area&) const = default;
    };
    /// The window manager's frame around the client area, in window coordinates.
    struct Borders {
        int top = 0, left = 0, bottom = 0, right = 0;
    };

    /// The client area for a window of `wanted` size: at its position when that leaves it (with its
    /// decorations) on the display it overlaps most, moved inside that display's usable area when
    /// part of it hangs out, centred on the first display when there is no position or it overlaps
    /// none. A window too large for the display shrinks, keeping its shape. `usable` lists each
    /// display's usable area (the screen without panels and docks); an empty list changes nothing.
    static Area place(const std::vector<Area>& usable, const Borders& borders, const Area& wanted,
                      bool hasPosition);
};

} // namespace engine
