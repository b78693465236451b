/*
 * Checks that a key-value store backed by an SQLite file keeps its values through reopening, type
 * changes, damage to the file and the killing of the writing process. Tests that touch a file work
 * on a path in their own temporary directory, and usually write through one store and read through
 * another, so that the answer comes from disk and not from memory. Where the first store stays
 * open, a flush is followed by a wait for the background writer before the second one reads.
 * Journal mode, commit observer, background writing and default path are process-wide, so tests
 * that change them set them back at the end.
 */
#include "engine/storage/Settings.h"
#include "engine/base/Log.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/StoreRecovery.h"
#include "engine/storage/TempDirectory.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(true); }
    void TearDown() override { engine::Log::setQuiet(false); }

    // Opens a further store on the same path; the caller owns it, and destroying it closes it. Two
    // of them may be open at once, in which case the second sees only what the first has
    // committed.
    std::unique_ptr<Settings> reopen() { return Settings::open(dbPath); }

    TempDirectory dir;
    // Declared after dir because its initialiser reads it; members are initialised in declaration
    // order.
    std::string dbPath = dir.file("settings.db");
};

// Returns full paths, in whatever order the directory iterator yields them, so callers check the
// count or emptiness before using an element.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test that doesn't scan the rest of the name.
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

// Reads raw bytes with no newline translation; a file that can't be opened gives an empty string,
// not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(SettingsTest, EveryTypeRoundTripsAcrossReopen) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = reopen();
        store->setBool("on", true);
        store->setBool("off", false);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setInt("zero", 0);
        // Smaller than the least normal float (about 1.18e-38), so this also covers a subnormal
        // value. The float checks below compare exactly, without a tolerance.
        store->setFloat("tiny", 1.0e-38f);
        store->setFloat("negative", -65.4f);
        store->setFloat("third", 1.0f / 3.0f);
        store->setString("korean", "정복 모드\n\"quoted\"");
        store->setString("empty", "");
        store->setString("nul", withNul);
        store->flush();
    }
    auto store = reopen();
    EXPECT_TRUE(store->getBool("on"));
    // The default differs from the stored value here, and again for "zero" and "empty", so a lost
    // key can't pass as a stored false, 0 or empty string.
    EXPECT_FALSE(store->getBool("off", true));
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getInt("zero", 7), 0);
    EXPECT_EQ(store->getFloat("tiny"), 1.0e-38f);
    EXPECT_EQ(store->getFloat("negative"), -65.4f);
    EXPECT_EQ(store->getFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->getString("korean"), "정복 모드\n\"quoted\"");
    EXPECT_EQ(store->getString("empty", "x"), "");
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_TRUE(store->has("empty"));
}

TEST_F(SettingsTest, MissingKeysReadTheirDefaults) {
    auto store = reopen();
    EXPECT_FALSE(store->has("nothing"));
    EXPECT_FALSE(store->getBool("nothing"));
    EXPECT_EQ(store->getInt("nothing"), 0);
    EXPECT_EQ(store->getFloat("nothing"), 0.0f);
    EXPECT_EQ(store->getString("nothing"), "");
    EXPECT_TRUE(store->getBool("nothing", true));
    EXPECT_EQ(store->getInt("nothing", -3), -3);
    EXPECT_EQ(store->getFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("nothing", "fallback"), "fallback");
}

TEST_F(SettingsTest, LaterSetOverwritesAndMayChangeType) {
    auto store = reopen();
    store->setInt("value", 5);
    store->setInt("value", 6);
    EXPECT_EQ(store->getInt("value"), 6); // unflushed values are visible to reads
    store->setString("value", "text");
    store->flush();
    // The first store is still open when the next line opens a second one, so the commit must have
    // finished before that one reads.
    store->waitForWrites();
    EXPECT_EQ(reopen()->getString("value"), "text");
}

TEST_F(SettingsTest, KeysAndValuesWithSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {"'; DROP TABLE settings; --", "Robert\"); DELETE FROM settings;",
                                           "key with 'quotes' and \"doubles\"", "?1", "%s%n"};
    {
        auto store = reopen();
        store->setInt("plain", 42);
        // Using the text as both key and value puts it through both places where it could be
        // mistaken for SQL.
        for (const std::string& key : keys) store->setString(key, key);
        store->flush();
    }
    auto store = reopen();
    EXPECT_EQ(store->getInt("plain"), 42);
    for (const std::string& key : keys) EXPECT_EQ(store->getString(key), key) << key;
    EXPECT_FALSE(store->has("'"));
}

TEST_F(SettingsTest, CloseCommitsPendingValues) {
    // The temporary store dies at the end of this statement without a flush, so the value reaches
    // the next line only if closing commits it.
    reopen()->setInt("pending", 9);
    EXPECT_EQ(reopen()->getInt("pending"), 9);
}

