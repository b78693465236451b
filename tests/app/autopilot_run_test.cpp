// The autopilot plays whole planets in-process through touches only; its recorded runs replay to the
// same summary, and a replay that no longer matches the game (a changed hash, another build) is
// caught with a clear message.

#include "app/autopilot/PilotSession.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/render/PngHeader.h"
#include "engine/render/headless/OffscreenRenderer.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs whole battles headlessly through PilotSession::runHeadless and judges each by its status,
// message and summary. In the cases here status 0 means the run went through, 2 that a replay or a
// screenshot request was refused, and 3 that a replay desynced. The tests start from options(),
// adjust a few fields, and hand any recorded file to replay(), which plays it in the same process.
// The replay tests for planet 2 share one recording held in static members, which
// TearDownTestSuite releases.
class AutopilotRunTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
    // The runs here pass fixed seeds, and the entropy source is process-wide, so it is put back on
    // the random device for whichever test follows.
    void TearDown() override { engine::Entropy::useRandomDevice(); }

    static PilotOptions options(_planetid planet, uint32_t seed) {
        PilotOptions o;
        o.host.headless = true;
        o.host.seed = seed;
        o.host.defaultAssetsDir = QF_ASSET_DIR;
        o.planet = planet;
        o.out = nullptr;
        return o;
    }
    // The planet and seed handed to options() are placeholders. The seed is cleared again, and a
    // planet 2 recording plays correctly although PLANET_1 is given, so the replay file decides
    // both.
    static PilotResult replay(const std::string& path) {
        PilotOptions o = options(PLANET_1, 0);
        o.host.seed.reset();
        o.replayPath = path;
        return PilotSession::runHeadless(o);
    }
    /// Planet 2 with seed 11, recorded by the first replay test of the suite and shared by the
    /// others; each test plays a copy in its own directory so it may damage it.
    std::string recordPlanetTwo(PilotResult& recorded) {
        // Only the first caller pays for the run. A failed run is kept as well, so callers assert
        // recorded.status before relying on the file.
        if (recordedRun == nullptr) {
            recording = new TempDirectory();
            PilotOptions o = options(PLANET_2, 11);
            o.recordPath = recording->file("run.qfr");
            recordedRun = new PilotResult(PilotSession::runHeadless(o));
        }
        recorded = *recordedRun;
        std::string path = dir.file("run.qfr");
        // copy_file throws if the target exists, so a test may call this once; gtest builds a new
        // fixture, and with it a new dir, for each test.
        std::filesystem::copy_file(recording->file("run.qfr"), path);
        return path;
    }
    // AutopilotClearTest inherits this, so it also runs after suites that recorded nothing, where
    // deleting null does nothing. Resetting the pointers lets a later suite record afresh instead
    // of reading freed memory.
    static void TearDownTestSuite() {
        delete recordedRun;
        delete recording;
        recordedRun = nullptr;
        recording = nullptr;
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on, marked as
    // failed.
    static void rewrite(const std::string& path, const engine::ReplayFile& file) {
        std::string error;
        ASSERT_TRUE(file.save(path, error)) << error;
    }

    TempDirectory dir;
    static inline TempDirectory* recording = nullptr;
    static inline PilotResult* recordedRun = nullptr;
};

} // namespace

