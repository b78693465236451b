#include "platform/online/RunOutbox.h"

#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(RunOutbox, KeepsRunsUntilRemovedOncePerContentOldestFirst) {
    TempDirectory dir;
    RunOutbox outbox(dir.file("outbox"));
    EXPECT_TRUE(outbox.pending().empty()); // no folder yet
    std::string error;
    std::string first = outbox.add("replay one", error);
    ASSERT_NE(first, "") << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string second = outbox.add("replay two", error);
    EXPECT_EQ(outbox.add("replay one", error), first);
    EXPECT_EQ(outbox.pending(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(outbox.read(first), "replay one");
    // Another instance over the same folder sees the same runs.
    RunOutbox other(dir.file("outbox"));
    EXPECT_EQ(other.pending().size(), 2u);
    other.remove(first);
    EXPECT_EQ(outbox.pending(), (std::vector<std::string>{second}));
    EXPECT_EQ(outbox.read(first), "");
}

TEST(RunOutbox, AHalfWrittenRunIsNeverListedAndARefusedOneIsSetAside) {
    TempDirectory dir;
    RunOutbox outbox(dir.file("outbox"));
    std::string error;
    std::string kept = outbox.add("a whole replay", error);
    // What a program killed mid-write leaves: its temporary file.
    std::ofstream(dir.file("outbox/.0123456789abcdef.qfr.999")) << "a half";
    EXPECT_EQ(outbox.pending(), (std::vector<std::string>{kept}));
    outbox.setAside(kept, "the run desynced at frame 300");
    EXPECT_TRUE(outbox.pending().empty());
    std::ifstream reason(dir.file("outbox/refused/" + kept + ".reason.txt"));
    std::string line;
    std::getline(reason, line);
    EXPECT_EQ(line, "the run desynced at frame 300");
    EXPECT_TRUE(std::filesystem::exists(dir.file("outbox/refused/" + kept)));
}

// A full disk, as the file-size limit makes one for a child process: the run is refused in words, no
// half-written run is left to be listed, and the runs already kept stay.
TEST(RunOutbox, AFullDiskRefusesTheRunAndLeavesNoHalfOfIt) {
    TempDirectory dir;
    RunOutbox outbox(dir.file("outbox"));
    std::string error;
    std::string kept = outbox.add("small", error);
    ASSERT_NE(kept, "");
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG instead of killing
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string refused = outbox.add(std::string(4096, 'r'), error);
        bool ok = refused.empty() && error.find("cannot keep the run") != std::string::npos &&
                  outbox.pending() == std::vector<std::string>{kept};
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(outbox.pending(), (std::vector<std::string>{kept}));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("outbox")))
        ++files;
    EXPECT_EQ(files, 1u) << "the refused run left a temporary file behind";
}

} // namespace