TEST_F(SettingsTest, ProcessWideStoreUsesTheDefaultPath) {
    Settings::setDefaultPath(dbPath);
    // Drops any instance made earlier, so the next getInstance() opens at the path just set.
    Settings::resetInstance();
    Settings::getInstance().setInt("DataCoinCount", 12);
    EXPECT_EQ(Settings::getInstance().path(), dbPath);
    EXPECT_EQ(Settings::dataDirectory(), dir.path());
    Settings::resetInstance(); // closing flushes
    EXPECT_EQ(reopen()->getInt("DataCoinCount"), 12);
    Settings::resetInstance();
    Settings::setDefaultPath("");
}

TEST(SettingsDefaultPath, FollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. The pointer is still tested
    // for null at the end, which tells a variable that was unset from one that was set but empty.
    std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Settings::defaultDataDirectory(), "/data/home/quillfire");
    setenv("XDG_DATA_HOME", "", 1); // empty or relative values are ignored
    EXPECT_NE(Settings::defaultDataDirectory().find("/.local/share/quillfire"), std::string::npos);
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

struct DamagedCase {
    const char* name;
    // A std::string with its own length, so the NUL that ends the 16-byte SQLite header is kept.
    std::string bytes;
};

class SettingsDamageTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingsDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    {
        std::ofstream out(dbPath, std::ios::binary);
        out << GetParam().bytes;
    }
    auto store = reopen();
    // Getting the default back shows that the open succeeded and that nothing was read out of the
    // damaged bytes.
    EXPECT_EQ(store->getInt("anything", -1), -1);
    store->setInt("fresh", 1);
    store->flush();
    store->waitForWrites();
    EXPECT_EQ(reopen()->getInt("fresh"), 1);

    std::vector<std::string> aside = filesStartingWith(dir.path(), "settings.db.damaged-");
    // An assertion that stops the test, since the next line indexes the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), GetParam().bytes);
}

// A header that claims to be SQLite followed by nonsense pages, and plain garbage.
INSTANTIATE_TEST_SUITE_P(Garbage, SettingsDamageTest,
                         ::testing::Values(DamagedCase{"text", std::string(5000, 'Z')},
                                           DamagedCase{"header", std::string("SQLite format 3\0", 16) +
                                                                     std::string(8192, '\x7f')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, CorruptedTablePagesAreDetected) {
    {
        auto store = reopen();
        // The values alone come to 2000 * 40 = 80,000 bytes, so the range overwritten below, bytes
        // 12,288 to 28,671, lies well inside the file.
        for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
        store->flush();
    }
    // Fold the WAL into the main file, then trample the middle of it (past the header page).
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file.
        std::fstream file(dbPath, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096 * 3);
        std::string noise(4096 * 4, '\xa5');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    // The damaged file goes aside and the copy taken when the store closed comes back in its place.
    engine::StoreRecovery::take();
    auto store = reopen();
    EXPECT_TRUE(store->has("key5"));
    EXPECT_EQ(filesStartingWith(dir.path(), "settings.db.damaged-").size(), 1u);
    // Reports were drained just before the reopen, so this one can only come from that open. The
    // copy was taken at a clean close and holds every commit, hence restored but not lost.
    std::vector<engine::StoreRecovery::Report> reports = engine::StoreRecovery::take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].copyTime.has_value());
    EXPECT_FALSE(reports[0].lost);
}

namespace {

// Child side of the kill test: writes rounds of values, flushing each round and reporting its number once
// the round is on disk.
[[noreturn]] void writeForever(const std::string& path, int reportFd, int firstRound) {
    auto store = Settings::open(path);
    for (int round = firstRound;; ++round) {
        store->setInt("round", round);
        // Lengths run from 200 to 499 and depend only on the round (round 301 gives 201), so the
        // parent can rebuild the expected text without being told it.
        store->setString("text" + std::to_string(round), std::string(200 + round % 300, 'q'));
        store->setFloat("float" + std::to_string(round), static_cast<float>(round) * 0.5f);
        store->flush();
        store->waitForWrites();
        // Unflushed writes stay open while the parent may kill us.
        store->setInt("round", -1);
        store->setBool("unflushed" + std::to_string(round), true);
        // Reported only after the wait, so any number the parent reads stands for a round already
        // committed. _exit leaves without running destructors, which would close the store and
        // commit the open values.
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(1);
    }
}

} // namespace

