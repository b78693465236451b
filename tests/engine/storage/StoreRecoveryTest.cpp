// Damaged stores are restored from their last good copy, or their loss is reported: a store emptied,
// a write-ahead log cut short, emptied or bit-flipped under its last commit, the boards emptied. Each
// report is made once, and the player's words for it say what came back and what did not.

#include "engine/storage/StoreRecovery.h"
#include "engine/base/Log.h"
#include "engine/storage/ScoreTable.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/TempDirectory.h"
#include "platform/RecoveryNotice.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Settings;
using engine::StoreRecovery;

namespace {

namespace fs = std::filesystem;

class StoreRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        StoreRecovery::take();
    }
    void TearDown() override { engine::Log::setQuiet(false); }

    // A run ends and the game closes: the coins are committed and the last good copy taken.
    void closeWithCoins(int coins) {
        auto store = Settings::open(path);
        store->setInt("coins", coins);
        store->flush();
    }

    // A later run commits its coins and the process dies before the store closes: the commit is in
    // the write-ahead log only, and the copy does not hold it.
    void commitAndDie(int coins) {
        pid_t child = fork();
        if (child == 0) {
            auto store = Settings::open(path);
            store->setInt("coins", coins);
            store->flush();
            store->waitForWrites();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::vector<StoreRecovery::Report> reopenAndReport(int& coins) {
        coins = Settings::open(path)->getInt("coins", -1);
        return StoreRecovery::take();
    }

    TempDirectory dir;
    std::string path = dir.file("settings.db");
    std::string wal = path + "-wal";
};

void cutTo(const std::string& file, uintmax_t size) {
    fs::resize_file(file, size);
}

void flipByteAt(const std::string& file, uintmax_t offset) {
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    stream.seekg(std::streamoff(offset));
    char byte = 0;
    stream.read(&byte, 1);
    stream.seekp(std::streamoff(offset));
    byte = char(byte ^ 0x10);
    stream.write(&byte, 1);
}

} // namespace

// The last commit lived in the log only; whatever happens to the log or the store, the copy's coins
// come back and the report says the last run is lost.
TEST_F(StoreRecoveryTest, ALostLastCommitRestoresTheCopyAndSaysTheLastRunIsLost) {
    const struct {
        const char* name;
        void (*damage)(const std::string& path, const std::string& wal);
    } cases[] = {
        {"store cut to 0 bytes",
         [](const std::string& path, const std::string& wal) {
             cutTo(path, 0);
             fs::remove(wal);
             fs::remove(path + "-shm");
         }},
        {"log cut in half",
         [](const std::string&, const std::string& wal) { cutTo(wal, fs::file_size(wal) / 2); }},
        {"log emptied", [](const std::string&, const std::string& wal) { cutTo(wal, 0); }},
        {"log bit-flipped in its last frame",
         [](const std::string&, const std::string& wal) { flipByteAt(wal, fs::file_size(wal) - 100); }},
        {"log bit-flipped in its first frame",
         [](const std::string&, const std::string& wal) { flipByteAt(wal, 32 + 24 + 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        closeWithCoins(10);
        commitAndDie(25);
        ASSERT_TRUE(fs::exists(wal));
        ASSERT_GT(fs::file_size(wal), 0u);
        c.damage(path, wal);
        int coins = 0;
        std::vector<StoreRecovery::Report> reports = reopenAndReport(coins);
        EXPECT_EQ(coins, 10);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].copyTime.has_value());
        EXPECT_TRUE(reports[0].lost);
        EXPECT_EQ(reports[0].path, path);
    }
}

// A damaged log is only a loss when the last commit was in it: a store closed cleanly has nothing
// there, and a sound store opened again reports nothing.
TEST_F(StoreRecoveryTest, ASoundStoreReportsNothingAndAnEmptiedOneComesBackWhole) {
    closeWithCoins(10);
    int coins = 0;
    EXPECT_TRUE(reopenAndReport(coins).empty());
    EXPECT_EQ(coins, 10);
    commitAndDie(25);
    EXPECT_TRUE(reopenAndReport(coins).empty()) << "an intact log is replayed, not a loss";
    EXPECT_EQ(coins, 25);

    // Closed cleanly (the copy holds everything), then emptied: restored, nothing lost, told once.
    closeWithCoins(30);
    cutTo(path, 0);
    std::vector<StoreRecovery::Report> reports = reopenAndReport(coins);
    EXPECT_EQ(coins, 30);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].copyTime.has_value());
    EXPECT_FALSE(reports[0].lost);
    EXPECT_FALSE(reports[0].movedAside.empty());
    EXPECT_TRUE(fs::exists(reports[0].movedAside)) << "the damaged file is kept aside";
    EXPECT_TRUE(reopenAndReport(coins).empty()) << "the player is told once";
    EXPECT_EQ(coins, 30);
}

