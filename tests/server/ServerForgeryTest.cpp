// Forged and broken runs against a real server: each gets a clear refusal and reaches no board;
// a slow client is cut off and rate limits answer 429, all without the server going down.

#include "engine/host/headless/ReplayFile.h"
#include "server/DailyChallenge.h"
#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace server_test;
using engine::ReplayFile;
using nlohmann::json;

namespace {

// Upper bound on one run's wait for a verdict. waitForRun returns as soon as the run is verified
// or refused, so the full time is spent only when no verdict comes.
constexpr std::chrono::seconds kVerifyWait{240};

/// A short genuine run: the autopilot's first 1200 frames of planet 1.
std::string genuineRun() {
    // The arguments are part of the file name under which autopilotRun caches the replay, so the
    // many calls in this file play the game once at most and then read the same bytes back.
    return autopilotRun(1, "K-123", 11, 1200);
}

// Each call parses a fresh copy, so a forgery can alter its file freely without the change leaking
// into the next one.
ReplayFile parsed() {
    return ReplayFile::parse(genuineRun()).file;
}

// Overwrites the first setting with this key, type included, or appends one when the key is
// absent. Replacing the type as well is what lets a forgery turn a number into text, as the
// damaged coin count does with 's' and "lots".
void setSetting(ReplayFile& file, const std::string& key, char type, const std::string& value) {
    for (engine::ReplaySetting& s : file.settings)
        if (s.key == key) {
            s.type = type;
            s.value = value;
            return;
        }
    file.settings.push_back({key, type, value});
}

// Arguments are stored as "name=value" strings. An existing one is replaced in place, so the name
// does not end up listed twice; otherwise the argument is appended.
void setArgument(ReplayFile& file, const std::string& name, const std::string& value) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The "=" belongs to the prefix so that a name such as "plan" does not match "planet=9".
    for (std::string& a : file.arguments)
        if (a.rfind(name + "=", 0) == 0) {
            a = name + "=" + value;
            return;
        }
    file.arguments.push_back(name + "=" + value);
}

/// A forged or broken run: its bytes, how the server must answer the submission and, when it is
/// let in, what the verification must conclude; `reason` is part of the words given.
struct Forgery {
    const char* what;
    // Called only when the table row is submitted, so building the table neither plays nor parses
    // a replay.
    std::function<std::string()> bytes;
    // 202 means the run is queued and its refusal is expected later from the verification; with
    // another status the refusal is expected in the answer itself.
    int submitStatus;
    // Looked for as a substring, in the answer's "error" for a run turned away at once and in the
    // run's "reason" for one that was let in.
    const char* reason;
};

