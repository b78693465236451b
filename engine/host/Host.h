#pragma once
// What every host (window or headless) is given, and how the program picks one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Application;
class Renderer;

/// Options shared by the hosts, parsed from the command line.
struct HostOptions {
    bool headless = false;
    std::optional<uint64_t> frames; ///< stop after this many frames
    std::optional<uint32_t> seed;   ///< reproducible random draws
    std::string dataDir;            ///< settings, logs, screenshots ("" = default)
    std::string assetsDir;          ///< resource pack ("" = defaultAssetsDir)
    std::string defaultAssetsDir;   ///< the pack the program was built with ("" = none)
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowSizeGiven = false;     ///< --window: wins over the remembered size
    int frameWidth = 0;               ///< the scene's frame in pixels, fitted into the window (a replay's);
    int frameHeight = 0;              ///< 0: chosen from the window's shape at launch
    std::optional<bool> fullscreen;   ///< --fullscreen: wins over the remembered state
    std::optional<int> volumePercent; ///< --volume: both master volumes, 0-100
    bool verbose = false;             ///< every log line on the terminal
    std::string screenshotPath;       ///< write a screenshot here…
    uint64_t screenshotFrame = 0;     ///< …after this frame (0 = after the last frame)
    std::string audioBackend = "sdl_mixer";
    bool debugView = false; ///< --debug: the window host opens with its debug view (F3) showing
    /// Input source of the window host (replays): called before every frame with the frames run so
    /// far; it delivers that frame's input itself and returns false to end the run. While it is set,
    /// each drawn frame is one fixed 1/60 s step (a player's run may take several per draw), paced to
    /// real time, and the mouse, fingers and focus changes of the window are ignored.
    std::function<bool(uint64_t framesRun)> frameInput;
};

/// Applies the options every host shares: seed, data dir (settings path, log file, writable path),
/// asset search paths.
void applyCommonOptions(const HostOptions& options);
/// A window host's clock: every run, a player's as well as a driven one (replays, the autopilot), steps
/// the virtual clock by one 1/60 s frame per Director::mainLoop, as the headless host does; what needs
/// real time (pacing, the shell's animations) reads Clock::wallMicros.
void useClockFor(const HostOptions& options);

/// What a window host does before it lets go of its renderer: the running scenes end, the director
/// forgets `renderer`, sound falls silent and the settings store closes (its writer finishing first).
void releaseEngine(const Renderer* renderer);

/// Shows a message box with a launch error (the window host's way of saying why it will not start);
/// does nothing when no display is available.
void showErrorBox(const std::string& title, const std::string& message);

/// Runs the application in this build's window until it ends: the desktop window, or the page's
/// canvas in the web build. Returns the exit status.
int runWindowHost(Application& app, const HostOptions& options);
/// Runs the application headless on the virtual clock; returns the exit status.
int runHeadlessHost(Application& app, const HostOptions& options);

} // namespace engine