// The enumerators count from zero, so PLANET_2 is 1 and messages and test names add one.
struct ClearedPlanet {
    _planetid planet;
    uint32_t seed;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class AutopilotClearTest : public AutopilotRunTest, public ::testing::WithParamInterface<ClearedPlanet> {};

TEST_P(AutopilotClearTest, ClearsThePlanet) {
    ClearedPlanet c = GetParam();
    PilotResult result = PilotSession::runHeadless(options(c.planet, c.seed));
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(result.summary.outcome, "stage_clear")
        << "planet " << c.planet + 1 << ": " << result.summary.toJson();
    EXPECT_GT(result.summary.kills, 100);
    EXPECT_GT(result.summary.shots, 0);
    EXPECT_GT(result.summary.livesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(TutorialAndPlanetTwo, AutopilotClearTest,
                         ::testing::Values(ClearedPlanet{PLANET_1, 3}, ClearedPlanet{PLANET_2, 5}),
                         [](const ::testing::TestParamInfo<ClearedPlanet>& info) {
                             // gtest needs these names unique within an instantiation and made of
                             // letters, digits and underscores: PLANET_2 gives planet_2.
                             return "planet_" + std::to_string(info.param.planet + 1);
                         });

// The planets that need more than dodging: edge turrets (11), walls of aimed shots (13) and first
// bosses flying as ordinary enemies with their beams (15).
INSTANTIATE_TEST_SUITE_P(HardPlanets, AutopilotClearTest,
                         ::testing::Values(ClearedPlanet{PLANET_11, 1}, ClearedPlanet{PLANET_13, 2},
                                           ClearedPlanet{PLANET_15, 1}),
                         [](const ::testing::TestParamInfo<ClearedPlanet>& info) {
                             return "planet_" + std::to_string(info.param.planet + 1);
                         });

TEST_F(AutopilotRunTest, HeadlessRunsTakeTheScreenshotAskedFor) {
    if (!engine::OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
    struct Case {
        uint64_t atFrame; // 0 = the last frame
        int status;
    };
    // With the run capped at 240 frames, 120 falls inside it, 0 resolves to frame 240, and 241 is
    // one past the end and must be refused.
    for (Case c : {Case{120, 0}, Case{0, 0}, Case{241, 2}}) {
        SCOPED_TRACE(c.atFrame);
        PilotOptions o = options(PLANET_2, 5);
        o.host.frames = 240;
        o.host.screenshotPath = dir.file("shot" + std::to_string(c.atFrame) + ".png");
        o.host.screenshotFrame = c.atFrame;
        PilotResult result = PilotSession::runHeadless(o);
        EXPECT_EQ(result.status, c.status) << result.message;
        EXPECT_EQ(result.summary.frames, 240u) << "the summary is the run's, whatever the picture";
        PngHeader header = PngHeader::read(o.host.screenshotPath);
        // The refused case expects a 0 by 0 header, meaning no readable picture was left at the
        // path; the others show the default 540x960 frame.
        EXPECT_EQ(header.width, c.status == 0 ? 540u : 0u);
        EXPECT_EQ(header.height, c.status == 0 ? 960u : 0u);
        if (c.status != 0) {
            EXPECT_NE(result.message.find("cannot honour --at-frame 241"), std::string::npos);
        }
    }
}

TEST_F(AutopilotRunTest, LingeringRunsOnPastTheOutcomeWithTheOutcomesSummary) {
    if (!engine::OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
    PilotOptions o = options(PLANET_8, 1);
    PilotResult plain = PilotSession::runHeadless(o);
    ASSERT_EQ(plain.summary.outcome, "stage_clear") << plain.summary.toJson();
    o.lingerSeconds = 1.0;
    o.host.screenshotPath = dir.file("panel.png");
    // The frame lies past the last one of the plain run, so only lingering can reach it. The same
    // planet and seed make the outcome fall on the same frame in both runs.
    o.host.screenshotFrame = plain.summary.frames + 45; // the stage-clear panel is flying in
    PilotResult lingered = PilotSession::runHeadless(o);
    EXPECT_EQ(lingered.status, 0) << lingered.message;
    // Equal JSON includes the frame count, so the lingered frames must not be added to the
    // summary.
    EXPECT_EQ(lingered.summary.toJson(), plain.summary.toJson());
    EXPECT_EQ(PngHeader::read(o.host.screenshotPath).width, 540u);
}

TEST_F(AutopilotRunTest, FramesRunOutBeforeTheEndWhenCapped) {
    PilotOptions o = options(PLANET_2, 5);
    o.host.frames = 900;
    PilotResult result = PilotSession::runHeadless(o);
    // Reaching the cap undecided is not an error: the status stays 0 and only the outcome tells it
    // from a clear.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.summary.outcome, "frames_exhausted");
    EXPECT_EQ(result.summary.frames, 900u);
}

TEST_F(AutopilotRunTest, ARecordedRunReplaysToTheSameSummary) {
    PilotResult recorded;
    std::string path = recordPlanetTwo(recorded);
    ASSERT_EQ(recorded.status, 0) << recorded.message;
    engine::ReplayLoad load = engine::ReplayFile::load(path);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.file.seed, 11u);
    EXPECT_FALSE(load.file.events.empty());
    // Integer division: a checkpoint is due for each full interval, and a shorter remainder at the
    // end leaves none.
    EXPECT_EQ(load.file.checkpoints.size(), recorded.summary.frames / PilotSession::CHECK_FRAMES);
    // The start state is part of the replay: planet 2 was unlocked in the fresh store.
    ASSERT_EQ(load.file.settings.size(), 1u);
    EXPECT_EQ(load.file.settings[0].key, "DataCurrentPlanet");
    // The stored value counts planets from zero while the argument counts from one, so planet 2
    // appears as "1" here and "2" below.
    EXPECT_EQ(load.file.settings[0].value, "1");
    EXPECT_EQ(load.file.argument("planet"), "2");

    PilotResult played = replay(path);
    EXPECT_EQ(played.status, 0) << played.message;
    EXPECT_EQ(played.summary.toJson(), recorded.summary.toJson());
}

TEST_F(AutopilotRunTest, ReplaysThatNoLongerMatchAreCaught) {
    PilotResult recorded;
    std::string path = recordPlanetTwo(recorded);
    ASSERT_EQ(recorded.status, 0) << recorded.message;
    engine::ReplayFile file = engine::ReplayFile::load(path).file;

    engine::ReplayFile changedHash = file;
    // Checkpoints come every 300 frames, so index 2 is the third, at frame 900, where the desync
    // must be reported. One flipped bit is enough.
    changedHash.checkpoints[2].hash ^= 1;
    rewrite(path, changedHash);
    PilotResult desync = replay(path);
    EXPECT_EQ(desync.status, 3);
    EXPECT_NE(desync.message.find("desync at frame 900"), std::string::npos) << desync.message;

    // The rules number alone must cause the refusal, whatever follows it in the id, and before any
    // play: status 2, not 3.
    for (const char* otherRules :
         {"quillfire rules 0", "quillfire rules 0, profile x", "quillfire rules 0, 12.2.0"}) {
        engine::ReplayFile otherBuild = file;
        otherBuild.buildId = otherRules;
        rewrite(path, otherBuild);
        PilotResult refused = replay(path);
        EXPECT_EQ(refused.status, 2) << otherRules;
        EXPECT_NE(refused.message.find("other rules"), std::string::npos) << refused.message;
    }

    std::string bytes = file.serialize();
    // The bit is flipped in the serialized bytes and written directly, because saving through
    // rewrite() would produce a checksum that matches the change.
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    PilotResult damaged = replay(path);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.message.find("checksum"), std::string::npos) << damaged.message;
}

TEST(AutopilotProgram, RefusedReplaysEndTheProgramWithAnError) {
    TempDirectory dir;
    std::string garbage = dir.file("garbage.qfr");
    std::ofstream(garbage) << "not a replay at all";
    for (const std::string& path : {garbage, dir.file("missing.qfr")}) {
        std::string command =
            std::string(QF_QUILLFIRE_EXE) + " --headless --replay " + path + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        // WEXITSTATUS has meaning only after a normal exit, so a program killed by a signal fails
        // here first.
        ASSERT_TRUE(WIFEXITED(status)) << path;
        EXPECT_EQ(WEXITSTATUS(status), 2) << path;
    }
}

TEST_F(AutopilotRunTest, AKilledRunsTemporaryFolderIsRemovedAtTheNextStart) {
    namespace fs = std::filesystem;
    pid_t dead = fork();
    // _exit skips the exit handlers and stdio buffers inherited from the test process. Once
    // waitpid has reaped the child, its pid names a process that has ended.
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    std::string pattern = (fs::temp_directory_path() / "quillfire-pilot-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern holds the real folder
    // name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the run looks for it.
    std::ofstream(pattern + "/owner.pid") << dead << "\n";
    std::ofstream(pattern + "/settings.db") << "left by a killed run";
    PilotOptions o = options(PLANET_1, 5);
    o.host.frames = 2;
    PilotResult result = PilotSession::runHeadless(o);
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_FALSE(fs::exists(pattern));
}

// A replay names the rules and the determinism profile, not the compiler: every build of the same
// rules and profile plays it.
TEST_F(AutopilotRunTest, ReplaysAreIdentifiedByRulesAndProfileNotCompiler) {
    std::string id = PilotSession::buildId();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(id.rfind("quillfire rules ", 0), 0u) << id;
    EXPECT_NE(id.find(", profile "), std::string::npos) << id;
    EXPECT_EQ(id.find(__VERSION__), std::string::npos) << id;
    EXPECT_TRUE(PilotSession::plays(id));
    // One extra character is refused, so the id is compared to its very end and not just by
    // prefix.
    EXPECT_FALSE(PilotSession::plays(id + "x"));
    EXPECT_FALSE(PilotSession::plays(""));
}

// The layout follows the frame's shape, so a run recorded in a phone-shaped frame plays back in that
// frame, not the default one (it used to desync at the first check).
TEST_F(AutopilotRunTest, AReplayPlaysInTheFrameItWasRecordedIn) {
    PilotOptions o = options(PLANET_2, 11);
    o.host.windowWidth = 390;
    o.host.windowHeight = 844;
    // At 300 frames a checkpoint, 900 frames give the replay three hashes to match.
    o.host.frames = 900;
    o.recordPath = dir.file("phone.qfr");
    PilotResult recorded = PilotSession::runHeadless(o);
    ASSERT_EQ(recorded.status, 0) << recorded.message;
    engine::ReplayLoad load = engine::ReplayFile::load(o.recordPath);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.file.frameWidth, 390);
    EXPECT_EQ(load.file.frameHeight, 844);

    PilotResult played = replay(o.recordPath); // the default 540x960 options
    EXPECT_EQ(played.status, 0) << played.message;
    EXPECT_EQ(played.summary.toJson(), recorded.summary.toJson());
}
