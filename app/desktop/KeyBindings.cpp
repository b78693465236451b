/*
 * Keeps one list of key names per action, indexed by DesktopAction's value, and answers lookups in
 * both directions. The lists start as the defaults; loadOrCreate writes them out through describe
 * when the file doesn't exist, or else passes its text to parse, which replaces lists line by
 * line. An action without a valid line keeps its default keys. parse lowers the names it reads,
 * but actionFor compares exactly, so its callers must pass lower-case names.
 */
#include "app/desktop/KeyBindings.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// The order must match DesktopAction, because parse, describe and actionName turn an index here
// straight into an action and back. A new action needs its name here and its default keys at the
// same position in the constructor.
constexpr std::array<const char*, KeyBindings::ACTION_COUNT> kActionNames{
    "left", "right", "up", "down", "fire", "special", "warp", "back", "pause"};

/// Key names the window host can report, besides single letters and digits.
constexpr std::array<const char*, 36> kNamedKeys{"left",        "right",
                                                 "up",          "down",
                                                 "space",       "return",
                                                 "escape",      "backspace",
                                                 "tab",         "left shift",
                                                 "right shift", "left ctrl",
                                                 "right ctrl",  "left alt",
                                                 "right alt",   "insert",
                                                 "delete",      "home",
                                                 "end",         "pageup",
                                                 "pagedown",    "keypad enter",
                                                 "keypad 0",    "keypad 1",
                                                 "keypad 2",    "keypad 3",
                                                 "keypad 4",    "keypad 5",
                                                 "keypad 6",    "keypad 7",
                                                 "keypad 8",    "keypad 9",
                                                 ",",           ".",
                                                 "/",           ";"};

// Carriage returns are stripped too, since getline leaves one at the end of each line in a file
// with Windows line ends. Text of nothing but blanks gives an empty string.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Expects a name already lowered. Other single characters, such as - or [, fail the first test, so
// the fixed volume keys can't be bound. A lone f counts as a letter; f with digits must lie in 1
// to 12, so f12 passes and f13 doesn't.
bool isKnownKey(const std::string& key) {
    if (key.size() == 1) return std::isalnum(static_cast<unsigned char>(key[0])) || key == "'" || key == "`";
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        int n = std::stoi(key.substr(1));
        return n >= 1 && n <= 12;
    }
    return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

int actionIndex(const std::string& name) {
    for (int i = 0; i < KeyBindings::ACTION_COUNT; ++i) {
        if (name == kActionNames[size_t(i)]) return i;
    }
    return -1;
}

} // namespace

KeyBindings::KeyBindings() {
    keys_ = {{{"left", "a"},
              {"right", "d"},
              {"up", "w"},
              {"down", "s"},
              {"space", "return", "keypad enter"},
              {"x"},
              {"left shift", "right shift"},
              {"backspace"},
              {"escape", "p"}}};
}

// A key listed under two actions goes to the one that comes first in DesktopAction. With the line
// "special = space" and fire left at its defaults, space still fires.
DesktopAction KeyBindings::actionFor(const std::string& key) const {
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const std::vector<std::string>& keys = keys_[size_t(i)];
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return DesktopAction(i);
    }
    return DesktopAction::None;
}

const std::vector<std::string>& KeyBindings::keysFor(DesktopAction action) const {
    // The result is a reference, so None needs an empty list that outlives the call.
    static const std::vector<std::string> none;
    return action == DesktopAction::None ? none : keys_[size_t(action)];
}

const char* KeyBindings::actionName(DesktopAction action) {
    return action == DesktopAction::None ? "none" : kActionNames[size_t(action)];
}

int KeyBindings::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0, bad = 0;
    // Captures by reference, so the warning carries the number of the line being read and each
    // rejected line adds one to the result.
    auto reject = [&](const std::string& why) {
        engine::Log::warn("[keys] %s line %d ignored: %s", FILE_NAME, number, why.c_str());
        ++bad;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string content = trimmed(line);
        // A # opens a comment only at the start of a line. In "special = x # bomb" the key would
        // be read as "x # bomb", which is unknown, and the line is rejected.
        if (content.empty() || content[0] == '#') continue;
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            reject("expected \"action = key, key\"");
            continue;
        }
        std::string name = lowered(trimmed(content.substr(0, equals)));
        int action = actionIndex(name);
        if (action < 0) {
            reject("unknown action \"" + name + "\"");
            continue;
        }
        std::vector<std::string> keys;
        std::string unknown;
        std::istringstream list(content.substr(equals + 1));
        // "fire =" yields no key at all, "fire = x,,z" yields an empty one in the middle, and the
        // trailing comma in "fire = x," yields nothing extra. The first two are rejected below,
        // the last is accepted.
        for (std::string key; std::getline(list, key, ',');) {
            key = lowered(trimmed(key));
            if (key.empty() || !isKnownKey(key))
                unknown = key.empty() ? "an empty key name" : "\"" + key + "\"";
            keys.push_back(key);
        }
        // A line counts as a whole or not at all: one unknown key rejects its good keys too, and
        // the action keeps the list it had. With several unknown keys the message names the last.
        if (keys.empty() || !unknown.empty()) {
            reject(keys.empty() ? "no keys given" : "unknown key " + unknown);
            continue;
        }
        // Replaces the list rather than adding to it, so "fire = z" takes space and return away
        // from fire, and the later of two valid lines for one action wins.
        keys_[size_t(action)] = keys;
    }
    return bad;
}

std::string KeyBindings::describe() const {
    std::string text =
        "# Quillfire's desktop keys. One action per line: action = key, key, ...\n"
        "# Keys are named in lower case: letters, digits, f1-f12, left, right, up, down, space,\n"
        "# return, escape, backspace, tab, left shift, right shift, left ctrl, left alt, keypad 0-9.\n"
        "# In a battle the directions steer, fire holds the ship's fire, special fires the special\n"
        "# weapon, warp with a direction warps. In the menus the directions move the focus ring, fire\n"
        "# taps what it shows, back presses the back arrow. Pause opens and closes the pause screen.\n"
        "# F11 and Alt+Enter (fullscreen) and - = [ ] (volumes) are fixed. Bad lines are ignored.\n";
    // Writes the form parse reads, so the default file loads back to the same bindings.
    for (int i = 0; i < ACTION_COUNT; ++i) {
        text += kActionNames[size_t(i)];
        text += " = ";
        const std::vector<std::string>& keys = keys_[size_t(i)];
        for (size_t k = 0; k < keys.size(); ++k) text += (k ? ", " : "") + keys[k];
        text += "\n";
    }
    return text;
}

KeyBindings KeyBindings::loadOrCreate(const std::string& path) {
    KeyBindings bindings;
    // Only a missing file is written, so a player's edits are never overwritten. The defaults are
    // returned whether or not the write succeeds.
    if (!engine::RegularFile::exists(path)) {
        std::ofstream out(path);
        out << bindings.describe();
        return bindings;
    }
    std::string text, problem;
    if (!engine::RegularFile::read(path, text, problem)) {
        engine::Log::warn("[keys] cannot read %s (%s); playing with the default keys", path.c_str(),
                          problem.c_str());
        return bindings;
    }
    // The count of bad lines isn't needed here, as parse has logged each one.
    bindings.parse(text);
    return bindings;
}
