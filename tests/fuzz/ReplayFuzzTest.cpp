// Random and damaged replay files: the reader must refuse or take each one without crashing (and what
// it takes must write back unchanged), and a replay whose recorded input is scrambled, yet sealed with a
// valid checksum, must play back headless to a clean end: a run, a desync or a refusal.

#include "FuzzBudget.h"

#include "app/autopilot/PilotSession.h"
#include "engine/base/Entropy.h"
#include "engine/base/Log.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/storage/TempDirectory.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using engine::ReplayEvent;
using engine::ReplayEventKind;
using engine::ReplayFile;

class ReplayFuzz : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }
    void TearDown() override { engine::Entropy::useRandomDevice(); }

    PilotOptions options(uint64_t frames) {
        PilotOptions o;
        o.host.headless = true;
        o.host.defaultAssetsDir = QF_ASSET_DIR;
        o.host.frames = frames;
        o.planet = PLANET_2;
        o.out = nullptr;
        return o;
    }
    /// A real recording: the autopilot through the menu into planet 2 for `frames` frames.
    ReplayFile record(uint64_t frames) {
        PilotOptions o = options(frames);
        o.host.seed = 17;
        o.recordPath = dir.file("recorded.qfr");
        PilotResult result = PilotSession::runHeadless(o);
        EXPECT_EQ(result.status, 0) << result.message;
        engine::ReplayLoad load = ReplayFile::load(o.recordPath);
        EXPECT_TRUE(load.ok) << load.error;
        return load.file;
    }

    TempDirectory dir;
};

/// Flipped bytes, a cut, a repeated stretch or junk: the checksum no longer matches, mostly.
std::string damage(std::string bytes, std::mt19937& random) {
    if (bytes.empty()) return bytes;
    switch (random() % 4) {
    case 0:
        for (int n = 1 + int(random() % 6); n > 0; --n) bytes[random() % bytes.size()] = char(random());
        break;
    case 1:
        bytes.resize(random() % bytes.size());
        break;
    case 2: {
        size_t at = random() % bytes.size();
        bytes.insert(random() % bytes.size(), bytes.substr(at, random() % 200));
        break;
    }
    default:
        for (int n = int(random() % 100); n > 0; --n) bytes.push_back(char(random()));
    }
    return bytes;
}

/// The same bytes with the header's length and checksum made to fit a damaged body again, so the
/// body's own parsing is what gets tested.
std::string reseal(const std::string& original, const std::string& damagedBody) {
    size_t bodyLine = original.find("\nbody ");
    size_t bodyStart = original.find('\n', bodyLine + 1) + 1;
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(ReplayFile::fnv1a(damagedBody.data(), damagedBody.size())));
    (void)bodyStart;
    return original.substr(0, bodyLine + 1) + "body " + std::to_string(damagedBody.size()) + " " + checksum +
           "\n" + damagedBody;
}

std::string bodyOf(const std::string& bytes) {
    size_t bodyLine = bytes.find("\nbody ");
    return bytes.substr(bytes.find('\n', bodyLine + 1) + 1);
}

float wildCoordinate(std::mt19937& random) {
    constexpr float kWild[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               -1e30f,
                               1e30f,
                               -0.0f,
                               std::numeric_limits<float>::denorm_min()};
    if (random() % 4 == 0) return kWild[random() % std::size(kWild)];
    return std::uniform_real_distribution<float>(-200.0f, 1300.0f)(random);
}

/// Scrambles the recorded input: events moved, dropped, duplicated, retyped, with wild places and ids.
void scramble(ReplayFile& file, std::mt19937& random) {
    for (ReplayEvent& event : file.events) {
        switch (random() % 8) {
        case 0:
            event.x = wildCoordinate(random);
            event.y = wildCoordinate(random);
            break;
        case 1:
            event.kind = static_cast<ReplayEventKind>(1 + random() % 6);
            break;
        case 2:
            event.finger = static_cast<int32_t>(random());
            break;
        case 3:
            event.frame = random() % 2 == 0 ? event.frame / 2 : event.frame + random() % 600;
            break;
        case 4:
            event.joined = !event.joined;
            break;
        default:
            break;
        }
    }
    for (int n = int(random() % 30); n > 0 && !file.events.empty(); --n) {
        ReplayEvent extra = file.events[random() % file.events.size()];
        extra.x = wildCoordinate(random);
        extra.y = wildCoordinate(random);
        file.events.insert(file.events.begin() + long(random() % file.events.size()), extra);
    }
    // Files keep their events in frame order (the reader refuses others); the scramble is in what they say.
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    // Mostly without state hashes, so the whole scrambled stream plays instead of stopping at a desync.
    if (random() % 4 != 0)
        file.checkpoints.clear();
    else if (!file.checkpoints.empty())
        file.checkpoints.front().hash ^= 1;
    if (random() % 4 == 0) file.arguments.push_back("planet=" + std::to_string(random() % 40));
}

} // namespace

