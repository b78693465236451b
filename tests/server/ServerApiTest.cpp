// The service as a client meets it: a real quillfire-server on 127.0.0.1 over SQLite and over a
// real PostgreSQL cluster, real autopilot runs verified by the game itself.

#include "engine/host/headless/ReplayFile.h"
#include "server/DailyChallenge.h"
#include "server/ServerHarness.h"

#include <gtest/gtest.h>

using namespace server_test;
using nlohmann::json;

namespace {

constexpr std::chrono::seconds kVerifyWait{240};

class ServerApiTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        backend_ = std::make_unique<Backend>(GetParam(), scratch_);
        ASSERT_EQ(backend_->problem(), "");
    }
    /// Starts the server (with `extra` options); fails the test when it does not come up.
    void start(const std::vector<std::string>& extra = {}) {
        server_ = std::make_unique<ServerProcess>(backend_->url(), extra, scratch_);
        ASSERT_NE(server_->port(), 0) << server_->log();
        client_ = server_->client();
    }
    int64_t submitted(const std::string& secret, const std::string& replay) {
        httplib::Result result = submit(*client_, secret, replay);
        EXPECT_TRUE(result && result->status == 202) << (result ? result->body : "no answer");
        return body(result).value("id", int64_t(0));
    }
    json board(const std::string& path, const std::string& secret = "") {
        httplib::Result result = secret.empty() ? client_->Get(path) : client_->Get(path, bearer(secret));
        EXPECT_TRUE(result && result->status == 200) << path << ": " << (result ? result->body : "no answer");
        return body(result);
    }

    TempDirectory scratch_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(ServerApiTest, PlayersRegisterRenameAndAreRefusedBadNames) {
    start({"--workers", "0"});
    std::string alice = newSecret(), bob = newSecret();
    httplib::Result made = client_->Post(
        "/api/players", json{{"secret", alice}, {"name", "Alice Ace"}}.dump(), "application/json");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->status, 201);
    EXPECT_EQ(body(made)["name"], "Alice Ace");
    // The same secret again is the same player, whatever name it brings.
    httplib::Result again =
        client_->Post("/api/players", json{{"secret", alice}, {"name", "Other"}}.dump(), "application/json");
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(body(again)["name"], "Alice Ace");
    // A player without a name gets a call sign that follows the naming rules.
    std::string generated = registerPlayer(*client_, bob)["name"];
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(body(client_->Get("/api/players/me", bearer(bob)))["name"], generated);

    EXPECT_EQ(
        client_
            ->Put("/api/players/me/name", bearer(bob), json{{"name", "alice ace"}}.dump(), "application/json")
            ->status,
        409)
        << "names are unique without regard to case";
    httplib::Result renamed = client_->Put("/api/players/me/name", bearer(bob),
                                           json{{"name", "별빛 Bob7"}}.dump(), "application/json");
    EXPECT_EQ(renamed->status, 200);
    EXPECT_EQ(body(client_->Get("/api/players/me", bearer(bob)))["name"], "별빛 Bob7");

    struct Case {
        const char* name;
        const char* why;
    };
    const Case badNames[] = {
        {"ab", "too short"},
        {"abcdefghijklmnopqrstu", "too long"},
        {" Lead", "leading space"},
        {"Trail ", "trailing space"},
        {"Two  Spaces", "two spaces in a row"},
        {"Robert'); DROP TABLE players;--", "SQL"},
        {"<script>x</script>", "markup"},
        {"name\nnext", "control character"},
        {"\xff\xfe\xfd", "not UTF-8"},
    };
    for (const Case& c : badNames) {
        httplib::Result r = client_->Put(
            "/api/players/me/name", bearer(bob),
            json{{"name", c.name}}.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
        ASSERT_TRUE(r) << c.why;
        EXPECT_EQ(r->status, 400) << c.why;
        EXPECT_TRUE(body(r).contains("error")) << c.why;
    }
    EXPECT_EQ(body(client_->Get("/api/players/me", bearer(bob)))["name"], "별빛 Bob7")
        << "a refused name changes nothing";

    EXPECT_EQ(client_->Post("/api/players", json{{"secret", "ABC"}}.dump(), "application/json")->status, 400);
    EXPECT_EQ(client_->Post("/api/players", "not json", "application/json")->status, 400);
    EXPECT_EQ(client_->Get("/api/players/me", bearer(newSecret()))->status, 401);
    EXPECT_EQ(client_->Get("/api/players/me")->status, 401);
    EXPECT_EQ(server_->log().find(alice), std::string::npos) << "the secret is never logged";
}

