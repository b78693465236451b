// Replay files: an exact round trip, and every kind of damage refused with a message.

#include "engine/host/headless/ReplayFile.h"

#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fixture for the round trip, damage and save tests. Its values sit at awkward edges, so a
// text form that rounds, clips or fails to escape shows up as a difference after parsing.
ReplayFile sample() {
    ReplayFile file;
    file.buildId = "test build 1";
    // The largest 32-bit unsigned value, which a parse through a signed 32-bit integer could not
    // hold.
    file.seed = 4294967295u;
    file.frameWidth = 390;
    file.frameHeight = 844;
    file.arguments = {"planet=2", "ship=3"};
    // The last value holds a real backslash and a real newline. The format is made of lines, so an
    // unescaped newline would split this setting in two.
    file.settings = {{"DataCurrentPlanet", 'i', "1"}, {"DataAutoFireOn", 'b', "1"}, {"Odd", 's', "a\\b\nc"}};
    // Frames may repeat but must not go back, as parse refuses that: here they run 0, 0, 17, 900,
    // 901. The rest covers a negative finger, very small and very large floats, and both values of
    // the last flag.
    file.events = {{0, ReplayEventKind::TouchBegan, 1, 0.1f, -3.75e-9f, false},
                   {0, ReplayEventKind::TouchBegan, 2, 550.0f, 12.5f, true},
                   {17, ReplayEventKind::TouchMoved, -1, 1e30f, 0.0f, false},
                   {900, ReplayEventKind::EnterBackground, 0, 0, 0, false},
                   {901, ReplayEventKind::KeyReleased, 6, 0, 0, false}};
    // Checkpoints must fall on accepted frames: 300 and 600 do, while 0 and 301 are refused
    // further down. The first hash has its top bit set, so it needs the full unsigned 64-bit
    // range.
    file.checkpoints = {{300, 0xfedcba9876543210ull}, {600, 1}};
    file.frames = 901;
    file.summary = "{\"outcome\":\"stage_clear\"}";
    return file;
}

} // namespace

TEST(ReplayFile, RoundTripKeepsEveryFieldExactly) {
    ReplayFile original = sample();
    ReplayLoad load = ReplayFile::parse(original.serialize());
    ASSERT_TRUE(load.ok) << load.error;
    const ReplayFile& back = load.file;
    EXPECT_EQ(back.buildId, original.buildId);
    EXPECT_EQ(back.seed, original.seed);
    EXPECT_EQ(back.frameWidth, 390);
    EXPECT_EQ(back.frameHeight, 844);
    EXPECT_EQ(back.arguments, original.arguments);
    // Arguments are kept as "name=value" text, and the lookup returns what follows the equals
    // sign. An unknown name gives an empty string, not an error.
    EXPECT_EQ(back.argument("ship"), "3");
    EXPECT_EQ(back.argument("missing"), "");
    // The size checks are ASSERTs because the indexing after them would run past the end of a
    // shorter vector.
    ASSERT_EQ(back.settings.size(), 3u);
    EXPECT_EQ(back.settings[2].value, "a\\b\nc");
    ASSERT_EQ(back.events.size(), original.events.size());
    for (size_t i = 0; i < back.events.size(); ++i) {
        EXPECT_EQ(back.events[i].frame, original.events[i].frame);
        EXPECT_EQ(back.events[i].kind, original.events[i].kind);
        EXPECT_EQ(back.events[i].finger, original.events[i].finger);
        EXPECT_EQ(back.events[i].x, original.events[i].x); // bit-exact floats
        EXPECT_EQ(back.events[i].y, original.events[i].y);
        EXPECT_EQ(back.events[i].joined, original.events[i].joined);
    }
    ASSERT_EQ(back.checkpoints.size(), 2u);
    EXPECT_EQ(back.checkpoints[0].hash, 0xfedcba9876543210ull);
    EXPECT_EQ(back.frames, 901u);
    EXPECT_EQ(back.summary, original.summary);
    // Comparing the whole text again also covers what was not checked field by field, such as the
    // setting keys and types and the second checkpoint.
    EXPECT_EQ(back.serialize(), original.serialize());
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
    const std::string good = sample().serialize();
    const size_t bodyStart = good.find("build ");
    // Toggles one bit and keeps the length, so the byte count in the header still matches and the
    // checksum has to catch the change. A letter merely changes case: 0x61 becomes 0x41.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x20);
        return bytes;
    };
    std::string wrongVersion = good;
    // The replacement is as long as the original and lies in the header, which the checksum does
    // not cover, so the version is the one thing wrong.
    wrongVersion.replace(wrongVersion.find("version 2"), 9, "version 9");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cutting to 14 bytes leaves the nine of the first line, newline included, and "versi", so the
    // header never completes. The garbage string gives its length, 10, because it ends in zero
    // bytes that a plain C string would drop.
    const std::vector<Case> cases = {
        {"flipped body byte", flipped(bodyStart + 40), "checksum"},
        {"flipped last byte", flipped(good.size() - 3), "checksum"},
        {"truncated", good.substr(0, good.size() - 10), "truncated"},
        {"cut in the header", good.substr(0, 14), "header"},
        {"trailing bytes", good + "x", "after its end"},
        {"wrong version", wrongVersion, "format version 9"},
        {"garbage", std::string("\x7f\x45LF\x02\x01\x01\0\0\0", 10), "not a Quillfire replay"},
        {"empty", "", "not a Quillfire replay"},
    };
    for (const Case& c : cases) {
        ReplayLoad load = ReplayFile::parse(c.bytes);
        EXPECT_FALSE(load.ok) << c.name;
        // The reason is matched as a substring, so the wording around it can change without
        // breaking the test.
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.name << ": " << load.error;
    }
}

