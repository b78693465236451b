// The program's promises about its data folder: several instances on one folder lose nothing, and a
// folder or resource pack that cannot be used stops the program before it plays.

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "progress/StoredKeys.h"
#include "support/ProgramRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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
        EXPECT_EQ(runProgram("--headless --autopilot --data-dir " + folder, scratch, &autopilotOutput), 2);
        EXPECT_EQ(autopilotOutput.find("[autopilot]"), std::string::npos) << "it played";
        // The launch check decides, in one line; the store's own open says nothing before it.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

namespace {

/// A test running as root is not stopped by file modes: the program then runs as nobody, in
/// folders anyone may use.
ProgramStart startAsAPlayer(const TempDirectory& scratch) {
    ProgramStart start;
    start.workDirectory = scratch.path();
    start.env = {{"XDG_DATA_HOME", scratch.file("home")}, {"HOME", scratch.file("home")}};
    if (geteuid() == 0) start.user = 65534;
    return start;
}

void openToAnyone(const std::string& folder) {
    fs::permissions(folder, fs::perms::all);
}

} // namespace

// SQLite opens a write-protected store read-only without a word: a named folder then stops with one
// line, and the default folder plays from memory (with what the store holds) and says progress will
// not be kept.
TEST(DataSafety, AReadOnlyStoreInAWritableFolderIsNotPlayedAsIfItSaved) {
    TempDirectory scratch;
    openToAnyone(scratch.path());
    for (const std::string& folder : {scratch.file("named"), scratch.file("home/quillfire")}) {
        fs::create_directories(folder);
        {
            engine::Log::setQuiet(true);
            auto store = engine::Settings::open(folder + "/settings.db");
            store->setInt(keys::DataTotalCoinCount, 77);
            engine::Log::setQuiet(false);
        }
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::all);
        fs::permissions(folder + "/settings.db",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        openToAnyone(folder);
    }
    openToAnyone(scratch.file("home"));
    ProgramRun named = runQuillfire({"--headless", "--frames", "3", "--data-dir", scratch.file("named")},
                                    startAsAPlayer(scratch));
    EXPECT_EQ(named.exitStatus, 2) << named.output;
    EXPECT_NE(named.output.find("read-only"), std::string::npos) << named.output;
    EXPECT_EQ(named.lineCount(), 1u) << named.output;

    ProgramRun byDefault = runQuillfire({"--headless", "--frames", "3"}, startAsAPlayer(scratch));
    EXPECT_EQ(byDefault.exitStatus, 0) << byDefault.output;
    EXPECT_NE(byDefault.output.find("progress will not be kept"), std::string::npos) << byDefault.output;
    EXPECT_NE(byDefault.output.find("read-only"), std::string::npos) << byDefault.output;
}

// The write probe's own file is the game's: a link planted there is removed (not what it points to)
// and the game plays. A link planted for the store's log is refused, and the line names it and says
// what to remove.
TEST(DataSafety, APlantedLinkIsRemovedFromTheProbeAndNamedForTheStore) {
    TempDirectory scratch;
    const std::string data = scratch.file("data");
    const std::string target = scratch.file("precious.txt");
    fs::create_directories(data);
    { std::ofstream(target) << "keep me"; }
    fs::create_symlink(target, data + "/.write-check");
    std::string output;
    EXPECT_EQ(runProgram("--headless --frames 3 --data-dir " + data, scratch, &output), 0) << output;
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(data + "/.write-check")));
    EXPECT_EQ(readFile(target), "keep me");

    for (const char* planted : {"settings.db-wal", "settings.db-shm"}) {
        SCOPED_TRACE(planted);
        const std::string link = data + "/" + planted;
        fs::create_symlink(target, link);
        EXPECT_EQ(runProgram("--headless --frames 3 --data-dir " + data, scratch, &output), 2);
        EXPECT_NE(output.find(link), std::string::npos) << output;
        EXPECT_NE(output.find("remove that link"), std::string::npos) << output;
        EXPECT_EQ(readFile(target), "keep me");
        fs::remove(link);
        EXPECT_EQ(runProgram("--headless --frames 3 --data-dir " + data, scratch, &output), 0)
            << "removing the link is the way out: " << output;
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
