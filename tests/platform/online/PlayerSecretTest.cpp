/*
 * Checks how the player's secret is made, shared and guarded on disk, with files kept in temporary
 * folders. loadOrCreate must give one lasting secret per path, even to callers racing for the
 * first use, and keep the file private to its owner. A file it cannot use must yield an empty
 * string and an error, since a silent replacement would make the player someone else.
 */
#include "platform/online/PlayerSecret.h"

#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(PlayerSecret, MadeOnceReadableByItsOwnerOnlyAndKept) {
    TempDirectory dir;
    const std::string path = dir.file(PlayerSecret::kFileName);
    std::string error;
    std::string secret = PlayerSecret::loadOrCreate(path, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(PlayerSecret::wellFormed(secret));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(PlayerSecret::loadOrCreate(path, error), secret);
    // Loosens the mode by hand: the next load must return the same secret and tighten the file
    // again.
    chmod(path.c_str(), 0644);
    EXPECT_EQ(PlayerSecret::loadOrCreate(path, error), secret);
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_NE(PlayerSecret::generate(), PlayerSecret::generate());
}

TEST(PlayerSecret, InstancesStartingTogetherShareOneSecret) {
    TempDirectory dir;
    const std::string path = dir.file(PlayerSecret::kFileName);
    std::vector<std::future<std::string>> starts;
    for (int i = 0; i < 8; ++i) {
        // std::launch::async forces separate threads; deferred calls would run one by one in get()
        // and never race.
        starts.push_back(std::async(std::launch::async, [&] {
            std::string error;
            return PlayerSecret::loadOrCreate(path, error);
        }));
    }
    std::set<std::string> secrets;
    for (auto& start : starts) secrets.insert(start.get());
    ASSERT_EQ(secrets.size(), 1u);
    EXPECT_TRUE(PlayerSecret::wellFormed(*secrets.begin()));
}

TEST(PlayerSecret, ADamagedOrUnwritableFileIsAnErrorNotANewPlayer) {
    TempDirectory dir;
    std::string error;
    std::ofstream(dir.file("damaged")) << "not a secret\n";
    EXPECT_EQ(PlayerSecret::loadOrCreate(dir.file("damaged"), error), "");
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(PlayerSecret::loadOrCreate(dir.file("no-such-folder/secret"), error), "");
    EXPECT_NE(error, "");
    // Empty, 64 characters with six capitals, and 63 lower-case characters.
    for (const char* text : {"", "ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef0123456789",
                             "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde"})
        EXPECT_FALSE(PlayerSecret::wellFormed(text)) << text;
}

} // namespace