std::vector<Forgery> forgeries() {
    // The day is taken once, so the rows that use it agree with each other. The lambdas capture it
    // by value because they are called after this function has returned.
    std::string today = server::DailyChallenge::today();
    server::DailyChallenge daily = server::DailyChallenge::of(today, "quillfire");
    return {
        {"edited summary",
         [] {
             ReplayFile f = parsed();
             json summary = json::parse(f.summary);
             // Only the claim changes: 12 kills become 512 while the inputs still play out to 12.
             // serialize writes the file anew, so the run is well formed and it takes a playback
             // to expose it. A summary without "kills" would make get throw.
             summary["kills"] = summary["kills"].get<int>() + 500;
             f.summary = summary.dump();
             return f.serialize();
         },
         202, "does not play back as recorded"},
        {"edited inputs",
         [] {
             ReplayFile f = parsed();
             // Mirrored left to right (a uniform shift would steer the same: steering follows the
             // finger's movement).
             for (engine::ReplayEvent& e : f.events) e.x = 1100.0f - e.x;
             return f.serialize();
         },
         202, "does not play back as recorded"},
        {"another rules revision",
         [] {
             ReplayFile f = parsed();
             f.buildId = "quillfire rules 1, 12.2.0";
             return f.serialize();
         },
         400, "other rules"},
        {"daily run with the wrong seed",
         [today] {
             ReplayFile f = parsed();
             setArgument(f, "daily", today);
             // One off from the day's own seed, so the run names the right day but cannot be that
             // day's game.
             f.seed = server::DailyChallenge::of(today, "quillfire").seed + 1;
             return f.serialize();
         },
         400, "wrong seed"},
        {"daily run with the wrong ship",
         [today, daily] {
             ReplayFile f = parsed();
             setArgument(f, "daily", today);
             // Planet and seed are set to the day's own values, leaving the ship as the mismatch
             // the server has to name.
             setArgument(f, "planet", daily.planetName());
             // Steps to the next ship and wraps round, so the index differs from the day's and
             // stays within 0 to 4: 2 gives 3, and 4 gives 0.
             setArgument(f, "ship", std::to_string((daily.ship + 1) % 5));
             setSetting(f, "DataCurrentPlanet", 'i', "16");
             f.seed = daily.seed;
             return f.serialize();
         },
         400, "wrong ship"},
        {"daily run of a closed day",
         [] {
             ReplayFile f = parsed();
             setArgument(f, "daily", "2020-01-01");
             return f.serialize();
         },
         400, "closed"},
        {"coins held beyond coins earned",
         [] {
             ReplayFile f = parsed();
             setSetting(f, "DataCoinCount", 'i', "5000");
             return f.serialize();
         },
         400, "earned only"},
        {"a planet not yet open",
         [] {
             ReplayFile f = parsed();
             setArgument(f, "planet", "9");
             return f.serialize();
         },
         400, "too few"},
        {"an unknown ship",
         [] {
             ReplayFile f = parsed();
             setArgument(f, "ship", "7");
             return f.serialize();
         },
         400, "ship"},
        {"a damaged coin count",
         [] {
             ReplayFile f = parsed();
             setSetting(f, "DataCoinCount", 's', "lots");
             return f.serialize();
         },
         400, "damaged"},
        {"a frame count past the cap",
         [] {
             ReplayFile f = parsed();
             // The smallest count beyond the limit, so an off-by-one in the comparison would show.
             f.frames = ReplayFile::MAX_FRAMES + 1;
             return f.serialize();
         },
         400, "not a replay"},
        {"a truncated body", [] { return genuineRun().substr(0, genuineRun().size() / 2); }, 400,
         "not a replay"},
        {"junk bytes",
         [] {
             // The literal is split after \x7f because a hex escape takes in every hex digit that
             // follows, and the E of ELF is one. The length 32 covers the whole text: 1 + 3 + 3 +
             // 25 bytes.
             return std::string("\x7f"
                                "ELF\x02\x01\x01 this is no replay at all",
                                32);
         },
         400, "not a replay"},
        {"an oversized body", [] { return std::string(5 << 20, 'x'); }, 413, "larger than"},
    };
}

