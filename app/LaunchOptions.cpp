/*
 * Turns the command line into a LaunchOptions by way of one table with a row per option.
 * parseLaunchOptions finds the row for an argument, takes its value from behind the equals sign or
 * from the next argument, and hands it to the row's apply function, which fills a field or returns
 * a message. Once all arguments are read, crossCheck compares the options with each other, so
 * their order on the command line does not matter there. The first problem ends the parse.
 * launchUsage prints the same table, so a new row shows up in the help by itself.
 */
#include "app/LaunchOptions.h"

#include "common/Enums.h"
#include "engine/base/TerminalLine.h"
#include "platform/online/CallSign.h"
#include "platform/online/ServiceAddress.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

/// Frames a run without --frames lasts when it must end by itself (headless, autopilot).
constexpr uint64_t DEFAULT_RUN_FRAMES = 600;
// Largest width or height --window accepts, in pixels; the limit itself is allowed.
constexpr int MAX_WINDOW_SIDE = 16384;

/// Reads a whole decimal number in [low, high]; false when it is not one.
template <class T> bool parseNumber(std::string_view text, T low, T high, T& out) {
    // Parsed into a local so that `out` keeps its earlier value on failure; applyPlanet relies on
    // this when it passes the option's field directly.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses text that is no number or overflows T, then leftovers as in "5x", then values
    // outside the range. An unsigned T also refuses a minus sign.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

/// One option: name, the value it takes ("" for a flag), help text, and how it applies a value.
/// apply returns "" on success, else the error message.
struct OptionSpec {
    std::string_view name;
    // Being empty is what makes an option a flag: the parser then refuses "=value" and leaves the
    // next argument alone.
    std::string_view valueName;
    std::string_view help;
    // Null for --help alone, which the parser answers before it would call this.
    std::string (*apply)(LaunchOptions& options, std::string_view value);
};

// Zero is refused, so a frame count that is set is at least 1; crossCheck tells "not given" by the
// optional being empty.
std::string applyFrames(LaunchOptions& o, std::string_view v) {
    uint64_t frames = 0;
    if (!parseNumber<uint64_t>(v, 1, std::numeric_limits<uint64_t>::max(), frames))
        return "--frames needs a whole number of frames, at least 1";
    o.host.frames = frames;
    return "";
}

// Every 32-bit value is a valid seed, zero included.
std::string applySeed(LaunchOptions& o, std::string_view v) {
    uint32_t seed = 0;
    if (!parseNumber<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max(), seed))
        return "--seed needs a whole number from 0 to 4294967295";
    o.host.seed = seed;
    return "";
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and is refused.
std::string applyWindow(LaunchOptions& o, std::string_view v) {
    size_t x = v.find('x');
    int w = 0, h = 0;
    // Both sides are read into locals, so a bad height does not leave a new width behind in the
    // options.
    if (x == std::string_view::npos || !parseNumber(v.substr(0, x), 1, MAX_WINDOW_SIDE, w) ||
        !parseNumber(v.substr(x + 1), 1, MAX_WINDOW_SIDE, h))
        return "--window needs WIDTHxHEIGHT in pixels, for example 540x960";
    o.host.windowWidth = w;
    o.host.windowHeight = h;
    // Records that a size was asked for, which the numbers cannot show when they equal the
    // default.
    o.host.windowSizeGiven = true;
    return "";
}

std::string applyVolume(LaunchOptions& o, std::string_view v) {
    int volume = 0;
    if (!parseNumber(v, 0, 100, volume)) return "--volume needs a whole number from 0 to 100";
    o.host.volumePercent = volume;
    return "";
}

std::string applyAtFrame(LaunchOptions& o, std::string_view v) {
    uint64_t frame = 0;
    if (!parseNumber<uint64_t>(v, 1, std::numeric_limits<uint64_t>::max(), frame))
        return "--at-frame needs a frame number, at least 1";
    o.host.screenshotFrame = frame;
    return "";
}

/// Longest --linger: ten minutes.
constexpr double MAX_LINGER_SECONDS = 600.0;

/// Reads a whole decimal number with an optional fraction and exponent; false when it is not one.
/// (strtod on a checked copy: the web build's C++ library has no from_chars for floating point.)
bool parseDecimal(std::string_view text, double& out) {
    // strtod by itself would also take leading spaces, hexadecimal, "inf" and "nan"; this filter
    // keeps them out. A plus sign is not in the set either, so "1e2" is read as 100 but "1e+2" is
    // refused.
    bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-';
    });
    if (!plain) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // Everything must be used up: in "1.5.2" strtod stops at the second dot, so the text is
    // refused.
    return end == copy.c_str() + copy.size();
}