TEST(ReplayFile, AMalformedBodyWithAValidChecksumIsRefused) {
    // A body that checks out but does not parse: re-wrap it with a fresh checksum.
    auto wrap = [](const std::string& body, int version = 1) {
        // Sixteen hex digits, padded with zeros, and the terminating null make 17.
        char checksum[17];
        std::snprintf(checksum, sizeof checksum, "%016llx",
                      (unsigned long long)ReplayFile::fnv1a(body.data(), body.size()));
        return "QFREPLAY\nversion " + std::to_string(version) + "\nbody " + std::to_string(body.size()) +
               " " + checksum + "\n" + body;
    };
    // These are wrapped as version 1, which needs no frame line, so a refusal comes from the
    // defect noted beside the body and not from a missing frame size.
    const std::vector<std::string> bodies = {
        "build b\nseed 1\nevent 1 9 0 0 0 0\nend\n",                    // unknown event kind
        "build b\nseed 1\nevent 5 1 0 0 0 0\nevent 4 1 0 0 0 0\nend\n", // frames going back
        "build b\nseed x\nend\n",                                       // not a number
        "build b\nseed 1\n",                                            // no end line
        "build b\nend\nseed 1\n",                                       // lines after the end
        "seed 1\nend\n",                                                // no build id
        "build b\nwhat 1\nend\n",                                       // unknown line
        "build b\nframes 72001\nend\n",                                 // longer than a live run
        "build b\nevent 72001 1 0 0 0 0\nend\n",                        // input after the longest run
        "build b\ncheck 301 0\nend\n",                                  // a check off the grid
        "build b\ncheck 0 0\nend\n",                                    // a check before any frame
    };
    for (const std::string& body : bodies) {
        ReplayLoad load = ReplayFile::parse(wrap(body));
        EXPECT_FALSE(load.ok) << body;
        EXPECT_FALSE(load.error.empty());
    }
    // The frame line: required from version 2 on, whole pixels within reason, unknown to version 1.
    const std::vector<std::string> badFrames = {
        "build b\nseed 1\nend\n",          "build b\nframe 0 844\nend\n",
        "build b\nframe 390 -1\nend\n",    "build b\nframe 390\nend\n",
        "build b\nframe 390 844.5\nend\n", "build b\nframe 99999 844\nend\n",
        "build b\nframe 390 844 1\nend\n",
    };
    for (const std::string& body : badFrames) EXPECT_FALSE(ReplayFile::parse(wrap(body, 2)).ok) << body;
    // The same body is accepted as version 2 just below, so the version number alone decides this
    // refusal.
    EXPECT_FALSE(ReplayFile::parse(wrap("build b\nframe 390 844\nend\n", 1)).ok);
    ReplayLoad phone = ReplayFile::parse(wrap("build b\nframe 390 844\nend\n", 2));
    ASSERT_TRUE(phone.ok) << phone.error;
    EXPECT_EQ(phone.file.frameWidth, 390);
    EXPECT_EQ(phone.file.frameHeight, 844);
    // Version 1 files were played in the default frame, and still are.
    ReplayLoad legacy = ReplayFile::parse(wrap("build b\nseed 1\nend\n"));
    ASSERT_TRUE(legacy.ok) << legacy.error;
    EXPECT_EQ(legacy.file.frameWidth, ReplayFile::LEGACY_FRAME_WIDTH);
    EXPECT_EQ(legacy.file.frameHeight, ReplayFile::LEGACY_FRAME_HEIGHT);
    // The limit is inclusive: 72000 passes for both the check and the frame count, while 72001 is
    // refused above. The body has no seed line either, so that line is optional.
    EXPECT_TRUE(ReplayFile::parse(wrap("build b\ncheck 72000 0\nframes 72000\nend\n")).ok);
}

TEST(ReplayFile, AMissingFileIsRefused) {
    ReplayLoad load = ReplayFile::load("/nonexistent/dir/run.qfr");
    EXPECT_FALSE(load.ok);
    EXPECT_NE(load.error.find("cannot be opened"), std::string::npos);
}

TEST(ReplayFile, WhatIsNotARegularFileOfSensibleSizeIsRefusedUnread) {
    TempDirectory dir;
    // The file starts with the proper first line, so its size must be what gets it refused.
    std::string huge = dir.file("huge.qfr");
    { std::ofstream(huge) << "QFREPLAY\n"; }
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, ReplayFile::MAX_FILE_BYTES + 1); // sparse: nothing to read
    // The device never reports an end, so a loader that read first and checked the file's kind
    // later would not finish.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"}, {dir.path(), "not a regular file"}, {huge, "too large"}};
    for (const auto& c : cases) {
        ReplayLoad load = ReplayFile::load(c.path);
        EXPECT_FALSE(load.ok) << c.path;
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.path << ": " << load.error;
    }
}

TEST(ReplayFile, SavingReplacesTheFileAtomically) {
    TempDirectory dir;
    std::string path = dir.file("run.qfr"), other = dir.file("other.qfr"), error;
    { std::ofstream(other) << "someone else's file"; }
    // A link in the target's place is replaced, not written through.
    std::filesystem::create_symlink(other, path);
    ASSERT_TRUE(sample().save(path, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    ReplayLoad load = ReplayFile::load(path);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.file.serialize(), sample().serialize());
    std::ifstream kept(other);
    // Reads the link's old target in full: had the save written through the link, the replay would
    // be here instead.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's file");
    size_t files = 0;
    // The two entries expected are run.qfr and other.qfr; a leftover temporary file would make
    // three.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.exists() ? 1 : 0;
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
    // The parent folder does not exist, and save reports that through its result and the message
    // instead of creating it.
    EXPECT_FALSE(sample().save(dir.file("missing/run.qfr"), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}