class ServerForgeryTest : public ::testing::Test {
  protected:
    // A helper instead of SetUp, because each test starts the server with its own options. It
    // returns void, as the ASSERT macros require, and must run before client_ or server_ is used.
    void start(const std::vector<std::string>& extra) {
        server_ = std::make_unique<ServerProcess>("sqlite:" + scratch_.file("boards.db"), extra, scratch_);
        ASSERT_NE(server_->port(), 0) << server_->log();
        client_ = server_->client();
        registerPlayer(*client_, secret_, "Forger");
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the server
    // that keeps its database and log in it.
    TempDirectory scratch_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
    std::string secret_ = newSecret();
};

TEST_F(ServerForgeryTest, EveryForgeryIsRefusedWithItsReasonAndListedNowhere) {
    ASSERT_FALSE(genuineRun().empty());
    // The rate is raised well above the number of submissions here, so that no row is answered 429
    // instead of with its own refusal.
    start({"--workers", "2", "--player-runs-per-minute", "1000"});
    std::vector<std::pair<const Forgery*, int64_t>> admitted;
    // Kept in a local that is not changed afterwards, since admitted holds pointers to its
    // elements.
    std::vector<Forgery> table = forgeries();
    for (const Forgery& forgery : table) {
        httplib::Result result = submit(*client_, secret_, forgery.bytes());
        ASSERT_TRUE(result) << forgery.what << ": no answer";
        EXPECT_EQ(result->status, forgery.submitStatus) << forgery.what << ": " << result->body;
        json answer = body(result);
        if (result->status == 202) {
            // Verdicts are collected after the loop, so the two workers can verify the admitted
            // runs while the remaining rows are being submitted.
            admitted.emplace_back(&forgery, answer.value("id", int64_t(0)));
            continue;
        }
        EXPECT_NE(answer.value("error", "").find(forgery.reason), std::string::npos)
            << forgery.what << ": " << result->body;
    }
    for (auto [forgery, id] : admitted) {
        json run = waitForRun(*client_, id, kVerifyWait);
        EXPECT_EQ(run["status"], "refused") << forgery->what << ": " << run.dump();
        EXPECT_NE(run.value("reason", "").find(forgery->reason), std::string::npos)
            << forgery->what << ": " << run.dump();
    }
    // The genuine run itself is verified, and is all the boards know of.
    int64_t genuine = body(submit(*client_, secret_, genuineRun())).value("id", int64_t(0));
    EXPECT_EQ(waitForRun(*client_, genuine, kVerifyWait)["status"], "verified");
    // The genuine run stops after 1200 frames, so even a verified run may leave a board empty.
    // Together with the planet board this also shows that none of the forgeries was listed.
    EXPECT_EQ(body(client_->Get("/api/boards/conquest"))["entries"].size(), 0u)
        << "a run cut short conquers nothing";
    EXPECT_EQ(body(client_->Get("/api/boards/planet-1"))["entries"].size(), 0u);

    // Requests the API does not take.
    EXPECT_EQ(client_->Post("/api/runs", bearer(secret_), genuineRun(), "application/x-www-form-urlencoded")
                  ->status,
              400);
    // The same bytes without the bearer header: 401 for a missing player, where the request before
    // it had a player but the wrong content type.
    EXPECT_EQ(client_->Post("/api/runs", genuineRun(), "application/octet-stream")->status, 401);
    EXPECT_EQ(client_->Get("/api/runs/999999")->status, 404);
    // Twenty nines exceed the largest signed 64-bit number, 9223372036854775807, so the id cannot
    // be converted; the answer must still be an ordinary 404.
    EXPECT_EQ(client_->Get("/api/runs/99999999999999999999")->status, 404);
    EXPECT_TRUE(server_->alive());
}

/// Opens a connection to 127.0.0.1:port; -1 when it cannot.
int connectTo(int port) {
    // The caller owns the returned descriptor and has to close it; on a failed connect it is
    // closed here.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(ServerForgeryTest, ASlowClientIsCutOffAndOthersAreStillServed) {
    // A one second timeout keeps the test short. No run is expected to be stored, so no
    // verification workers are needed.
    start({"--workers", "0", "--request-timeout", "1"});
    int slow = connectTo(server_->port());
    ASSERT_GE(slow, 0);
    // The headers promise 100000 bytes but only the nine bytes of "QFREPLAY\n" follow, so the
    // server is left waiting for the rest of the body.
    std::string start =
        "POST /api/runs HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + secret_ +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: 100000\r\n\r\nQFREPLAY\n";
    ASSERT_EQ(send(slow, start.data(), start.size(), 0), ssize_t(start.size()));
    // While it stalls, others are answered.
    EXPECT_EQ(client_->Get("/api/daily")->status, 200);
    // The limit on recv lies above the 15 seconds allowed below. If the server never closed the
    // connection, recv would give up after 20 seconds and the test would fail instead of hanging.
    timeval wait{20, 0};
    setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    auto began = std::chrono::steady_clock::now();
    // Reads past an answer the server may send first; the loop ends when the connection closes,
    // fails or times out.
    while (recv(slow, buffer, sizeof buffer, 0) > 0) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15))
        << "the server closed the stalled request";
    close(slow);
    EXPECT_EQ(client_->Get("/api/runs/1")->status, 404) << "nothing of the stalled request is stored";
    EXPECT_TRUE(server_->alive());
}

TEST_F(ServerForgeryTest, RunsBeyondThePlayersRateAreRefusedWith429) {
    start({"--workers", "0", "--player-runs-per-minute", "2"});
    ReplayFile run = parsed();
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i) {
        // A different note each time keeps the three submissions from being byte for byte the
        // same, so the third is set apart by the rate alone.
        setArgument(run, "note", std::to_string(i));
        statuses.push_back(submit(*client_, secret_, run.serialize())->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{202, 202, 429}));
    // Another player from the same address is not held back by the first one's limit.
    std::string other = newSecret();
    registerPlayer(*client_, other, "Other");
    setArgument(run, "note", "other");
    EXPECT_EQ(submit(*client_, other, run.serialize())->status, 202);
}

} // namespace
