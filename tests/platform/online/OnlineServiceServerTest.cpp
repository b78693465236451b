// The client against the real quillfire-server on 127.0.0.1 with SQLite: runs the autopilot
// recorded go in, are verified by the server's own replay of them, and come back on the boards.

#include "platform/online/OnlineService.h"

#include "app/OnlineLaunch.h"
#include "app/autopilot/PilotSession.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/storage/TempDirectory.h"
#include "platform/online/LiveServer.h"
#include "platform/online/RunOutbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

/// The autopilot's replay of a planet-1 run with `seed`, recorded in memory.
std::string autopilotReplay(uint32_t seed) {
    PilotOptions options;
    options.host.headless = true;
    options.host.defaultAssetsDir = QF_ASSET_DIR;
    // The server takes identical replay bytes as a duplicate, so tests that need separate runs
    // pass different seeds.
    options.host.seed = seed;
    options.planet = PLANET_1;
    options.keepReplay = true;
    options.out = nullptr;
    PilotResult result = PilotSession::runHeadless(options);
    EXPECT_EQ(result.status, 0) << result.message;
    return result.replay;
}

/// Polls `online` as the game's frames do until `done` or twenty seconds pass.
template <class Done> bool pollUntil(OnlineService& online, Done done) {
    // 2000 rounds of 10 ms make the twenty seconds. `done` is asked before the first poll, and
    // once more after the loop so that an answer brought by the last poll still counts.
    for (int i = 0; i < 2000 && !done(); ++i) {
        online.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Gives each test its own server over a fresh SQLite file, so the boards start empty and entry
// counts can be exact. The helpers turn the client's callbacks into plain return values by polling
// until the answer is in.
class OnlineServiceServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<LiveServer>(database(), serverDir.file("server.log"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // server that is up.
        ASSERT_NE(server->url(), "") << "quillfire-server did not start; see "
                                     << serverDir.file("server.log");
    }
    std::string database() const { return "sqlite:" + serverDir.file("boards.db"); }

    /// A client for a player whose data folder is `folder`.
    std::unique_ptr<OnlineService> player(const TempDirectory& folder, const std::string& name = "") {
        OnlineService::Options options;
        options.server = server->url();
        options.dataDirectory = folder.path();
        options.wantedName = name;
        std::string error;
        auto online = OnlineService::start(options, error);
        EXPECT_NE(online, nullptr) << error;
        return online;
    }

    /// Submits `replay` and waits for the service's id (0 and `refusal` set when refused).
    int64_t submit(OnlineService& online, const std::string& replay, std::string* refusal = nullptr) {
        bool answered = false;
        int64_t id = 0;
        std::string error;
        online.submitRun(replay, [&](const int64_t& run, const std::string& problem) {
            answered = true;
            id = run;
            error = problem;
        });
        // The ASSERT_ macros need a function that returns void, so a missing answer is only
        // recorded here and the caller gets 0, which is the same value as for a refused run.
        EXPECT_TRUE(pollUntil(online, [&] { return answered; })) << "the service never answered";
        if (refusal) *refusal = error;
        return id;
    }

    /// Waits for the server's verdict on run `id`.
    RunStatus verdict(OnlineService& online, int64_t id) {
        RunStatus status;
        // Verification runs on after the submission was answered, so the status is asked for again
        // until it is final. A queued run costs a 250 ms pause per round, about 30 seconds over
        // 120 rounds besides the requests; after that the last status seen is returned and the
        // caller's comparison fails on it.
        for (int i = 0; i < 120 && status.status != "verified" && status.status != "refused"; ++i) {
            bool known = false;
            online.fetchRun(id, [&](const RunStatus& value, const std::string&) {
                known = true;
                status = value;
            });
            pollUntil(online, [&] { return known; });
            if (status.status == "queued") std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return status;
    }

    OnlineBoard board(OnlineService& online, const std::string& id) {
        OnlineBoard answer;
        // Success is reported as an empty error, so a text of its own marks "not answered yet". If
        // the wait runs out, that text is still there and the check below fails with it.
        std::string error = "no answer";
        online.fetchBoard(id, "", [&](const OnlineBoard& value, const std::string& problem) {
            answer = value;
            error = problem;
        });
        pollUntil(online, [&] { return error != "no answer"; });
        EXPECT_EQ(error, "");
        return answer;
    }

    // Declared before the server because members are destroyed in reverse order: the process is
    // stopped before the folder with its database and log goes away.
    TempDirectory serverDir;
    std::unique_ptr<LiveServer> server;
};

TEST_F(OnlineServiceServerTest, AnAutopilotRunIsVerifiedRankedAndItsReplayComesBack) {
    TempDirectory folder;
    auto online = player(folder, "Ace Pilot");
    std::string replay = autopilotReplay(3);
    int64_t id = submit(*online, replay);
    ASSERT_GT(id, 0);
    EXPECT_EQ(online->name(), "Ace Pilot");
    RunStatus status = verdict(*online, id);
    ASSERT_EQ(status.status, "verified") << status.reason;
    EXPECT_NE(status.summary.find("stage_clear"), std::string::npos) << status.summary;
    // The client and this second RunOutbox share the folder, so an empty list means the delivered
    // run was taken off the disk too.
    EXPECT_TRUE(RunOutbox(folder.file(RunOutbox::kFolderName)).pending().empty());

    OnlineBoard planet = board(*online, "planet-1");
    ASSERT_EQ(planet.entries.size(), 1u);
    EXPECT_EQ(planet.entries[0].name, "Ace Pilot");
    EXPECT_EQ(planet.entries[0].run, id);
    EXPECT_TRUE(planet.entries[0].autopilot);
    ASSERT_TRUE(planet.me.has_value());
    EXPECT_EQ(planet.me->rank, 1);

    // The same run again is a duplicate: the client takes it as delivered and says which run it is.
    EXPECT_EQ(submit(*online, replay), id);
    // Watching a top run downloads the very bytes that were verified.
    std::string watched;
    online->fetchReplay(id, [&](const std::string& bytes, const std::string&) { watched = bytes; });
    // An empty string stands for "nothing yet", so a download that brings no bytes uses up the
    // twenty seconds and then fails the comparison.
    pollUntil(*online, [&] { return !watched.empty(); });
    EXPECT_EQ(watched, replay);
}

TEST_F(OnlineServiceServerTest, RunsEndedDuringAnOutageAreSentWhenTheServiceIsBack) {
    TempDirectory folder;
    // Copied while the first server is up, since start() clears the old address; the restart then
    // takes the same port again.
    const std::string where = server->hostPort();
    std::string replay = autopilotReplay(4);
    {
        auto online = player(folder);
        // The name is filled in once the server has registered the player, so the outage hits a
        // client that is already known and not one still signing up.
        pollUntil(*online, [&] { return !online->name().empty(); });
        server->stop();
        online->submitRun(replay);
        EXPECT_FALSE(online->waitUntilSent(10.0));
        EXPECT_EQ(RunOutbox(folder.file(RunOutbox::kFolderName)).pending().size(), 1u);
    } // the game ends while the service is away
    server->start(database(), where);
    ASSERT_NE(server->url(), "");
    auto online = player(folder);
    EXPECT_TRUE(online->waitUntilSent(20.0));
    EXPECT_TRUE(RunOutbox(folder.file(RunOutbox::kFolderName)).pending().empty());
    OnlineBoard planet;
    // waitUntilSent only tells that the run was delivered. It joins the board after the server has
    // replayed it, so the board is asked up to 120 times with 250 ms between empty answers.
    for (int i = 0; i < 120 && planet.entries.empty(); ++i) {
        planet = board(*online, "planet-1");
        if (planet.entries.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_EQ(planet.entries.size(), 1u) << "the run kept through the outage was never verified";
    // Both clients used the same data folder, so the second one is the same player and the run
    // must stand under that player's name.
    EXPECT_EQ(planet.entries[0].name, online->name());
}

TEST_F(OnlineServiceServerTest, TwoPlayersSeeEachOtherAndCannotShareAName) {
    TempDirectory first, second;
    auto one = player(first, "Nova 1");
    auto two = player(second);
    int64_t runOne = submit(*one, autopilotReplay(5));
    int64_t runTwo = submit(*two, autopilotReplay(6));
    ASSERT_EQ(verdict(*one, runOne).status, "verified");
    ASSERT_EQ(verdict(*two, runTwo).status, "verified");
    OnlineBoard seenByTwo = board(*two, "planet-1");
    ASSERT_EQ(seenByTwo.entries.size(), 2u);
    // The faster clear ranks first and either run may be the faster, so the name is looked for in
    // both rows.
    std::vector<std::string> names = {seenByTwo.entries[0].name, seenByTwo.entries[1].name};
    EXPECT_NE(std::find(names.begin(), names.end(), "Nova 1"), names.end());
    ASSERT_TRUE(seenByTwo.me.has_value());
    EXPECT_EQ(seenByTwo.me->run, runTwo);

    // A refused rename reports an empty held name, so emptiness cannot mean "no answer yet"; a
    // placeholder does that instead.
    std::string held = "unanswered", error;
    two->rename("Nova 1", [&](const std::string& name, const std::string& problem) {
        held = name;
        error = problem;
    });
    pollUntil(*two, [&] { return held != "unanswered"; });
    EXPECT_EQ(held, "");
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    // The next wait also ends on a non-empty error. The "taken" text left over from the first
    // rename would end it before the second answer came.
    error.clear();
    two->rename("Comet 2", [&](const std::string& name, const std::string& problem) {
        held = name;
        error = problem;
    });
    pollUntil(*two, [&] { return held == "Comet 2" || !error.empty(); });
    EXPECT_EQ(held, "Comet 2") << error;
    // A rename changes the name and not the runs, so the other player still sees two entries.
    EXPECT_EQ(board(*one, "planet-1").entries.size(), 2u);
}

TEST_F(OnlineServiceServerTest, AForgedRunIsRefusedWithTheServicesReasonAndSetAside) {
    TempDirectory folder;
    auto online = player(folder);
    std::string replay = autopilotReplay(7);
    // An edited summary: the file's checksum no longer holds.
    std::string forged = replay;
    size_t kills = forged.find("\"kills\":");
    ASSERT_NE(kills, std::string::npos);
    // The searched key is 8 characters long with its quotes and colon, so kills + 8 is the first
    // character of the value. A 9 becomes 1 and anything else becomes 9: the byte differs in every
    // case, while the file keeps its length.
    forged[kills + 8] = forged[kills + 8] == '9' ? '1' : '9';
    std::string refusal;
    EXPECT_EQ(submit(*online, forged, &refusal), 0);
    EXPECT_NE(refusal, "");
    RunOutbox outbox(folder.file(RunOutbox::kFolderName));
    EXPECT_TRUE(outbox.pending().empty()) << "a refused run must not be sent again";
    EXPECT_TRUE(std::filesystem::exists(
        folder.file(std::string(RunOutbox::kFolderName) + "/" + RunOutbox::kRefusedFolderName)));
}

// The client checks https certificates against the system's store: a server with a certificate
// of its own making is refused before the secret goes out, and the run waits in the outbox.
TEST_F(OnlineServiceServerTest, AnHttpsServerTheSystemDoesNotTrustGetsNoSecretAndNoRun) {
    std::string made = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                       "subjectAltName=IP:127.0.0.1 -keyout " +
                       serverDir.file("key.pem") + " -out " + serverDir.file("cert.pem") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << "openssl could not make a certificate";
    // Runs beside the fixture's plain http server, with its own database, log and free port.
    LiveServer secure("sqlite:" + serverDir.file("secure.db"), serverDir.file("secure.log"), "127.0.0.1:0",
                      {"--cert", serverDir.file("cert.pem"), "--key", serverDir.file("key.pem")});
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
    // Over plain http the rest of the test would prove nothing about certificates.
    ASSERT_EQ(secure.url().rfind("https://", 0), 0u) << secure.url();
    TempDirectory folder;
    OnlineService::Options options;
    options.server = secure.url();
    options.dataDirectory = folder.path();
    std::string error;
    // Starting succeeds because the address itself is acceptable; the certificate matters only
    // once the client connects.
    auto online = OnlineService::start(options, error);
    ASSERT_NE(online, nullptr) << error;
    online->submitRun("a run for an untrusted server");
    EXPECT_FALSE(online->waitUntilSent(20.0));
    EXPECT_EQ(online->name(), "") << "registered with a server whose certificate was not checked";
    EXPECT_EQ(RunOutbox(folder.file(RunOutbox::kFolderName)).pending().size(), 1u);
}

TEST_F(OnlineServiceServerTest, TheDaysBestFliesAsAGhostThatTouchesNothingInTheRun) {
    TempDirectory folder, replays;
    auto online = player(folder);
    // Takes the options by reference because prepareDaily fills them in, and the test reads the
    // ghost and the replay arguments from them after the flight.
    auto dailyRun = [&](PilotOptions& pilot) {
        pilot.host.headless = true;
        pilot.host.defaultAssetsDir = QF_ASSET_DIR;
        pilot.keepReplay = true;
        pilot.out = nullptr;
        EXPECT_TRUE(OnlineLaunch::prepareDaily(*online, pilot));
        return PilotSession::runHeadless(pilot);
    };
    PilotOptions first;
    PilotResult best = dailyRun(first);
    ASSERT_EQ(best.status, 0) << best.message;
    EXPECT_TRUE(first.ghost.points.empty()) << "no verified daily run yet, so no ghost";
    // The ghost comes from a verified run, so the second flight must not be prepared before this
    // verdict is in.
    ASSERT_EQ(verdict(*online, submit(*online, best.replay)).status, "verified");

    PilotOptions second;
    PilotResult beside = dailyRun(second);
    ASSERT_GT(second.ghost.points.size(), 10u) << "the day's best has a path to fly";
    ASSERT_EQ(beside.status, 0) << beside.message;
    // Flown with the ghost, played back without it: the same run, frame for frame.
    engine::ReplayLoad load = engine::ReplayFile::parse(beside.replay);
    ASSERT_TRUE(load.ok) << load.error;
    // The last replay argument has the form "daily=DAY". The prefix is 6 characters long, so
    // "daily=2027-01-01" leaves "2027-01-01" to compare with the recorded argument.
    EXPECT_EQ(load.file.argument("daily"), second.replayArguments.back().substr(6));
    std::string error;
    ASSERT_TRUE(load.file.save(replays.file("with-ghost.qfr"), error)) << error;
    // Fresh options that never go through prepareDaily, so this playback has no ghost and takes
    // its run from the saved file.
    PilotOptions replay;
    replay.host.headless = true;
    replay.host.defaultAssetsDir = QF_ASSET_DIR;
    replay.replayPath = replays.file("with-ghost.qfr");
    replay.out = nullptr;
    PilotResult played = PilotSession::runHeadless(replay);
    EXPECT_EQ(played.status, 0) << played.message;
    // Compared with the first flight, which had no ghost, and not with the second. The summaries
    // can agree only if flying beside the ghost left the result as it was.
    EXPECT_EQ(played.summary.toJson(), best.summary.toJson());
}

} // namespace
