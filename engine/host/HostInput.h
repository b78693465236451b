#pragma once
// A key or gamepad event as a window host hands it to its shell, free of any backend's types.

#include <string>

namespace engine {

/// Gamepad buttons in the standard controller layout (A bottom, B right, X left, Y top).
enum class PadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Other };
/// The left stick's axes.
enum class PadAxis { LeftX, LeftY, Other };

/// One key or pad event, or word that the mouse moved (the host turns the mouse itself into touches).
struct HostInput {
    enum class Kind { KeyDown, KeyUp, PadButtonDown, PadButtonUp, PadAxisMotion, PointerMotion };
    Kind kind = Kind::KeyDown;
    /// Key name in lower case, as the key files write it ("left", "a", "space", "return", "escape").
    std::string key;
    /// Shift was held with the key.
    bool shift = false;
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::Other;
    /// Axis position from -1 to 1 (right and down are positive).
    float value = 0.0f;

    static HostInput keyDown(std::string name, bool shift = false) {
        return {Kind::KeyDown, std::move(name), shift};
    }
    static HostInput keyUp(std::string name, bool shift = false) {
        return {Kind::KeyUp, std::move(name), shift};
    }
    static HostInput pad(PadButton button, bool down) {
        HostInput input;
        input.kind = down ? Kind::PadButtonDown : Kind::PadButtonUp;
        input.button = button;
        return input;
    }
    static HostInput pointerMotion() {
        HostInput input;
        input.kind = Kind::PointerMotion;
        return input;
    }
    static HostInput stick(PadAxis axis, float value) {
        HostInput input;
        input.kind = Kind::PadAxisMotion;
        input.axis = axis;
        input.value = value;
        return input;
    }
};

} // namespace engine