std::string applyLinger(LaunchOptions& o, std::string_view v) {
    double seconds = 0.0;
    // An exponent too large for a double, as in "1e999", comes back as infinity and is stopped by
    // the upper limit.
    if (!parseDecimal(v, seconds) || !(seconds >= 0.0) || seconds > MAX_LINGER_SECONDS)
        return "--linger needs a number of seconds from 0 to 600";
    o.lingerSeconds = seconds;
    return "";
}

std::string applyAudio(LaunchOptions& o, std::string_view v) {
    if (v != "null" && v != "sdl_mixer") return "--audio needs null or sdl_mixer";
    o.host.audioBackend = std::string(v);
    return "";
}

/// The five ships by name, in _playershiptype order; matched ignoring case and dashes.
constexpr std::array<std::string_view, 5> SHIP_NAMES{"K-123", "L-LE", "M-270", "Bummy", "ASG"};

// Applied to both the typed name and the listed one, so "k123", "K-123" and "K-1-23" all become
// "k123".
std::string simplified(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '-') out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The field counts planets from 1, so infinity is stored as 17, the number after the last planet.
// Typing 17 is refused; the word is the one way to get it.
std::string applyPlanet(LaunchOptions& o, std::string_view v) {
    if (v == "infinity") {
        o.planet = 17;
        return "";
    }
    if (!parseNumber(v, 1, 16, o.planet)) return "--planet needs a planet number from 1 to 16, or infinity";
    return "";
}

// Stores the position in SHIP_NAMES, counted from 0: "m270" gives 2. Reordering the names would
// change which ship is flown.
std::string applyShip(LaunchOptions& o, std::string_view v) {
    for (size_t i = 0; i < SHIP_NAMES.size(); ++i) {
        if (simplified(SHIP_NAMES[i]) == simplified(v)) {
            o.ship = int(i);
            return "";
        }
    }
    return "--ship needs one of K-123, L-LE, M-270, Bummy, ASG";
}

std::string applyLanguage(LaunchOptions& o, std::string_view v) {
    if (v == "en")
        o.language = LANG_ENGLISH;
    else if (v == "ko")
        o.language = LANG_KOREAN;
    else
        return "--lang needs en or ko";
    return "";
}

// Refuses an empty value, as in "--record=", because crossCheck takes an empty field to mean that
// the option was not given.
std::string applyText(std::string& field, std::string_view name, std::string_view v) {
    if (v.empty()) return std::string(name) + " needs a non-empty value";
    field = std::string(v);
    return "";
}

// The parsed address is dropped, since the call is made for its problem text; the option keeps the
// address as typed.
std::string applyServer(LaunchOptions& o, std::string_view v) {
    std::string problem;
    ServiceAddress::parse(std::string(v), problem);
    if (!problem.empty()) return "--server: " + problem;
    o.server = std::string(v);
    return "";
}

// Checks the call sign at launch, so a bad one ends the parse with a reason before anything
// starts.
std::string applyName(LaunchOptions& o, std::string_view v) {
    std::string problem = CallSign::problem(std::string(v));
    if (!problem.empty()) return "--name: " + problem;
    o.playerName = std::string(v);
    return "";
}

