// The settings store under several processes, a full disk, a kill between two changes and a planted
// symbolic link.

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsTransaction.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteSettings.h"
#include "engine/storage/SqliteStatement.h"
#include "engine/storage/TempDirectory.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::Settings;
using engine::SettingsTransaction;
using engine::SqliteSettings;

namespace {

class SettingsSafetyTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(true); }
    void TearDown() override { engine::Log::setQuiet(false); }

    /// Runs `body` in `count` child processes at once; true when every child exited 0.
    template <class Body> bool inProcesses(int count, Body body) {
        std::vector<pid_t> children;
        for (int i = 0; i < count; ++i) {
            pid_t pid = fork();
            if (pid == 0) _exit(body(i));
            children.push_back(pid);
        }
        bool allOk = true;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            allOk = allOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return allOk;
    }

    TempDirectory dir;
    std::string dbPath = dir.file("settings.db");
};

} // namespace

// Each process reads (leaving no stale snapshot behind), then adds to two counters in one
// transaction, as the end of a run does; nothing may be lost.
TEST_F(SettingsSafetyTest, SeveralProcessesAddUpExactly) {
    constexpr int kProcesses = 4, kRounds = 40;
    { Settings::open(dbPath)->setInt("kills", 0); }
    bool ok = inProcesses(kProcesses, [&](int) {
        auto store = Settings::open(dbPath);
        for (int round = 0; round < kRounds; ++round) {
            (void)store->getInt("kills");
            SettingsTransaction run(*store);
            store->setInt("kills", store->getInt("kills") + 3);
            store->setInt("coins", store->getInt("coins") + 1);
            store->flush();
        }
        return store->problem().empty() && static_cast<SqliteSettings&>(*store).unsavedCount() == 0 ? 0 : 1;
    });
    EXPECT_TRUE(ok);
    auto store = Settings::open(dbPath);
    EXPECT_EQ(store->getInt("kills"), 3 * kProcesses * kRounds);
    EXPECT_EQ(store->getInt("coins"), kProcesses * kRounds);
}

// Instances started together all open a store that does not exist yet: the first to create it
// must not leave the others "locked" out and keeping their progress in memory only.
TEST_F(SettingsSafetyTest, SeveralProcessesOpeningANewStoreAtOnceAllKeepIt) {
    constexpr int kProcesses = 8, kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        std::string path = dir.file("fresh-" + std::to_string(round) + ".db");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                close(gate[1]);
                char none;
                (void)read(gate[0], &none, 1); // returns when the parent closes the gate: all start at once
                auto store = Settings::open(path);
                store->setInt("instance-" + std::to_string(i), i + 1);
                store->flush();
                store->waitForWrites();
                _exit(store->problem().empty() ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        int failed = 0;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        }
        ASSERT_EQ(failed, 0) << "round " << round;
        auto store = Settings::open(path);
        for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store->getInt("instance-" + std::to_string(i)), i + 1);
    }
}

TEST_F(SettingsSafetyTest, AKillInsideATransactionKeepsAllOrNothing) {
    {
        auto store = Settings::open(dbPath);
        store->setInt("coins", 100);
        store->setInt("total", 100);
        store->flush();
    }
    bool ok = inProcesses(1, [&](int) {
        auto store = Settings::open(dbPath);
        store->beginTransaction();
        store->setInt("coins", 145);
        store->flush(); // waits for the transaction's end
        store->setInt("total", 145);
        std::raise(SIGKILL);
        return 0;
    });
    EXPECT_FALSE(ok);
    auto store = Settings::open(dbPath);
    EXPECT_EQ(store->getInt("coins"), 100);
    EXPECT_EQ(store->getInt("total"), 100);
}

TEST_F(SettingsSafetyTest, NestedTransactionsCommitOnceAtTheOutermostEnd) {
    auto store = Settings::open(dbPath);
    {
        SettingsTransaction outer(*store);
        {
            SettingsTransaction inner(*store);
            store->setInt("a", 1);
            store->flush();
        }
        EXPECT_FALSE(Settings::open(dbPath)->has("a")) << "committed before the outer end";
        store->setInt("b", 2);
    }
    store->waitForWrites();
    auto other = Settings::open(dbPath);
    EXPECT_EQ(other->getInt("a"), 1);
    EXPECT_EQ(other->getInt("b"), 2);
}

