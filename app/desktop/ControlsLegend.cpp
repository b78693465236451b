/*
 * Builds the two-column legend of controls that other code prints: what to press, and what it
 * does. Pad rows are fixed names, while keyboard rows are read from the bindings on each call, so
 * a rebound key shows up the next time rows are asked for. Only the first key bound to an action
 * is named, passed through keyLabel for a short form. The action words come from OverlayText in
 * both cases.
 */
#include "app/desktop/ControlsLegend.h"

#include "platform/OverlayText.h"

#include <array>
#include <cctype>

namespace {

struct KeyName {
    const char* key;
    const char* label;
};

constexpr std::array<KeyName, 9> kNames{{{"escape", "Esc"},
                                         {"return", "Enter"},
                                         {"keypad enter", "Enter"},
                                         {"left shift", "Shift"},
                                         {"right shift", "Shift"},
                                         {"left ctrl", "Ctrl"},
                                         {"left alt", "Alt"},
                                         {"backspace", "Backspace"},
                                         {"space", "Space"}}};

// An action with no key gives an empty string, so its row stays in the legend with a blank
// control.
std::string firstKey(const KeyBindings& bindings, DesktopAction action) {
    const std::vector<std::string>& keys = bindings.keysFor(action);
    return keys.empty() ? "" : ControlsLegend::keyLabel(keys.front());
}

/// "Arrows" for the arrow keys; else the four keys bound first, as "A D W S".
std::string steerKeys(const KeyBindings& bindings) {
    const DesktopAction ways[] = {DesktopAction::Left, DesktopAction::Right, DesktopAction::Up,
                                  DesktopAction::Down};
    // Runs in the same order as ways: the loop compares both by one index, so reorder them
    // together.
    const char* arrows[] = {"left", "right", "up", "down"};
    bool arrowKeys = true;
    std::string listed;
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<std::string>& keys = bindings.keysFor(ways[i]);
        // One other first key is enough to lose the short form: left, right, up and s are listed
        // as "Left Right Up S".
        arrowKeys = arrowKeys && !keys.empty() && keys.front() == arrows[i];
        if (!keys.empty()) listed += (listed.empty() ? "" : " ") + ControlsLegend::keyLabel(keys.front());
    }
    return arrowKeys ? "Arrows" : listed;
}

} // namespace

std::string ControlsLegend::keyLabel(const std::string& key) {
    for (const KeyName& name : kNames)
        if (key == name.key) return name.label;
    std::string label = key;
    // The cast matters because toupper is undefined for negative char values. Only the first
    // letter changes, so "tab" becomes "Tab".
    if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

std::vector<ControlsLegend::Row> ControlsLegend::rows(const KeyBindings& bindings, bool pad) {
    if (pad)
        return {{"Stick", OverlayText::get(OVERLAY_STEER)},
                {"A", OverlayText::get(OVERLAY_FIRE)},
                {"B", OverlayText::get(OVERLAY_WARP)},
                {"X", OverlayText::get(OVERLAY_SPECIAL)},
                {"Start", OverlayText::get(OVERLAY_PAUSE)}};
    return {{steerKeys(bindings), OverlayText::get(OVERLAY_STEER)},
            {firstKey(bindings, DesktopAction::Fire), OverlayText::get(OVERLAY_FIRE)},
            {firstKey(bindings, DesktopAction::Warp) + " + " +
                 (steerKeys(bindings) == "Arrows" ? "arrow" : "direction"),
             OverlayText::get(OVERLAY_WARP)},
            {firstKey(bindings, DesktopAction::Special), OverlayText::get(OVERLAY_SPECIAL)},
            {firstKey(bindings, DesktopAction::Pause), OverlayText::get(OVERLAY_PAUSE)}};
}