TEST_F(SettingsTest, FlushedValuesSurviveSigkillAtAnyMoment) {
    int nextRound = 0;
    // Each pass kills the writer after a different number of flushes, so the kill lands at varied points.
    for (int stopAfter : {37, 101, 263}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Never returns, so the child can't run on into the parent's half of the test.
            writeForever(dbPath, fds[1], nextRound);
        }
        // The parent must give up its own write end; otherwise read would never see end of file
        // after the child dies, and the draining loop below would block forever.
        close(fds[1]);
        int reported = -1;
        int value = 0;
        while (reported < nextRound + stopAfter && read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);
        // Fails if the child ended by itself, for example through a failed write, because then no
        // kill was tested.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(reported, nextRound);

        auto store = reopen();
        // The stored round may be ahead of the last reported one, since the kill can fall between
        // commit and report. It must not be -1, which was only ever written after the flush.
        EXPECT_GE(store->getInt("round"), reported) << "flushed counter lost";
        // Starts from 0 in every pass, so rounds written before earlier kills are checked again.
        for (int round = 0; round <= reported; ++round) {
            ASSERT_EQ(store->getString("text" + std::to_string(round)), std::string(200 + round % 300, 'q'))
                << "round " << round;
            ASSERT_EQ(store->getFloat("float" + std::to_string(round)), static_cast<float>(round) * 0.5f);
        }
        // Continues after the stored round and not the reported one, so a round that was committed
        // but never reported isn't written twice.
        nextRound = store->getInt("round") + 1;
    }
    EXPECT_TRUE(filesStartingWith(dir.path(), "settings.db.damaged-").empty());
}

// A host without shared memory for a WAL (the browser) picks a rollback journal, and hears of every
// commit so it can copy the files; the desktop keeps WAL.
TEST_F(SettingsTest, HostJournalModeAndCommitObserver) {
    int commits = 0;
    // The browser's host: one thread, a rollback journal, an observer of commits.
    Settings::setWritesInBackground(false);
    engine::SqliteDatabase::setJournalMode("DELETE");
    engine::SqliteDatabase::setCommitObserver([&commits] { ++commits; });
    {
        auto settings = reopen();
        commits = 0; // opening may commit the schema
        settings->setInt("DataRunCount", 1);
        settings->setString("name", "a");
        EXPECT_EQ(commits, 0) << "values wait in the open transaction";
        // With background writing off, the commit happens inside this call, so the count can be
        // checked at once without waiting.
        settings->flush();
        EXPECT_EQ(commits, 1);
        settings->flush();
        EXPECT_EQ(commits, 1) << "nothing to commit";
        EXPECT_TRUE(filesStartingWith(dir.path(), "settings.db-").empty()) << "no WAL or journal left";
    }
    Settings::setWritesInBackground(true);
    engine::SqliteDatabase::setJournalMode("WAL");
    // The observer holds a reference to the local counter, so it must be gone before this test
    // returns.
    engine::SqliteDatabase::setCommitObserver(nullptr);
    commits = 0;
    auto settings = reopen();
    EXPECT_EQ(settings->getInt("DataRunCount"), 1);
    settings->setInt("DataRunCount", 2);
    settings->flush();
    settings->waitForWrites();
    EXPECT_EQ(commits, 0) << "the observer was removed";
    // Checked while the store is open, because SQLite normally deletes the log when the last
    // connection closes.
    EXPECT_FALSE(filesStartingWith(dir.path(), "settings.db-wal").empty()) << "WAL again";
}

// Another program may leave any real in the file: one that does not fit an int or a float reads as
// the nearest value that does, never as an undefined conversion.
TEST_F(SettingsTest, HostileRealsReadAsTheNearestValueInRange) {
    {
        auto raw =
            engine::SqliteDatabase::open(dbPath, "CREATE TABLE IF NOT EXISTS settings ("
                                                 "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
        // Written through raw SQL because setInt and setFloat couldn't carry such values. SQLite
        // reads 9e999 as infinity, and the rows are labelled int although they hold reals.
        ASSERT_TRUE(raw->exec("INSERT INTO settings VALUES ('huge', 'int', 1e300), ('tiny', 'int', -1e300), "
                              "('inf', 'int', 9e999), ('minusinf', 'int', -9e999), ('edge', 'int', 9.3e18), "
                              "('big', 'int', 3e9), ('fine', 'int', -41.9)"));
    }
    auto store = reopen();
    // 9.3e18 lies just above the largest 64-bit integer (about 9.22e18), while 3e9 fits 64 bits
    // but not an int; both clamp to INT_MAX. -41.9 is in range and is cut towards zero to -41. As
    // floats, 1e300 clamps to FLT_MAX but infinity stays infinite.
    const struct {
        const char* key;
        int asInt;
        float asFloat;
    } cases[] = {
        {"huge", INT_MAX, FLT_MAX}, {"tiny", INT_MIN, -FLT_MAX},
        {"inf", INT_MAX, INFINITY}, {"minusinf", INT_MIN, -INFINITY},
        {"edge", INT_MAX, 9.3e18f}, {"big", INT_MAX, 3e9f},
        {"fine", -41, -41.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getInt(c.key), c.asInt);
        EXPECT_EQ(store->getFloat(c.key), c.asFloat);
        EXPECT_EQ(store->getBool(c.key), true);
    }
}