TEST_P(ServerApiTest, VerifiedRunsRankOnTheBoardsAndLeaveWithTheirPlayer) {
    start({"--workers", "2"});
    std::string alice = newSecret(), bob = newSecret();
    registerPlayer(*client_, alice, "Alice");
    registerPlayer(*client_, bob, "Bob");
    std::string aliceRun = autopilotRun(1, "K-123", 3, 0);
    std::string bobRun = autopilotRun(1, "ASG", 5, 0);
    ASSERT_FALSE(aliceRun.empty());
    ASSERT_FALSE(bobRun.empty());
    int64_t aliceId = submitted(alice, aliceRun);
    int64_t bobId = submitted(bob, bobRun);

    json aliceVerdict = waitForRun(*client_, aliceId, kVerifyWait);
    json bobVerdict = waitForRun(*client_, bobId, kVerifyWait);
    ASSERT_EQ(aliceVerdict["status"], "verified") << aliceVerdict.dump() << server_->log();
    ASSERT_EQ(bobVerdict["status"], "verified") << bobVerdict.dump();
    // The summary is the server's own replay of the run: the recorded one, less the wall time.
    engine::ReplayFile recorded = engine::ReplayFile::parse(aliceRun).file;
    EXPECT_EQ(json::parse(recorded.summary), aliceVerdict["summary"]);
    EXPECT_EQ(aliceVerdict["name"], "Alice");

    // The planet board ranks the faster clear first; the conquest board lists both at planet 1.
    json planet = board("/api/boards/planet-1?around=me", bob);
    ASSERT_EQ(planet["entries"].size(), 2u) << planet.dump();
    int64_t aliceFrames = aliceVerdict["summary"]["frames"], bobFrames = bobVerdict["summary"]["frames"];
    std::string faster = aliceFrames <= bobFrames ? "Alice" : "Bob";
    EXPECT_EQ(planet["entries"][0]["name"], faster);
    EXPECT_EQ(planet["entries"][0]["score"], std::min(aliceFrames, bobFrames));
    EXPECT_EQ(planet["me"]["name"], "Bob");
    EXPECT_EQ(planet["me"]["rank"], faster == "Bob" ? 1 : 2);
    EXPECT_EQ(planet["entries"][0]["autopilot"], true) << "the autopilot's runs are marked as such";
    EXPECT_EQ(planet["entries"][0]["date"], server::DailyChallenge::today());
    json conquest = board("/api/boards/conquest");
    ASSERT_EQ(conquest["entries"].size(), 2u);
    EXPECT_EQ(conquest["entries"][0]["score"], 1);
    EXPECT_TRUE(conquest["me"].is_null());
    EXPECT_TRUE(board("/api/boards/planet-2")["entries"].empty());
    EXPECT_TRUE(board("/api/boards/infinity")["entries"].empty());

    // One row per replay: the same bytes again are a duplicate, whoever sends them.
    httplib::Result duplicate = submit(*client_, bob, aliceRun);
    EXPECT_EQ(duplicate->status, 409);
    EXPECT_EQ(body(duplicate)["id"], aliceId);
    // The stored replay is the one sent, byte for byte.
    httplib::Result replay = client_->Get("/api/runs/" + std::to_string(aliceId) + "/replay");
    EXPECT_EQ(replay->body, aliceRun);
    EXPECT_EQ(replay->get_header_value("Content-Type"), "application/octet-stream");

    EXPECT_EQ(client_->Delete("/api/players/me", bearer(alice))->status, 204);
    json after = board("/api/boards/planet-1");
    ASSERT_EQ(after["entries"].size(), 1u);
    EXPECT_EQ(after["entries"][0]["name"], "Bob");
    EXPECT_EQ(client_->Get("/api/runs/" + std::to_string(aliceId))->status, 404);
    EXPECT_EQ(client_->Get("/api/players/me", bearer(alice))->status, 401);
    EXPECT_EQ(client_->Get("/api/boards/planet-17")->status, 404);
    EXPECT_EQ(client_->Get("/api/boards/planet-01")->status, 404);
}

TEST_P(ServerApiTest, TheDailyChallengeKeepsOneBestPerPlayerAndItsGhost) {
    // A salt whose challenge today is planet 1, which the autopilot clears in a few seconds.
    std::string today = server::DailyChallenge::today();
    std::string salt;
    for (int i = 0; salt.empty() && i < 1000; ++i)
        if (server::DailyChallenge::of(today, "test-" + std::to_string(i)).planet == 1)
            salt = "test-" + std::to_string(i);
    ASSERT_FALSE(salt.empty());
    start({"--workers", "2", "--daily-salt", salt});
    server::DailyChallenge challenge = server::DailyChallenge::of(today, salt);
    json daily = body(client_->Get("/api/daily"));
    EXPECT_EQ(
        daily,
        (json{{"day", today}, {"seed", challenge.seed}, {"planet", "1"}, {"ship", challenge.shipName()}}));

    // The day's run as a client records it: the day's seed and ship, the day in its arguments.
    engine::ReplayFile run =
        engine::ReplayFile::parse(autopilotRun(1, challenge.shipName(), challenge.seed, 0)).file;
    run.arguments.push_back("daily=" + today);
    std::string alice = newSecret();
    registerPlayer(*client_, alice, "Alice");
    int64_t id = submitted(alice, run.serialize());
    ASSERT_EQ(waitForRun(*client_, id, kVerifyWait)["status"], "verified") << server_->log();

    // A second run of the day by the same player (here the same run under another note): still one entry.
    run.arguments.push_back("note=again");
    int64_t second = submitted(alice, run.serialize());
    ASSERT_EQ(waitForRun(*client_, second, kVerifyWait)["status"], "verified");

    json board = this->board("/api/boards/daily?around=me", alice);
    EXPECT_EQ(board["day"], today);
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["run"], id);
    EXPECT_EQ(board["me"]["rank"], 1);
    EXPECT_TRUE(this->board("/api/boards/daily?day=2020-02-29")["entries"].empty());
    EXPECT_EQ(client_->Get("/api/boards/daily?day=2021-02-29")->status, 400);

    // The ghost is the day's best run's ship path: one point every few battle frames.
    json ghost = body(client_->Get("/api/daily/ghost?day=" + today));
    EXPECT_EQ(ghost["run"], id);
    ASSERT_GT(ghost["every"].get<int>(), 0);
    int64_t frames = json::parse(run.summary)["frames"];
    EXPECT_GT(ghost["points"].size(), size_t(frames / ghost["every"].get<int>() / 2));
    EXPECT_EQ(ghost["points"][0].size(), 2u);
    EXPECT_EQ(client_->Get("/api/daily/ghost?day=2020-01-01")->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerApiTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