TEST_F(ReplayFuzz, DamagedAndRandomFilesAreTakenOrRefusedCleanly) {
    std::mt19937 random(FuzzBudget::seed());
    const std::string original = record(300).serialize();
    const std::string body = bodyOf(original);
    const int cases = FuzzBudget::iterations(400);
    int taken = 0;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        std::string bytes;
        switch (i % 3) {
        case 0:
            bytes = damage(original, random);
            break;
        case 1:
            bytes = reseal(original, damage(body, random));
            break;
        default:
            bytes.resize(random() % 3000);
            for (char& c : bytes) c = char(random());
        }
        engine::ReplayLoad load = ReplayFile::parse(bytes);
        if (!load.ok) {
            EXPECT_FALSE(load.error.empty());
            continue;
        }
        ++taken;
        // What is taken writes back to bytes that read the same again.
        std::string again = load.file.serialize();
        engine::ReplayLoad reread = ReplayFile::parse(again);
        ASSERT_TRUE(reread.ok) << reread.error;
        EXPECT_EQ(reread.file.serialize(), again);
    }
    std::printf("[fuzz] %d replay files: %d taken\n", cases, taken);
}

TEST_F(ReplayFuzz, ScrambledInputPlaysBackToACleanEnd) {
    std::mt19937 random(FuzzBudget::seed() + 2);
    const ReplayFile recorded = record(1200);
    ASSERT_FALSE(recorded.events.empty());
    const int cases = FuzzBudget::iterations(4);
    std::map<int, int> outcomes;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        ReplayFile file = recorded;
        scramble(file, random);
        std::string path = dir.file("scrambled.qfr"), error;
        ASSERT_TRUE(file.save(path, error)) << error;
        PilotOptions o = options(1200);
        o.replayPath = path;
        PilotResult result = PilotSession::runHeadless(o);
        EXPECT_NE(result.status, 1) << "the game failed: " << result.message;
        ++outcomes[result.status];
        if (std::getenv("QF_TEST_VERBOSE"))
            std::printf("[fuzz] status %d: %s\n", result.status, result.message.c_str());
    }
    std::printf("[fuzz] %d scrambled replays of %zu events: %d ran out, %d desynced, %d refused\n", cases,
                recorded.events.size(), outcomes[0], outcomes[3], outcomes[2]);
}

namespace {

/// The case a mutation run is on, for the per-file time limit's report.
volatile std::sig_atomic_t currentCase = -1;

[[noreturn]] void onFileTimeout(int) {
    char text[96];
    int length = std::snprintf(text, sizeof text, "[fuzz] replay mutation %d took too long: a hang\n",
                               int(currentCase));
    if (length > 0 && write(STDERR_FILENO, text, size_t(length)) < 0) _exit(3);
    _exit(3);
}

/// Headers too: the version, the length and checksum lines, the frame count and checks, each made
/// odd, then mostly resealed so the body's parser sees them.
std::string mutateHeader(const std::string& original, std::mt19937& random) {
    constexpr const char* kOdd[] = {"0",
                                    "-1",
                                    "18446744073709551615",
                                    "18446744073709551616",
                                    "72001",
                                    "72000",
                                    "301",
                                    "9999999999",
                                    "",
                                    "x",
                                    "1e9",
                                    " 1"};
    std::string body = bodyOf(original);
    const char* odd = kOdd[random() % std::size(kOdd)];
    switch (random() % 5) {
    case 0: {
        size_t at = body.find("\nframes ");
        if (at != std::string::npos) body.replace(at + 8, body.find('\n', at + 1) - at - 8, odd);
        break;
    }
    case 1:
        body.insert(body.find("\nframes "), std::string("\ncheck ") + odd + " 0");
        break;
    case 2:
        body.insert(body.find("\nframes "), std::string("\nevent ") + odd + " 1 0 0 0 0");
        break;
    case 3:
        return "QFREPLAY\nversion " + std::string(odd) + "\n" + original.substr(original.find("\nbody ") + 1);
    default:
        return original.substr(0, original.find("\nbody ") + 1) + "body " + odd + " 0\n" + body;
    }
    return random() % 8 == 0 ? damage(reseal(original, body), random) : reseal(original, body);
}

} // namespace

// `make fuzz` runs a million of these (QF_FUZZ_REPLAY_MUTATIONS); each file has a time limit, so a
// hang is reported with its case instead of stalling the run.
TEST_F(ReplayFuzz, MutatedHeadersAndBodiesAreTakenOrRefusedInTime) {
    constexpr unsigned kSecondsPerFile = 5;
    std::mt19937 random(FuzzBudget::seed() + 7);
    const std::string original = record(300).serialize();
    const std::string body = bodyOf(original);
    const char* wanted = std::getenv("QF_FUZZ_REPLAY_MUTATIONS");
    const int cases =
        wanted != nullptr && std::atoi(wanted) > 0 ? std::atoi(wanted) : FuzzBudget::iterations(3000);
    struct sigaction previous {};
    struct sigaction timeout {};
    timeout.sa_handler = onFileTimeout;
    sigaction(SIGALRM, &timeout, &previous);
    int taken = 0;
    for (int i = 0; i < cases; ++i) {
        currentCase = i;
        alarm(kSecondsPerFile);
        std::string bytes =
            i % 2 == 0 ? mutateHeader(original, random) : reseal(original, damage(body, random));
        engine::ReplayLoad load = ReplayFile::parse(bytes);
        alarm(0);
        if (!load.ok) {
            ASSERT_FALSE(load.error.empty()) << FuzzBudget::where(i);
            continue;
        }
        ++taken;
        ASSERT_LE(load.file.frames, ReplayFile::MAX_FRAMES) << FuzzBudget::where(i);
        for (const engine::ReplayCheckpoint& check : load.file.checkpoints)
            ASSERT_EQ(check.frame % ReplayFile::CHECK_FRAMES, 0u) << FuzzBudget::where(i);
    }
    sigaction(SIGALRM, &previous, nullptr);
    std::printf("[fuzz] %d mutated replay files: %d taken\n", cases, taken);
}
