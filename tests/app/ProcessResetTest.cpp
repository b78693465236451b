// Two runs in one process with one seed play exactly as the same run in two new processes: every
// process-wide value the game keeps between runs (the bosses' move counters among them) is enrolled
// with the one process reset the autopilot calls before each run.

#include "app/autopilot/PilotSession.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr uint32_t kSeed = 808;
constexpr int kFrames = 2400; ///< well into the first boss's fight

/// The hashes a recorded run checked every few hundred frames, and how it ended.
struct Trace {
    std::vector<uint64_t> hashes;
    std::string summary;
};

Trace traceOf(const std::string& path) {
    engine::ReplayLoad load = engine::ReplayFile::load(path);
    EXPECT_TRUE(load.ok) << path << ": " << load.error;
    Trace trace;
    for (const auto& checkpoint : load.file.checkpoints) trace.hashes.push_back(checkpoint.hash);
    trace.summary = load.file.summary;
    return trace;
}

class ProcessResetTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
    void TearDown() override { engine::Entropy::useRandomDevice(); }

    Trace runInThisProcess(const std::string& name) {
        PilotOptions o;
        o.host.headless = true;
        o.host.seed = kSeed;
        o.host.frames = kFrames;
        o.host.defaultAssetsDir = QF_ASSET_DIR;
        o.planet = PLANET_8;
        o.out = nullptr;
        o.recordPath = dir.file(name);
        PilotResult result = PilotSession::runHeadless(o);
        EXPECT_EQ(result.status, 0) << result.message;
        return traceOf(o.recordPath);
    }

    Trace runInNewProcess(const std::string& name) {
        std::string path = dir.file(name);
        std::string command = std::string(QF_QUILLFIRE_EXE) + " --headless --autopilot --planet 8 --seed " +
                              std::to_string(kSeed) + " --frames " + std::to_string(kFrames) + " --record '" +
                              path + "' >/dev/null 2>&1";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return traceOf(path);
    }

    TempDirectory dir;
};

} // namespace

TEST_F(ProcessResetTest, TwoRunsInOneProcessEqualTwoNewProcesses) {
    Trace fresh = runInNewProcess("fresh.qfr");
    ASSERT_FALSE(fresh.hashes.empty());
    EXPECT_EQ(runInNewProcess("fresh_again.qfr").hashes, fresh.hashes) << "a new process is not reproducible";
    for (const char* name : {"first.qfr", "second.qfr"}) {
        Trace inProcess = runInThisProcess(name);
        EXPECT_EQ(inProcess.hashes, fresh.hashes) << name;
        EXPECT_EQ(inProcess.summary, fresh.summary) << name;
    }
}
