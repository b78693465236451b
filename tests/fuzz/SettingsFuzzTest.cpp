// Random and damaged bytes as the settings file (and its write-ahead log): every open must give a store
// that reads without crashing, takes new values and keeps them across a reopen.

#include "FuzzBudget.h"

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr const char* kKeys[] = {"DataCoinCount", "DataLanguage", "DataMusicOn", "DataBestTime", "Name"};

/// A well-formed store with a few values of every type, its bytes on disk after a clean close; with
/// `keepWal` the database and its write-ahead log as they stand while the store is still open.
void writeValidStore(const std::string& path, std::mt19937& random, bool keepWal, const std::string& copyTo) {
    std::unique_ptr<engine::Settings> store = engine::Settings::open(path);
    for (int i = 0; i < 40; ++i) {
        std::string key = std::string(kKeys[i % 5]) + std::to_string(i);
        store->setInt(key, static_cast<int>(random()));
        store->setString(key + "s", std::string(random() % 300, char('a' + i % 26)));
        store->setFloat(key + "f", 0.5f * float(i));
    }
    store->flush();
    if (keepWal) {
        fs::copy_file(path, copyTo, fs::copy_options::overwrite_existing);
        if (fs::exists(path + "-wal"))
            fs::copy_file(path + "-wal", copyTo + "-wal", fs::copy_options::overwrite_existing);
    }
}

/// Flips, overwrites, truncates or appends random bytes.
std::string damage(std::string bytes, std::mt19937& random) {
    if (bytes.empty()) bytes.assign(1, '\0');
    switch (random() % 4) {
    case 0: // a few flipped bits anywhere
        for (int n = 1 + int(random() % 8); n > 0; --n)
            bytes[random() % bytes.size()] ^= char(1u << (random() % 8));
        break;
    case 1: // a run of garbage
        for (size_t at = random() % bytes.size(), n = 1 + random() % 200; n > 0 && at < bytes.size();
             --n, ++at)
            bytes[at] = char(random());
        break;
    case 2: // cut short
        bytes.resize(random() % bytes.size());
        break;
    default: // trailing junk
        for (int n = 1 + int(random() % 5000); n > 0; --n) bytes.push_back(char(random()));
    }
    return bytes;
}

std::string randomBytes(std::mt19937& random) {
    std::string bytes(random() % 9000, '\0');
    for (char& c : bytes) c = char(random());
    // Often a real header, so the file gets past the first check.
    if (random() % 2 == 0 && bytes.size() >= 16) bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
    return bytes;
}

class SettingsFuzz : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
};

} // namespace

TEST_F(SettingsFuzz, DamagedFilesGiveAWorkingStoreThatKeepsNewValues) {
    std::mt19937 random(FuzzBudget::seed());
    const int cases = FuzzBudget::iterations(60);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        TempDirectory dir;
        std::string path = dir.file("settings.db");
        switch (i % 3) {
        case 0:
            writeAll(path, randomBytes(random));
            break;
        case 1: {
            writeValidStore(dir.file("clean.db"), random, false, "");
            writeAll(path, damage(readAll(dir.file("clean.db")), random));
            break;
        }
        default: { // a store caught mid-run: database plus log, the log damaged
            writeValidStore(dir.file("live.db"), random, true, path);
            if (fs::exists(path + "-wal"))
                writeAll(path + "-wal", damage(readAll(path + "-wal"), random));
            else
                writeAll(path, damage(readAll(path), random));
        }
        }
        {
            std::unique_ptr<engine::Settings> store = engine::Settings::open(path);
            ASSERT_TRUE(store);
            for (int k = 0; k < 40; ++k) {
                std::string key = std::string(kKeys[k % 5]) + std::to_string(k);
                (void)store->getInt(key);
                (void)store->getString(key + "s");
                (void)store->getFloat(key + "f");
                (void)store->getBool(key);
                (void)store->has(key);
            }
            store->setInt("FuzzCase", i);
            store->setString("FuzzText", "case " + std::to_string(i));
            store->flush();
            EXPECT_EQ(store->getInt("FuzzCase", -1), i);
        }
        std::unique_ptr<engine::Settings> reopened = engine::Settings::open(path);
        EXPECT_EQ(reopened->getInt("FuzzCase", -1), i) << "a value written after recovery was lost";
        EXPECT_EQ(reopened->getString("FuzzText"), "case " + std::to_string(i));
    }
}
