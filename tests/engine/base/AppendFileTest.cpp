// Appending to log and analytics files: a planted link is refused, a failed write is reported.

#include "engine/base/AppendFile.h"
#include "engine/storage/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using engine::AppendFile;

namespace {

// Reads in binary mode so that line ends are compared as written. A file that cannot be opened
// reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(AppendFile, AppendsAcrossReopens) {
    TempDirectory dir;
    AppendFile file;
    ASSERT_TRUE(file.open(dir.file("log.txt")));
    EXPECT_TRUE(file.append("one\n"));
    // Opens again without closing first: the object must let go of the earlier handle and continue
    // at the end of the file rather than truncate it.
    ASSERT_TRUE(file.open(dir.file("log.txt")));
    EXPECT_TRUE(file.append("two\n"));
    file.close();
    EXPECT_EQ(readFile(dir.file("log.txt")), "one\ntwo\n");
    EXPECT_EQ(file.problem(), "");
}

TEST(AppendFile, APlantedLinkIsRefusedAndNamed) {
    TempDirectory dir;
    std::string target = dir.file("elsewhere.txt");
    { std::ofstream(target) << "kept"; }
    std::filesystem::create_symlink(target, dir.file("analytics.jsonl"));
    AppendFile file;
    EXPECT_FALSE(file.open(dir.file("analytics.jsonl")));
    // After a refused open the object holds no file, so append has to fail as well instead of
    // writing through the link to its target.
    EXPECT_FALSE(file.append("line\n"));
    EXPECT_NE(file.problem().find("symbolic link"), std::string::npos) << file.problem();
    EXPECT_EQ(readFile(target), "kept");
}

TEST(AppendFile, AFullDiskIsReportedAtTheWrite) {
    AppendFile file;
    // On Linux /dev/full opens normally and fails each write as if the disk were full. The error
    // shows at append only if the data is really handed to the system there and not left in a
    // buffer.
    ASSERT_TRUE(file.open("/dev/full"));
    EXPECT_FALSE(file.append("line\n"));
    EXPECT_NE(file.problem().find("/dev/full"), std::string::npos) << file.problem();
}
