/*
 * Reads and writes the window host's preferences as lines of text. load reads the file and hands
 * its text to parse, which trims each line, splits it at the first "=" and lets apply check and
 * store the pair. The result is all or nothing: one bad line discards the values read before it.
 * serialize produces the same names that apply accepts, so a name added to one must be added to
 * the other.
 */
#include "engine/host/HostPreferences.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Stripping "\r" lets files with Windows line endings parse, since getline removes only the "\n".
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text must be a number: "12px" stops short of the end, and an empty or overflowing one
// gives an error. `out` may already be written when the range check fails, so use it only on true.
bool wholeNumber(const std::string& text, int low, int high, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && out >= low && out <= high;
}

/// Stores one "name = value" pair; "" when it is accepted, else what is wrong.
std::string apply(HostPreferences& p, const std::string& name, const std::string& value) {
    constexpr int far = 1 << 20;
    int v = 0;
    auto number = [&](int low, int high) { return wholeNumber(value, low, high, v); };
    if (name == "width" || name == "height") {
        if (!number(HostPreferences::MIN_WINDOW_SIDE, HostPreferences::MAX_WINDOW_SIDE))
            return name + " must be " + std::to_string(HostPreferences::MIN_WINDOW_SIDE) + "-" +
                   std::to_string(HostPreferences::MAX_WINDOW_SIDE);
        (name == "width" ? p.width : p.height) = v;
    } else if (name == "x" || name == "y") {
        // Negative positions are accepted, since a window can lie left of or above the origin; the
        // limit is 1,048,576 either way.
        if (!number(-far, far)) return name + " must be a whole number";
        (name == "x" ? p.x : p.y) = v;
    } else if (name == "fullscreen") {
        if (!number(0, 1)) return "fullscreen must be 0 or 1";
        p.fullscreen = v == 1;
    } else if (name == "bars") {
        if (value != "black" && value != "art") return "bars must be black or art";
        p.blackBars = value == "black";
    } else if (name == "effects_volume" || name == "music_volume") {
        if (!number(0, 100)) return name + " must be 0-100";
        (name == "effects_volume" ? p.effectsVolume : p.musicVolume) = v;
    } else {
        return "unknown name \"" + name + "\"";
    }
    return "";
}

} // namespace

bool HostPreferences::parse(const std::string& text, HostPreferences& out, std::string& problem) {
    // Values collect in a separate object, so `out` changes only once the outcome is known. Names
    // missing from the text keep their defaults, and a repeated name takes its last value.
    HostPreferences read;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string content = trimmed(line);
        // "#" starts a comment only at the front of a line; "width = 800 # wide" is rejected
        // because the value is then "800 # wide".
        if (content.empty() || content[0] == '#') continue;
        size_t equals = content.find('=');
        std::string why = equals == std::string::npos ? "expected \"name = value\""
                                                      : apply(read, trimmed(content.substr(0, equals)),
                                                              trimmed(content.substr(equals + 1)));
        if (!why.empty()) {
            problem = "line " + std::to_string(number) + ": " + why;
            out = HostPreferences();
            return false;
        }
    }
    out = read;
    return true;
}

std::string HostPreferences::serialize() const {
    std::string text =
        "# Quillfire's window, written when the game closes. Options on the command line win.\n";
    // Size and position are each written as a pair or not at all, so a lone width or x is dropped
    // on saving.
    if (width && height)
        text += "width = " + std::to_string(*width) + "\nheight = " + std::to_string(*height) + "\n";
    if (x && y) text += "x = " + std::to_string(*x) + "\ny = " + std::to_string(*y) + "\n";
    text += "fullscreen = " + std::string(fullscreen ? "1" : "0") + "\n";
    text += "effects_volume = " + std::to_string(effectsVolume) + "\n";
    text += "music_volume = " + std::to_string(musicVolume) + "\n";
    text += "bars = " + std::string(blackBars ? "black" : "art") + "\n";
    return text;
}

HostPreferences HostPreferences::load(const std::string& path) {
    HostPreferences preferences;
    if (!RegularFile::exists(path)) return preferences;
    std::string text, problem;
    // `problem` is filled by whichever of the two steps failed, and the warning below reports it.
    if (RegularFile::read(path, text, problem) && parse(text, preferences, problem)) return preferences;
    Log::warn("[window] %s is damaged (%s); starting with the default window", path.c_str(), problem.c_str());
    return HostPreferences();
}

bool HostPreferences::save(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << serialize();
    // Closing flushes the buffered text, so a write that fails only then is still caught by the
    // check below. The file was emptied on opening, so a failed save does not keep the old
    // contents.
    out.close();
    if (!out) {
        Log::warn("[window] cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
