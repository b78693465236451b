/*
 * Fits a window's client area, with its borders, into one display's usable area. The display is
 * chosen first, then the size is reduced if needed, and only then the position is worked out,
 * since its limits depend on the final size.
 */
#include "engine/host/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The shared area; displays that merely touch the window at an edge count as 0.
int overlap(const WindowPlacement::Area& a, const WindowPlacement::Area& b) {
    int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

/// The display the window overlaps most; none when it overlaps no display.
const WindowPlacement::Area* mostOverlapped(const std::vector<WindowPlacement::Area>& usable,
                                            const WindowPlacement::Area& window) {
    const WindowPlacement::Area* best = nullptr;
    int bestOverlap = 0;
    for (const WindowPlacement::Area& display : usable) {
        int o = overlap(display, window);
        // Strictly greater, so on a tie the display listed first wins.
        if (o > bestOverlap) best = &display, bestOverlap = o;
    }
    return best;
}

} // namespace

WindowPlacement::Area WindowPlacement::place(const std::vector<Area>& usable, const Borders& borders,
                                             const Area& wanted, bool hasPosition) {
    if (usable.empty()) return wanted;
    const Area* display = hasPosition ? mostOverlapped(usable, wanted) : nullptr;
    bool centre = display == nullptr;
    if (centre) display = &usable.front();
    const int roomW = std::max(1, display->width - borders.left - borders.right);
    const int roomH = std::max(1, display->height - borders.top - borders.bottom);
    Area placed = wanted;
    // One factor for both sides keeps the shape: 1000 by 2000 in a room of 1920 by 1000 gives 0.5,
    // so 500 by 1000. The 1.0 stops a small window from growing.
    float shrink = std::min({1.0f, float(roomW) / float(std::max(1, wanted.width)),
                             float(roomH) / float(std::max(1, wanted.height))});
    if (shrink < 1.0f) {
        placed.width = std::max(1, int(std::floor(float(wanted.width) * shrink)));
        placed.height = std::max(1, int(std::floor(float(wanted.height) * shrink)));
    }
    const int minX = display->x + borders.left,
              maxX = display->x + display->width - borders.right - placed.width;
    const int minY = display->y + borders.top,
              maxY = display->y + display->height - borders.bottom - placed.height;
    if (centre) {
        placed.x = minX + (roomW - placed.width) / 2;
        placed.y = minY + (roomH - placed.height) / 2;
    } else {
        // When the borders leave no room maxX can fall below minX, and std::clamp requires ordered
        // limits; the left and top edges then win.
        placed.x = std::clamp(wanted.x, minX, std::max(minX, maxX));
        placed.y = std::clamp(wanted.y, minY, std::max(minY, maxY));
    }
    return placed;
}

} // namespace engine
