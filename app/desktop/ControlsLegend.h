#pragma once
// The desktop controls in a few words: what the bars and the first-battle card teach.

#include "app/desktop/KeyBindings.h"

#include <string>
#include <vector>

/// The five things a player does (steer, fire, warp, special, pause) with the keys bound to them or
/// the pad's controls, in the stored language. The README's Controls table stays the reference.
class ControlsLegend {
  public:
    struct Row {
        std::string control; ///< "Arrows", "Space", "Shift + arrow", "A", …
        std::string action;  ///< "steer", "fire", … in the stored language
    };
    /// The rows for the keyboard (from `bindings`) or for a pad.
    static std::vector<Row> rows(const KeyBindings& bindings, bool pad);
    /// A key as the legend names it: "Space", "Esc", "Shift", "X".
    static std::string keyLabel(const std::string& key);
};
