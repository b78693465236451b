// Files named from outside are read only once they are known to be plain files of a sane size:
// nothing blocks on a FIFO, no symbolic link is followed, and what is refused says why.

#include "engine/base/RegularFile.h"
#include "engine/storage/TempDirectory.h"
#include "support/FifoRescue.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::RegularFile;

TEST(RegularFile, ReadsPlainFilesAndRefusesEverythingElseSayingWhy) {
    TempDirectory dir;
    { std::ofstream(dir.file("plain.txt"), std::ios::binary) << "fire = space\n"; }
    { std::ofstream(dir.file("big.bin"), std::ios::binary) << std::string(2000, 'x'); }
    // By default, opening a FIFO for reading waits until a writer opens it, and none does here.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.file("plain.txt").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
    // The refusal is a fragment expected in the problem text. /dev/zero would never reach an end
    // if read, and a 300-character name is beyond the 255 that common file systems allow.
    const struct {
        std::string path;
        const char* refusal; ///< nullptr: read
    } cases[] = {
        {dir.file("plain.txt"), nullptr},
        {dir.file("fifo"), "not a regular file"},
        {dir.path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.file("link"), "symbolic link"},
        {dir.file("dangling"), "symbolic link"},
        {dir.file("missing"), "cannot be opened"},
        {dir.file("big.bin"), "too large"},
        {dir.file(std::string(300, 'n')), "cannot be opened"},
    };
    for (const auto& c : cases) {
        // Shortened for the 300-character name.
        SCOPED_TRACE(c.path.substr(0, 80));
        // Starts non-empty so that the check below proves a refusal clears the caller's string.
        std::string contents = "stale", problem;
        bool read = false;
        // The limit is 1000 bytes: plain.txt has 13, big.bin 2000.
        EXPECT_TRUE(returnsWithoutAWriter(
            dir.file("fifo"), [&] { read = RegularFile::read(c.path, contents, problem, 1000); }));
        if (!c.refusal) {
            EXPECT_TRUE(read) << problem;
            EXPECT_EQ(contents, "fire = space\n");
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(contents.empty());
        EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
    }
    // A link counts as existing even when its target does not, yet a link to a plain file is not
    // regular: both calls judge the name itself, not what it points to.
    EXPECT_TRUE(RegularFile::exists(dir.file("dangling")));
    EXPECT_FALSE(RegularFile::isRegular(dir.file("link")));
    EXPECT_TRUE(RegularFile::isRegular(dir.file("plain.txt")));
}