// A flush hands its values over and returns: while another connection holds the file's write lock the
// game goes on, reading what it set, and the groups reach the file in order once the lock is free.
TEST_F(SettingsSafetyTest, AFlushDoesNotWaitForTheDisk) {
    auto store = std::make_unique<SqliteSettings>(dbPath);
    store->setInt("kills", 1);
    store->flush();
    store->waitForWrites();
    auto blocker = engine::SqliteDatabase::open(dbPath, "SELECT 1");
    ASSERT_TRUE(blocker->exec("BEGIN IMMEDIATE"));
    for (int kills = 2; kills <= 4; ++kills) {
        store->setInt("kills", kills);
        store->flush();
        EXPECT_EQ(store->getInt("kills"), kills);
    }
    {
        engine::SqliteStatement stored(blocker->handle(), "SELECT value FROM settings WHERE key = 'kills'");
        ASSERT_TRUE(stored.step());
        EXPECT_EQ(stored.columnInt(0), 1) << "written while the file was locked";
    }
    ASSERT_TRUE(blocker->exec("COMMIT"));
    store->waitForWrites();
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(store->commitCount(), 4u);
    store.reset();
    EXPECT_EQ(Settings::open(dbPath)->getInt("kills"), 4);
}

// A full disk: the values stay in memory and readable, the failure is reported, and the next flush
// after space comes back writes them.
TEST_F(SettingsSafetyTest, AFullStoreKeepsValuesAndRetries) {
    auto store = std::make_unique<SqliteSettings>(dbPath);
    store->setString("seed", "x");
    store->flush();
    ASSERT_TRUE(store->database().exec("PRAGMA max_page_count = 3"));
    const std::string big(20000, 'k');
    store->setString("big", big);
    store->setInt("kills", 42);
    store->flush();
    store->waitForWrites();
    EXPECT_NE(store->problem(), "");
    EXPECT_EQ(store->unsavedCount(), 2u);
    EXPECT_EQ(store->getInt("kills"), 42);
    EXPECT_EQ(store->getString("big"), big);
    store->flush(); // still full: still kept
    EXPECT_EQ(store->unsavedCount(), 2u);
    ASSERT_TRUE(store->database().exec("PRAGMA max_page_count = 100000"));
    store->flush();
    store->waitForWrites();
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    auto again = Settings::open(dbPath);
    EXPECT_EQ(again->getInt("kills"), 42);
    EXPECT_EQ(again->getString("big"), big);
}

TEST_F(SettingsSafetyTest, APlantedLinkIsNotFollowed) {
    std::string outside = dir.file("outside.db");
    { std::ofstream(outside) << ""; }
    std::filesystem::create_symlink(outside, dbPath);
    auto store = Settings::open(dbPath);
    store->setInt("kills", 5);
    store->flush();
    EXPECT_NE(store->problem().find("symbolic link"), std::string::npos) << store->problem();
    EXPECT_EQ(std::filesystem::file_size(outside), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(dbPath));
}

TEST_F(SettingsSafetyTest, AFolderReachedThroughALinkIsUsed) {
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_directory_symlink(dir.file("real"), dir.file("via"));
    {
        auto store = Settings::open(dir.file("via/settings.db"));
        store->setInt("kills", 5);
        store->flush();
        EXPECT_EQ(store->problem(), "");
    }
    EXPECT_EQ(Settings::open(dir.file("real/settings.db"))->getInt("kills"), 5);
}

TEST_F(SettingsSafetyTest, AFolderThatIsAFileIsReported) {
    { std::ofstream(dir.file("file")) << "not a folder"; }
    auto store = Settings::open(dir.file("file/settings.db"));
    store->setInt("kills", 5);
    EXPECT_EQ(store->getInt("kills"), 5);
    EXPECT_NE(store->problem(), "");
}
