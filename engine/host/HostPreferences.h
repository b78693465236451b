#pragma once
// What the window host remembers between runs: window geometry, fullscreen and master volumes.

#include <optional>
#include <string>

namespace engine {

/// The small host file in the data folder ("window.txt", one "name = value" line each). It is the
/// host's own, apart from the game's settings store. A damaged file gives the defaults, reported
/// once; saving writes the whole file again.
struct HostPreferences {
    static constexpr const char* FILE_NAME = "window.txt";
    static constexpr int MIN_WINDOW_SIDE = 200;
    static constexpr int MAX_WINDOW_SIDE = 16384;

    std::optional<int> width, height; ///< last windowed size in window coordinates
    std::optional<int> x, y;          ///< last windowed position
    bool fullscreen = false;
    int effectsVolume = 100; ///< percent
    int musicVolume = 100;   ///< percent
    /// "bars = black": no art on the bars around the frame ("bars = art", the default, has it).
    bool blackBars = false;

    /// Reads the file's text; false (and the defaults) when it is damaged: a line that is not
    /// "name = whole number", an unknown name or a value out of range.
    static bool parse(const std::string& text, HostPreferences& out, std::string& problem);
    std::string serialize() const;
    /// Loads `path`; a missing file gives the defaults silently, a damaged one logs once.
    static HostPreferences load(const std::string& path);
    /// Writes `path`; false (logged) on failure.
    bool save(const std::string& path) const;
};

} // namespace engine
