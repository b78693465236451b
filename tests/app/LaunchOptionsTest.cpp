// The quillfire command line: good values fill the options, bad ones are errors with status 2, and
// the program itself answers the same way.

#include "app/LaunchOptions.h"
#include "common/Enums.h"
#include "engine/render/PngHeader.h"
#include "engine/render/headless/OffscreenRenderer.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>

namespace {

using Args = std::vector<std::string>;

// Feeds argument lists to parseLaunchOptions and checks the outcome, the exit status and either
// the filled options or the message. Two tables cover accepted and refused lines, and a case is
// added as a row, not as a new test. The last tests run the built program through the shell, to
// show that its exit status agrees with the parser and that a screenshot takes the window's size.
// The first test fixes what an empty command line means: a 540x960 window, with no frame limit and
// no seed set.
TEST(LaunchOptions, DefaultsWithoutArguments) {
    LaunchParse parse = parseLaunchOptions({});
    ASSERT_EQ(parse.outcome, LaunchParse::Outcome::Run);
    EXPECT_EQ(parse.exitStatus(), 0);
    const engine::HostOptions& host = parse.options.host;
    EXPECT_FALSE(host.headless);
    EXPECT_FALSE(host.frames.has_value());
    EXPECT_FALSE(host.seed.has_value());
    EXPECT_EQ(host.windowWidth, 540);
    EXPECT_EQ(host.windowHeight, 960);
    EXPECT_EQ(host.audioBackend, "sdl_mixer");
    EXPECT_FALSE(parse.options.autopilot);
    EXPECT_FALSE(parse.options.noVideo);
}

// One accepted command line with a predicate over the options it fills. A predicate lets a row
// check several fields at once, or that a field was left unset.
struct GoodCase {
    Args args;
    std::function<bool(const LaunchOptions&)> check;
};

TEST(LaunchOptions, GoodValuesFillTheOptions) {
    // The size must match the number of rows. One row too many does not compile, while a size too
    // large leaves rows with an empty check, and calling that throws. The rows also fix how
    // options act together: --headless alone stops after 600 frames, but a shot at frame 900
    // stretches the run to 900, and the autopilot or a replay lifts the limit. The largest values
    // accepted are 18446744073709551615 for --frames and 4294967295 for --seed.
    const std::array<GoodCase, 28> cases{{
        {{"--headless"}, [](const LaunchOptions& o) { return o.host.headless && o.host.frames == 600u; }},
        {{"--headless", "--frames", "5"}, [](const LaunchOptions& o) { return o.host.frames == 5u; }},
        {{"--frames=18446744073709551615"},
         [](const LaunchOptions& o) { return o.host.frames == 18446744073709551615u; }},
        {{"--seed", "0"}, [](const LaunchOptions& o) { return o.host.seed == 0u; }},
        {{"--seed", "4294967295"}, [](const LaunchOptions& o) { return o.host.seed == 4294967295u; }},
        {{"--data-dir", "/tmp/x"}, [](const LaunchOptions& o) { return o.host.dataDir == "/tmp/x"; }},
        {{"--assets", "pack"}, [](const LaunchOptions& o) { return o.host.assetsDir == "pack"; }},
        {{"--window", "1100x1156"},
         [](const LaunchOptions& o) { return o.host.windowWidth == 1100 && o.host.windowHeight == 1156; }},
        {{"--screenshot", "s.png", "--at-frame", "60"},
         [](const LaunchOptions& o) {
             // The path and the frame number come from two separate options, so both are checked.
             return o.host.screenshotPath == "s.png" && o.host.screenshotFrame == 60u;
         }},
        {{"--headless", "--screenshot", "s.png", "--at-frame", "900"},
         [](const LaunchOptions& o) { return o.host.frames == 900u; }}, // the run lasts until the shot
        {{"--audio", "null"}, [](const LaunchOptions& o) { return o.host.audioBackend == "null"; }},
        // The headless autopilot plays its planet to the end: no frame cap from the command line.
        {{"--headless", "--autopilot"},
         [](const LaunchOptions& o) { return o.autopilot && o.host.headless && !o.host.frames; }},
        {{"--autopilot"},
         [](const LaunchOptions& o) { return o.autopilot && !o.host.headless && !o.host.frames; }},
        {{"--headless", "--autopilot", "--planet", "infinity", "--ship", "bummy", "--record", "r.qfr"},
         [](const LaunchOptions& o) { return o.planet == 17 && o.ship == 3 && o.recordPath == "r.qfr"; }},
        {{"--headless", "--replay", "r.qfr"},
         [](const LaunchOptions& o) { return o.replayPath == "r.qfr" && !o.host.frames; }},
        {{"--headless", "--replay", "r.qfr", "--path-out", "p.json"},
         [](const LaunchOptions& o) { return o.pathOutPath == "p.json"; }},
        {{"--build-id"}, [](const LaunchOptions& o) { return o.printBuildId; }},
        {{"--planet", "16", "--ship", "M270"},
         [](const LaunchOptions& o) { return o.planet == 16 && o.ship == 2; }},
        {{"--headless", "--no-video"}, [](const LaunchOptions& o) { return o.noVideo && o.host.headless; }},
        {{"--autopilot", "--linger", "2.5"}, [](const LaunchOptions& o) { return o.lingerSeconds == 2.5; }},
        {{"--headless", "--replay", "r.qfr", "--linger=0"},
         [](const LaunchOptions& o) { return o.lingerSeconds == 0.0; }},
        {{"--autopilot"}, [](const LaunchOptions& o) { return !o.lingerSeconds; }},
        {{"--fullscreen", "--window", "900x600"},
         [](const LaunchOptions& o) { return o.host.fullscreen == true && o.host.windowSizeGiven; }},
        {{"--volume", "0"}, [](const LaunchOptions& o) { return o.host.volumePercent == 0; }},
        {{"--verbose"}, [](const LaunchOptions& o) { return o.host.verbose && !o.host.fullscreen; }},
        {{}, [](const LaunchOptions& o) { return o.language == -1; }},
        {{"--lang", "ko"}, [](const LaunchOptions& o) { return o.language == LANG_KOREAN; }},
        {{"--lang=en"}, [](const LaunchOptions& o) { return o.language == LANG_ENGLISH; }},
    }};
    for (const GoodCase& c : cases) {
        // Rows have no names, so a failure is identified by its printed arguments.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        LaunchParse parse = parseLaunchOptions(c.args);
        // Fatal, since the options mean nothing after a refused line. It ends the whole test, so
        // later rows are not tried.
        ASSERT_EQ(parse.outcome, LaunchParse::Outcome::Run) << parse.message;
        EXPECT_TRUE(c.check(parse.options));
    }
}

// One refused command line and a piece of the message it must produce.
struct BadCase {
    Args args;
    // Only a part of the message, so the rest of the wording can change without touching the
    // table.
    const char* messagePart;
};

// Many rows sit just past a limit: 4294967296 is one above the largest seed, 101 one above full
// volume, and frame 11 lies one after a ten-frame run. Planet 17 is refused as a number, although
// the name infinity yields 17 in the accepted rows. Others hold good values that do not go
// together, such as --record without --autopilot.
TEST(LaunchOptions, BadValuesAreErrorsNamingTheCulprit) {
    // The length is taken from the rows, so unlike the accepted table this one can grow without
    // changing a count.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"headless"}, "unknown option: headless"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "12abc"}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "540x"}, "--window needs WIDTHxHEIGHT"},
        {{"--audio", "alsa"}, "--audio needs null or sdl_mixer"},
        {{"--volume", "101"}, "--volume needs a whole number from 0 to 100"},
        {{"--volume", "loud"}, "--volume needs a whole number from 0 to 100"},
        {{"--at-frame", "5"}, "--at-frame needs --screenshot"},
        {{"--screenshot", "s.png", "--at-frame", "0"}, "--at-frame needs a frame number"},
        {{"--frames", "10", "--screenshot", "s.png", "--at-frame", "11"}, "is after the last frame"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--planet", "17"}, "--planet needs a planet number"},
        {{"--planet", "0"}, "--planet needs a planet number"},
        {{"--ship", "X-Wing"}, "--ship needs one of"},
        {{"--headless", "--record", "r.qfr"}, "--record needs --autopilot"},
        {{"--headless", "--trace-hashes", "t.txt"}, "--trace-hashes needs --autopilot or --replay"},
        {{"--replay", "r.qfr", "--path-out", "p.json"},
         "--path-out needs --headless with --autopilot or --replay"},
        {{"--headless", "--path-out", "p.json"}, "--path-out needs --headless with --autopilot or --replay"},
        {{"--headless", "--autopilot", "--replay", "r.qfr"}, "cannot take --autopilot"},
        {{"--replay", "r.qfr", "--data-dir", "/tmp/x"}, "drop --data-dir"},
        {{"--no-video=1"}, "--no-video takes no value"},
        {{"--headless", "--autopilot", "--no-video"}, "--no-video is for played runs"},
        {{"--headless", "--replay", "r.qfr", "--no-video"}, "--no-video is for played runs"},
        {{"--autopilot", "--linger", "-1"}, "--linger needs a number of seconds"},
        {{"--autopilot", "--linger", "601"}, "--linger needs a number of seconds"},
        {{"--autopilot", "--linger", "3s"}, "--linger needs a number of seconds"},
        {{"--headless", "--linger", "3"}, "--linger is for the autopilot and replays"},
        {{"--lang", "fr"}, "--lang needs en or ko"},
        {{"--lang"}, "--lang needs a value"},
        {{"--autopilot", "--lang", "ko"}, "--lang is for played runs"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        LaunchParse parse = parseLaunchOptions(c.args);
        // Not fatal, so a wrongly accepted line is reported and the remaining rows still run.
        EXPECT_EQ(parse.outcome, LaunchParse::Outcome::Error);
        EXPECT_EQ(parse.exitStatus(), 2);
        // Searches anywhere in the message, because some parts, such as "is after the last frame",
        // come from the middle of a sentence.
        EXPECT_NE(parse.message.find(c.messagePart), std::string::npos) << parse.message;
    }
}

TEST(LaunchOptions, HelpListsEveryOption) {
    // Help wins over the rest of the line: the unknown option after it does not turn the outcome
    // into an error, and the status stays 0.
    LaunchParse parse = parseLaunchOptions({"--frames", "3", "--help", "--bogus"});
    ASSERT_EQ(parse.outcome, LaunchParse::Outcome::Help);
    EXPECT_EQ(parse.exitStatus(), 0);
    for (const char* name :
         {"--headless", "--frames", "--seed",       "--data-dir", "--assets",  "--window", "--screenshot",
          "--at-frame", "--audio",  "--autopilot",  "--planet",   "--ship",    "--record", "--replay",
          "--no-video", "--linger", "--fullscreen", "--volume",   "--verbose", "--lang",   "--help"}) {
        // Names the option in the failure, as the loop would otherwise not show which one is
        // absent from the help text.
        EXPECT_NE(parse.message.find(name), std::string::npos) << name;
    }
}

/// Runs the quillfire program with arguments; returns its exit status.
int runProgram(const std::string& arguments) {
    // The arguments are pasted into a shell command as they are, so spaces separate them and a
    // path containing a space would be split. Output is discarded, because only the status is of
    // interest.
    std::string command = std::string(QF_QUILLFIRE_EXE) + " " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. An exit code
    // lies between 0 and 255, which leaves -1 free to mean that there was no normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuillfireProgram, ExitStatusFollowsTheCommandLine) {
    TempDirectory dir;
    // Keeps the runs' data in the test's own folder. The leading space matters, since the text is
    // appended straight after other arguments.
    std::string data = " --data-dir " + dir.path();
    EXPECT_EQ(runProgram("--help"), 0);
    EXPECT_EQ(runProgram("--bogus" + data), 2);
    EXPECT_EQ(runProgram("--headless --frames nope" + data), 2);
    // Five frames make the run end by itself; without a limit the call would wait much longer.
    EXPECT_EQ(runProgram("--headless --frames 5" + data), 0);
}

TEST(QuillfireProgram, HeadlessScreenshotIsAPngOfTheWindowSize) {
    // A machine that cannot draw offscreen skips the test instead of failing it.
    if (!engine::OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
    TempDirectory dir;
    std::string shot = dir.file("shot.png");
    // 270x480 is half the default window each way, so a picture of that size shows that --window
    // reached the renderer.
    int status = runProgram("--headless --window 270x480 --screenshot " + shot + " --at-frame 3 --data-dir " +
                            dir.path());
    PngHeader header = PngHeader::read(shot);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(header.width, 270u);
    EXPECT_EQ(header.height, 480u);
}

} // namespace