// Without a copy to restore, the loss is still reported.
TEST_F(StoreRecoveryTest, AStoreLostWithoutACopyIsReported) {
    commitAndDie(25); // the first commit ever, and the process died: no copy was taken
    ASSERT_FALSE(fs::exists(engine::SqliteDatabase::copyPath(path)));
    cutTo(path, 0);
    fs::remove(wal);
    fs::remove(path + "-shm");
    int coins = 0;
    std::vector<StoreRecovery::Report> reports = reopenAndReport(coins);
    EXPECT_EQ(coins, -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].copyTime.has_value());
    EXPECT_TRUE(reports[0].lost);
    EXPECT_TRUE(reports[0].empty);
}

TEST_F(StoreRecoveryTest, EmptiedBoardsComeBackFromTheirCopy) {
    const std::string boards = dir.file("scores.db");
    {
        auto table = engine::ScoreTable::open(boards);
        ASSERT_TRUE(table->submit("conquest", 5));
        ASSERT_TRUE(table->submit("conquest", 9));
    }
    cutTo(boards, 0);
    fs::remove(boards + "-wal");
    fs::remove(boards + "-shm");
    auto table = engine::ScoreTable::open(boards);
    EXPECT_EQ(table->best("conquest").value_or(-1), 9);
    EXPECT_EQ(table->top("conquest", 10).size(), 2u);
    std::vector<StoreRecovery::Report> reports = StoreRecovery::take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].copyTime.has_value());
    EXPECT_FALSE(reports[0].lost);
}

// The player's notice, in English and Korean, with the copy's local date and time.
TEST(RecoveryNoticeTest, SaysWhatWasRestoredAndWhatWasLostInBothLanguages) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 21;
    local.tm_min = 40;
    local.tm_isdst = -1;
    std::time_t copyTime = std::mktime(&local);
    const struct {
        StoreRecovery::Report report;
        const char* english;
        const char* korean;
    } cases[] = {
        {{"/d/settings.db", copyTime, true, false, ""},
         "Progress restored from the copy of 2026-12-31 21:40; the last run could not be recovered",
         "2026-12-31 21:40 사본에서 진행 상황을 복구했습니다. 마지막 플레이는 복구하지 못했습니다"},
        {{"/d/settings.db", copyTime, false, false, ""},
         "Progress restored from the copy of 2026-12-31 21:40",
         "2026-12-31 21:40 사본에서 진행 상황을 복구했습니다"},
        {{"/d/settings.db", std::nullopt, true, true, ""},
         "Saved progress could not be recovered and no copy of it was kept",
         "저장된 진행 상황을 복구하지 못했고 남은 사본도 없습니다"},
        {{"/d/settings.db", std::nullopt, true, false, ""},
         "The last run could not be recovered",
         "마지막 플레이는 복구하지 못했습니다"},
        {{"/d/scores.db", copyTime, true, false, ""},
         "Local leaderboards restored from the copy of 2026-12-31 21:40; the last scores could not be "
         "recovered",
         "2026-12-31 21:40 사본에서 로컬 리더보드를 복구했습니다. 마지막 점수는 복구하지 못했습니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(RecoveryNotice::detail(c.report, 0), c.english);
        EXPECT_EQ(RecoveryNotice::detail(c.report, 1), c.korean);
    }
}
