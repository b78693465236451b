#pragma once
// Which keys do what on the desktop: defaults, and the remapping file in the data folder.

#include <array>
#include <string>
#include <vector>

/// What a desktop key does. In a battle the direction keys steer one virtual finger, fire holds
/// it down, special taps the special-weapon ring and warp with a direction warps; in the menus
/// the directions move the focus between the page's controls, fire taps the focused one and back
/// presses the back arrow where the page shows one.
enum class DesktopAction { Left, Right, Up, Down, Fire, Special, Warp, Back, Pause, None };

/// Key names (lower case, as the window host names keys) bound to each action.
class KeyBindings {
  public:
    static constexpr int ACTION_COUNT = int(DesktopAction::None);
    /// The file name in the data folder.
    static constexpr const char* FILE_NAME = "keys.txt";

    /// The default keys.
    KeyBindings();
    /// The action of a key; None when it has none.
    DesktopAction actionFor(const std::string& key) const;
    const std::vector<std::string>& keysFor(DesktopAction action) const;
    /// Name of an action as the file writes it ("left", "fire", …).
    static const char* actionName(DesktopAction action);

    /// Reads "action = key, key" lines over the defaults: a line names an action's keys in full.
    /// Blank lines and lines starting with '#' are skipped; a bad line is logged with its line
    /// number and ignored. Returns the number of bad lines.
    int parse(const std::string& text);
    /// The file's text for these bindings, with the comments that document it.
    std::string describe() const;
    /// Loads `path`, writing the documented defaults there first when it does not exist.
    static KeyBindings loadOrCreate(const std::string& path);

  private:
    std::array<std::vector<std::string>, ACTION_COUNT> keys_;
};
