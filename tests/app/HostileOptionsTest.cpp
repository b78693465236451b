// Every option of the command line given odd values: the program ends with status 0 or 2 (a clear
// line), never by a signal, never hangs, and never echoes a control byte to the terminal raw.

#include "engine/storage/TempDirectory.h"
#include "fuzz/FuzzBudget.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

/// One option and what it needs beside it to get past the options' own cross-checks.
struct OptionCase {
    const char* name;
    bool takesValue;
    std::vector<std::string> company;
};

const std::vector<OptionCase>& optionCases() {
    static const std::vector<OptionCase> cases{
        {"--headless", false, {}},
        {"--autopilot", false, {}},
        {"--frames", true, {}},
        {"--seed", true, {}},
        {"--data-dir", true, {}},
        {"--assets", true, {}},
        {"--window", true, {}},
        {"--fullscreen", false, {}},
        {"--volume", true, {}},
        {"--verbose", false, {}},
        {"--screenshot", true, {}},
        {"--at-frame", true, {"--screenshot", "shot.png"}},
        {"--linger", true, {"--autopilot"}},
        {"--audio", true, {}},
        {"--planet", true, {"--autopilot"}},
        {"--ship", true, {"--autopilot"}},
        {"--record", true, {"--autopilot"}},
        {"--replay", true, {}},
        {"--no-video", false, {}},
        {"--lang", true, {}},
        {"--help", false, {}},
    };
    return cases;
}

class HostileOptions : public ::testing::TestWithParam<OptionCase> {
  protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo(scratch.file("fifo").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(scratch.file("home").c_str(), 0700), 0);
    }

    // The values every option is given: empty, long, control bytes, not UTF-8, a folder, a file that
    // does not exist, a FIFO (which nothing ever writes to).
    std::vector<std::string> oddValues() const {
        return {"",
                std::string(300, 'a'),
                std::string(5000, 'b'),
                "\x1b[2J\x1b]0;title\x07\r\n",
                "\xff\xfe\xc0\xaf",
                scratch.path(),
                scratch.file("missing/none.qfr"),
                scratch.file("fifo")};
    }

    /// Runs the program headless for a few frames with `option` and `value` given last.
    ProgramRun runWith(const OptionCase& option, const std::string& value) const {
        std::vector<std::string> arguments{"--headless", "--frames", "3"};
        arguments.insert(arguments.end(), option.company.begin(), option.company.end());
        if (option.takesValue) {
            arguments.push_back(option.name);
            arguments.push_back(value);
        } else {
            arguments.push_back(std::string(option.name) + "=" + value);
        }
        ProgramStart start;
        start.workDirectory = scratch.path();
        // The default data folder is this test's own, never the machine's.
        start.env = {{"XDG_DATA_HOME", scratch.file("home")}, {"HOME", scratch.file("home")}};
        return runQuillfire(arguments, start);
    }

    static void expectAClearEnd(const ProgramRun& run, const std::string& shown) {
        SCOPED_TRACE(shown);
        EXPECT_FALSE(run.timedOut) << "it hung";
        EXPECT_EQ(run.signal, 0) << "it was ended by a signal: " << run.output;
        ASSERT_TRUE(run.exitStatus.has_value());
        EXPECT_TRUE(*run.exitStatus == 0 || *run.exitStatus == 2) << *run.exitStatus << ": " << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "an escape byte reached the terminal";
    }

    TempDirectory scratch;
};

std::string shown(const std::string& value) {
    std::string text = value.substr(0, 60);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return "value \"" + text + "\" (" + std::to_string(value.size()) + " bytes)";
}

TEST_P(HostileOptions, OddValuesEndWithACleanStatus) {
    for (const std::string& value : oddValues()) expectAClearEnd(runWith(GetParam(), value), shown(value));
    // The FIFO is still there and was never opened for writing by the program (it would hang).
    struct stat info {};
    EXPECT_EQ(::lstat(scratch.file("fifo").c_str(), &info), 0);
}

// `make fuzz` runs more: random bytes as the value of random options.
TEST(HostileOptionsFuzz, RandomValuesEndWithACleanStatus) {
    const std::vector<OptionCase>& cases = optionCases();
    std::mt19937 random(FuzzBudget::seed());
    int runs = FuzzBudget::iterations(8);
    TempDirectory scratch;
    ASSERT_EQ(::mkdir(scratch.file("home").c_str(), 0700), 0);
    for (int i = 0; i < runs; ++i) {
        const OptionCase& option = cases[random() % cases.size()];
        std::string value(random() % 64, '\0');
        for (char& c : value) c = char(random() % 256);
        std::vector<std::string> arguments{"--headless", "--frames", "3"};
        arguments.insert(arguments.end(), option.company.begin(), option.company.end());
        arguments.push_back(option.takesValue ? std::string(option.name)
                                              : std::string(option.name) + "=" + value);
        if (option.takesValue) arguments.push_back(value);
        ProgramStart start;
        start.workDirectory = scratch.path();
        start.env = {{"XDG_DATA_HOME", scratch.file("home")}, {"HOME", scratch.file("home")}};
        ProgramRun run = runQuillfire(arguments, start);
        SCOPED_TRACE(FuzzBudget::where(i) + " " + option.name);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0) << run.output;
        ASSERT_TRUE(run.exitStatus.has_value());
        EXPECT_TRUE(*run.exitStatus == 0 || *run.exitStatus == 2) << *run.exitStatus << ": " << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    }
}

// The autopilot's runs keep their data in the temporary folder ($TMPDIR): one that does not exist, or
// holds a planted run folder whose owner file is a FIFO, neither stops nor stalls it.
TEST(HostileTemporaryFolder, NeitherStallsNorAbortsTheAutopilot) {
    TempDirectory scratch;
    ASSERT_EQ(::mkdir(scratch.file("home").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(scratch.file("quillfire-pilot-planted").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(scratch.file("quillfire-pilot-planted/owner.pid").c_str(), 0600), 0);
    for (const std::string& folder : {scratch.path(), scratch.file("missing")}) {
        SCOPED_TRACE(folder);
        ProgramStart start;
        start.workDirectory = scratch.path();
        start.env = {{"TMPDIR", folder}, {"XDG_DATA_HOME", scratch.file("home")}};
        start.timeLimitSeconds = 60;
        ProgramRun run = runQuillfire({"--headless", "--autopilot", "--frames", "3"}, start);
        EXPECT_FALSE(run.timedOut) << "it hung";
        EXPECT_EQ(run.exitStatus, 0) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOption, HostileOptions, ::testing::ValuesIn(optionCases()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (c != '-') name += c;
                             return name;
                         });

} // namespace