// The options the program knows. New options go here: one row each, with the field they fill in
// LaunchOptions.
constexpr OptionSpec OPTIONS[] = {
    {"--headless", "", "no window: fixed 1/60 s frames on a virtual clock, null audio",
     [](LaunchOptions& o, std::string_view) {
         o.host.headless = true;
         return std::string();
     }},
    {"--autopilot", "", "play by itself: one planet to its end (at most 20 minutes of game time)",
     [](LaunchOptions& o, std::string_view) {
         o.autopilot = true;
         return std::string();
     }},
    {"--frames", "N", "stop after N frames (headless default: 600)", applyFrames},
    {"--seed", "N", "make every random draw reproducible", applySeed},
    {"--data-dir", "DIR", "where settings, logs, scores and screenshots are kept",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.host.dataDir, "--data-dir", v); }},
    {"--assets", "DIR", "use another resource pack",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.host.assetsDir, "--assets", v); }},
    {"--window", "WxH", "window size in pixels (default 540x960, portrait)", applyWindow},
    {"--fullscreen", "", "start in desktop fullscreen (F11 or Alt+Enter toggles it)",
     [](LaunchOptions& o, std::string_view) {
         o.host.fullscreen = true;
         return std::string();
     }},
    {"--volume", "0-100", "master volume of effects and music, in percent (remembered)", applyVolume},
    {"--debug", "", "open the window with the debug view showing (F3 cycles it: figures, shapes, off)",
     [](LaunchOptions& o, std::string_view) {
         o.host.debugView = true;
         return std::string();
     }},
    {"--verbose", "", "show every log line on the terminal, not only warnings and errors",
     [](LaunchOptions& o, std::string_view) {
         o.host.verbose = true;
         return std::string();
     }},
    {"--screenshot", "PATH", "write a PNG of the frame named by --at-frame (default: the last frame)",
     [](LaunchOptions& o, std::string_view v) {
         return applyText(o.host.screenshotPath, "--screenshot", v);
     }},
    {"--at-frame", "N", "the frame --screenshot captures", applyAtFrame},
    {"--linger", "SECONDS",
     "the autopilot and replays go on this long after the outcome, showing the end panel (default: 3 in "
     "the window, 0 headless)",
     applyLinger},
    {"--audio", "null|sdl_mixer", "audio backend of the window (default sdl_mixer)", applyAudio},
    {"--planet", "N|infinity", "the planet the autopilot plays (1-16, default 1)", applyPlanet},
    {"--ship", "NAME", "the ship the autopilot flies: K-123, L-LE, M-270, Bummy or ASG", applyShip},
    {"--record", "FILE", "record the autopilot's run as a replay (headless or in the window)",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.recordPath, "--record", v); }},
    {"--replay", "FILE", "play a recorded run back (headless with --headless, else in the window)",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.replayPath, "--replay", v); }},
    {"--trace-hashes", "FILE", "write the game-state hash after every frame (compares two builds' runs)",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.traceHashesPath, "--trace-hashes", v); }},
    {"--path-out", "FILE", "write the ship's path through the battle of a headless run as JSON",
     [](LaunchOptions& o, std::string_view v) { return applyText(o.pathOutPath, "--path-out", v); }},
    {"--build-id", "", "print the id replays carry (the rules they play by) and exit",
     [](LaunchOptions& o, std::string_view) {
         o.printBuildId = true;
         return std::string();
     }},
    {"--no-video", "", "no rewarded video is ever ready (the ship page offers none)",
     [](LaunchOptions& o, std::string_view) {
         o.noVideo = true;
         return std::string();
     }},
    {"--lang", "en|ko", "play in English or Korean (stored as the language choice)", applyLanguage},
    {"--server", "URL", "the online boards' service (https://…, or http:// on this machine)", applyServer},
    {"--name", "NAME", "the call sign to use on the online boards (remembered by the service)", applyName},
    {"--daily", "", "the autopilot plays today's challenge from the --server",
     [](LaunchOptions& o, std::string_view) {
         o.daily = true;
         return std::string();
     }},
    {"--help", "", "list every option", nullptr},
};

// Names must match exactly, with case and dashes; shortened forms are not recognised. Null means
// there is no such option.
const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : OPTIONS) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

