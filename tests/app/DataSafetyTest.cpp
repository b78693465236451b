// The program's promises about its data folder: several instances on one folder lose nothing, and a
// folder or resource pack that cannot be used stops the program before it plays.

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "progress/StoredKeys.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The kills and coins of one finished autopilot run, read from its summary line.
struct RunFigures {
    // Stays false when no summary line was found, which tells a run without a result from one that
    // ended with zero kills.
    bool finished = false;
    long kills = 0;
    long coins = 0;
};

RunFigures figuresOf(const std::string& output) {
    std::smatch match;
    RunFigures figures;
    // The dot matches no line break, so outcome, kills and coins must stand on one line in this
    // order, with coins directly after kills. Group 1 is the outcome; the figures are groups 2 and
    // 3.
    static const std::regex summary(
        R"re("outcome":"(stage_clear|game_over)".*"kills":(\d+),"coins":(\d+))re");
    if (std::regex_search(output, match, summary)) {
        figures.finished = true;
        figures.kills = std::stol(match[2]);
        figures.coins = std::stol(match[3]);
    }
    return figures;
}

// Binary mode keeps the bytes exact, which the resource pack test needs to put a damaged file
// back. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the program; returns its exit status, with stdout and stderr in `output`.
int runProgram(const std::string& arguments, const TempDirectory& scratch, std::string* output = nullptr) {
    std::string capture = scratch.file("output.txt");
    // The line goes through the shell unquoted, so paths in it must not contain spaces. Each run
    // overwrites the capture file of the one before.
    std::string command = std::string(QF_QUILLFIRE_EXE) + " " + arguments + " >" + capture + " 2>&1";
    int status = std::system(command.c_str());
    if (output) *output = readFile(capture);
    // A program ended by a signal gives -1, so a crash cannot pass for one of the expected
    // statuses 0 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Four autopilot runs at once on one folder, twice over: every run's kills and coins are stored.
TEST(DataSafety, SeveralInstancesOnOneFolderLoseNoRun) {
    TempDirectory data;
    constexpr int kInstances = 4, kRounds = 2;
    long kills = 0, coins = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<FILE*> runs;
        for (int i = 0; i < kInstances; ++i) {
            // Each run gets its own seed: 1 to 4 in the first round, 5 to 8 in the second.
            std::string command =
                std::string(QF_QUILLFIRE_EXE) + " --headless --autopilot --planet 1 --seed " +
                std::to_string(round * kInstances + i + 1) + " --data-dir " + data.path() + " 2>/dev/null";
            // popen does not wait, so all the instances of a round are started before the first
            // output is read.
            runs.push_back(popen(command.c_str(), "r"));
            ASSERT_NE(runs.back(), nullptr);
        }
        for (FILE* run : runs) {
            std::string output;
            char buffer[4096];
            // Reads to the end before pclose waits for the exit; a child blocked on a full pipe
            // would otherwise never finish.
            for (size_t got; (got = fread(buffer, 1, sizeof buffer, run)) > 0;) output.append(buffer, got);
            EXPECT_EQ(pclose(run), 0);
            RunFigures figures = figuresOf(output);
            ASSERT_TRUE(figures.finished) << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
            kills += figures.kills;
            coins += figures.coins;
        }
    }
    engine::Log::setQuiet(true);
    // Opened only after every child has ended. The second round adds to the totals of the first,
    // so a run that overwrote instead of adding would show up here too.
    auto store = engine::Settings::open(data.file("settings.db"));
    EXPECT_EQ(store->getInt(keys::DataKillCount), kills);
    EXPECT_EQ(store->getInt(keys::DataTotalCoinCount), coins);
    EXPECT_EQ(store->getInt(keys::DataRunCount), kInstances * kRounds);
    engine::Log::setQuiet(false);
}

// Tries a plain file, a path below that file, and a folder name of 300 characters, more than the
// usual limit of 255 for one name.
TEST(DataSafety, ANamedDataFolderThatCannotKeepProgressStopsBeforePlaying) {
    TempDirectory scratch;
    { std::ofstream(scratch.file("a-file")) << "not a folder"; }
    const std::string tooLong = scratch.path() + "/" + std::string(300, 'd');
    for (const std::string& folder : {scratch.file("a-file"), scratch.file("a-file/below"), tooLong}) {
        SCOPED_TRACE(folder.substr(0, 80));
        std::string output;
        EXPECT_EQ(runProgram("--headless --frames 5 --data-dir " + folder, scratch, &output), 2);
        EXPECT_NE(output.find("quillfire: the data folder"), std::string::npos) << output;
        std::string autopilotOutput;
        // The autopilot run must stop as early as the plain one: not even its first tagged line
        // may appear.
        EXPECT_EQ(runProgram("--headless --autopilot --data-dir " + folder, scratch, &autopilotOutput), 2);
        EXPECT_EQ(autopilotOutput.find("[autopilot]"), std::string::npos) << "it played";
    }
}

// Works on a copy of the assets and damages one file at a time.
TEST(DataSafety, AnIncompleteResourcePackStopsNamingTheFile) {
    TempDirectory scratch;
    const std::string pack = scratch.file("pack");
    fs::copy(QF_ASSET_DIR, pack, fs::copy_options::recursive);
    // `remove` deletes the file; otherwise it stays in place with unreadable content, so both a
    // missing and a broken file are covered.
    const struct {
        const char* file;
        bool remove;
    } cases[] = {{"atlas_1.plist", true}, {"atlas_2.png", false}, {"hanna.ttf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string target;
        // The cases give bare names, so the whole tree is searched for the file.
        for (const auto& entry : fs::recursive_directory_iterator(pack))
            if (entry.path().filename() == c.file) target = entry.path().string();
        ASSERT_FALSE(target.empty());
        std::string saved = readFile(target);
        if (c.remove)
            fs::remove(target);
        else
            std::ofstream(target, std::ios::binary | std::ios::trunc) << "broken";
        std::string output;
        EXPECT_EQ(runProgram("--headless --frames 5 --assets " + pack + " --data-dir " + scratch.file("data"),
                             scratch, &output),
                  2);
        EXPECT_NE(output.find(c.file), std::string::npos) << output;
        // Puts the file back, so that the next case again has just one damaged file.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << saved;
    }
    // With everything restored the same command succeeds, which shows that the failures above came
    // from the damaged files.
    EXPECT_EQ(
        runProgram("--headless --frames 5 --assets " + pack + " --data-dir " + scratch.file("data"), scratch),
        0);
}
