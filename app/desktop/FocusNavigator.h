#pragma once
// Where an arrow key or the stick takes the focus among a page's controls.

#include "engine/base/Types.h"

#include <optional>
#include <vector>

/// Moves focus between boxes by direction, as a player reads the screen: to the nearest box whose
/// centre lies that way (no more than twice as far sideways as straight on), counting a step
/// sideways twice as far as a step straight on, so a row's neighbour wins over a closer box in the
/// next row and the end of a row stays put rather than jumping to a far corner.
class FocusNavigator {
  public:
    /// The index of the box `direction` (a unit vector, y up) leads to from box `from`; nullopt when
    /// no box lies that way.
    static std::optional<size_t> next(const std::vector<engine::Rect>& boxes, size_t from,
                                      const engine::Vec2& direction);
};