/// Checks the options against each other once all are read; "" when they agree.
std::string crossCheck(LaunchOptions& o, bool atFrameGiven) {
    // Needs the separate flag because the frame field alone does not tell a typed number from its
    // default.
    if (atFrameGiven && o.host.screenshotPath.empty()) return "--at-frame needs --screenshot PATH";
    // Capturing the last frame itself is allowed: --frames 600 goes with --at-frame 600 but not
    // with 601. Without --frames there is nothing to compare yet.
    if (o.host.frames && o.host.screenshotFrame > *o.host.frames)
        return "--at-frame " + std::to_string(o.host.screenshotFrame) +
               " is after the last frame (--frames " + std::to_string(*o.host.frames) + ")";
    if (!o.recordPath.empty() && !o.autopilot) return "--record needs --autopilot";
    if (!o.traceHashesPath.empty() && !o.autopilot && o.replayPath.empty())
        return "--trace-hashes needs --autopilot or --replay";
    // Two conditions at once: the run must be headless, and something other than a player must be
    // flying.
    if (!o.pathOutPath.empty() && !(o.host.headless && (o.autopilot || !o.replayPath.empty())))
        return "--path-out needs --headless with --autopilot or --replay";
    if (!o.replayPath.empty() && o.autopilot)
        return "--replay plays a recorded run; it cannot take --autopilot";
    if (o.noVideo && (o.autopilot || !o.replayPath.empty()))
        return "--no-video is for played runs; the autopilot and replays keep their own start";
    if (o.lingerSeconds && !o.autopilot && o.replayPath.empty())
        return "--linger is for the autopilot and replays, which end by themselves";
    // A language of zero or above counts as given, so the field's unset value has to be negative.
    if (o.language >= 0 && (o.autopilot || !o.replayPath.empty()))
        return "--lang is for played runs; the autopilot and replays keep their own start";
    if (!o.replayPath.empty() && !o.host.dataDir.empty())
        return "--replay always starts from the recorded settings in a fresh data directory; drop --data-dir";
    if (!o.playerName.empty() && o.server.empty()) return "--name is for the online boards: add --server URL";
    if (o.daily && (!o.autopilot || o.server.empty())) return "--daily needs --autopilot and --server URL";
    if (!o.server.empty() && !o.replayPath.empty())
        return "--server sends finished runs; a replay played back is not sent again";
    // The autopilot and replays end by themselves, at the end of the battle.
    bool endsByItself = o.autopilot || !o.replayPath.empty();
    // Sets the default length once all checks have passed. A headless run with --at-frame 900 gets
    // 900 frames instead of 600, so that the capture is reached. Runs that end by themselves get
    // no limit here.
    if (o.host.headless && !o.host.frames && !endsByItself)
        o.host.frames = std::max(DEFAULT_RUN_FRAMES, o.host.screenshotFrame);
    return "";
}

// Builds a fresh result, so options read before the problem are not handed back with it.
LaunchParse error(std::string message) {
    LaunchParse result;
    result.outcome = LaunchParse::Outcome::Error;
    result.message = std::move(message) + "\n(quillfire --help lists every option)";
    return result;
}

} // namespace

// The list must not include the program's own name, because the element at index 0 is already read
// as an option. When an option is repeated, the later value overwrites the earlier one.
LaunchParse parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParse result;
    bool atFrameGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Without an equals sign find returns npos and the whole argument is the name; "--seed=5"
        // gives "--seed".
        std::string_view name = arg.substr(0, arg.find('='));
        const OptionSpec* spec = findOption(name);
        if (!spec) return error("unknown option: " + engine::TerminalLine::escaped(arg));
        // Must come before apply is called, since this row has none. It also ends the parse:
        // arguments after --help are not looked at, while a problem before it is reported instead.
        if (spec->name == "--help") {
            result.outcome = LaunchParse::Outcome::Help;
            result.message = launchUsage();
            return result;
        }
        // Compares lengths rather than testing for an empty value, so "--seed=" counts as having a
        // value and its apply function gets to refuse the empty text.
        bool inlineValue = name.size() < arg.size();
        if (spec->valueName.empty() && inlineValue) return error(std::string(name) + " takes no value");
        std::string_view value;
        if (inlineValue) {
            value = arg.substr(name.size() + 1);
        } else if (!spec->valueName.empty()) {
            if (i + 1 >= args.size())
                return error(std::string(name) + " needs a value: " + std::string(spec->valueName));
            // Advances i so that the loop does not read the value as an option. Whatever comes
            // next is taken, even text that starts with dashes.
            value = args[++i];
        }
        std::string problem = spec->apply(result.options, value);
        if (!problem.empty())
            return error(problem + " (got \"" + engine::TerminalLine::escaped(value) + "\")");
        // Noted here because the apply functions see just the options, which have no field for it.
        if (spec->name == "--at-frame") atFrameGiven = true;
    }
    std::string problem = crossCheck(result.options, atFrameGiven);
    if (!problem.empty()) return error(problem);
    return result;
}

std::string launchUsage() {
    std::string text = "Usage: quillfire [options]\n\nOptions:\n";
    for (const OptionSpec& spec : OPTIONS) {
        std::string left = "  " + std::string(spec.name);
        if (!spec.valueName.empty()) left += " " + std::string(spec.valueName);
        // Pads to 28 columns so the help texts line up, with at least two spaces after a long
        // name: 10 characters grow to 28, but 27 grow to 29.
        left.resize(std::max<size_t>(left.size() + 2, 28), ' ');
        text += left + std::string(spec.help) + "\n";
    }
    return text;
}
