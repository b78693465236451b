// A player's own battle, recorded by the game's PlayerRunRecorder as it starts at the battle, is
// verified by a real server and listed as the player's (not the autopilot's); the day's challenge
// started for a player counts for that day; forged start states get a clear refusal and reach no
// board.

#include "app/BattleStartState.h"
#include "engine/core/Director.h"
#include "engine/host/headless/ReplayFile.h"
#include "platform/online/OnlineService.h"
#include "server/DailyChallenge.h"
#include "server/RunAdmission.h"
#include "server/ServerHarness.h"
#include "support/PlayerSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace server_test;
using engine::ReplayFile;
using nlohmann::json;

namespace {

// An upper limit, not a delay: waitForRun returns as soon as the run is verified or refused.
constexpr std::chrono::seconds kVerifyWait{240};

/// A salt whose challenge of today plays planet 1, so the daily battle stays short.
std::string shortDailySalt() {
    // The loop has no limit of its own; it tries "player-test-0", "player-test-1" and so on until
    // one gives planet 1. The server must be started with the same salt, or its challenge would
    // differ from the one the tests compute.
    for (int i = 0;; ++i) {
        std::string salt = "player-test-" + std::to_string(i);
        if (server::DailyChallenge::of(server::DailyChallenge::today(), salt).planet == 1) return salt;
    }
}

/// The replay the player's recorder sent for one battle of planet 1 (or today's challenge).
std::string playersBattle(std::optional<server::DailyChallenge> daily = std::nullopt) {
    PlayerSession session(31);
    if (daily) {
        // startDaily begins the battle itself, so the session then plays the begun battle instead
        // of starting one with playBattle. Day, seed, planet and ship all come from the one
        // challenge, so the recording can be matched to it.
        session.recorder().startDaily({.day = daily->day,
                                       .seed = daily->seed,
                                       .planet = daily->planetName(),
                                       .ship = daily->shipName()});
        session.playBegunBattle(_playershiptype(daily->ship));
    } else {
        session.playBattle(PLANET_1, SHIP_K123);
    }
    session.idle(2);
    // An empty string means the recorder sent nothing; callers assert on that before they use the
    // bytes.
    return session.sent().empty() ? "" : session.sent().back();
}

// Changes one start argument of a replay and leaves the rest as recorded. An argument that the
// replay does not hold is not added: the file then comes back with its arguments unchanged.
std::string withArgument(const std::string& bytes, const std::string& name, const std::string& value) {
    ReplayFile file = ReplayFile::parse(bytes).file;
    // rfind from position 0 is a starts-with test, and the "=" is part of it, so "coin" matches
    // "coin=..." but not a longer name that merely begins with "coin".
    for (std::string& argument : file.arguments)
        if (argument.rfind(name + "=", 0) == 0) argument = name + "=" + value;
    return file.serialize();
}

// Gives each test its own server, SQLite file and registered player, so a board holds only what
// that test submitted and exact entry counts can be checked.
class ServerPlayerRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The forgery test sends many replays in quick succession as one player, so the limit per
        // minute is set far above what it needs.
        server_ =
            std::make_unique<ServerProcess>("sqlite:" + scratch_.file("boards.db"),
                                            std::vector<std::string>{"--workers", "2", "--daily-salt", salt_,
                                                                     "--player-runs-per-minute", "1000"},
                                            scratch_);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_NE(server_->port(), 0) << server_->log();
        client_ = server_->client();
        registerPlayer(*client_, secret_, "Ace Kim");
    }

    /// Submits `replay` and waits for the verdict; the run's final JSON.
    json verdict(const std::string& replay) {
        // Status 202 only means that the replay was taken in; the verdict comes later and is
        // polled for by the id in the answer.
        httplib::Result result = submit(*client_, secret_, replay);
        EXPECT_TRUE(result && result->status == 202) << (result ? result->body : "no answer");
        return waitForRun(*client_, body(result).value("id", int64_t(0)), kVerifyWait);
    }

    std::string salt_ = shortDailySalt();
    // Members are destroyed in reverse order: the client goes first, then the server is stopped
    // and waited for, and only then does the folder with its database disappear. Keep scratch_
    // declared before server_.
    TempDirectory scratch_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
    std::string secret_ = newSecret();
};

TEST_F(ServerPlayerRunTest, APlayersBattleIsVerifiedAndListedAsThePlayers) {
    std::string replay = playersBattle();
    ASSERT_FALSE(replay.empty()) << "the recorder sent no battle";
    json run = verdict(replay);
    // Fatal, because the board checks below mean nothing for a run that was not verified.
    ASSERT_EQ(run["status"], "verified") << run.dump();
    json board = body(client_->Get("/api/boards/planet-1"));
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["name"], "Ace Kim");
    EXPECT_EQ(board["entries"][0]["autopilot"], false) << "a player's battle is listed as the autopilot's";
    // The same bytes from the same player conflict with the run already stored, even though the
    // first one has long been verified.
    EXPECT_EQ(submit(*client_, secret_, replay)->status, 409) << "the same battle went in twice";
}

TEST_F(ServerPlayerRunTest, TheDailyChallengeStartedForAPlayerCountsForTheDay) {
    // Computed with the server's own class and the fixture's salt, so no request is needed to
    // learn the challenge. The board is later asked for by this same day.
    server::DailyChallenge today = server::DailyChallenge::of(server::DailyChallenge::today(), salt_);
    std::string replay = playersBattle(today);
    ASSERT_FALSE(replay.empty()) << "the recorder sent no daily battle";
    json run = verdict(replay);
    ASSERT_EQ(run["status"], "verified") << run.dump();
    json board = body(client_->Get("/api/boards/daily?day=" + today.day));
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["name"], "Ace Kim");
    EXPECT_EQ(board["entries"][0]["autopilot"], false);
    // The refusal comes at submission, before any verifier plays the battle.
    EXPECT_EQ(submit(*client_, secret_, withArgument(replay, "video", "red"))->status, 400)
        << "a daily battle with a bonus was let in";

    // A second player flies the day's battle beside the first one's ghost; the ghost touches nothing
    // the service replays, so the battle is verified as it was flown.
    OnlineService::Options options;
    options.server = "http://127.0.0.1:" + std::to_string(server_->port());
    // The second player's service gets a folder of its own, apart from the server's database in
    // the same scratch folder.
    options.dataDirectory = scratch_.file("second-player");
    std::filesystem::create_directories(options.dataDirectory);
    options.wantedName = "Bo Ra";
    std::string error;
    std::unique_ptr<OnlineService> online = OnlineService::start(options, error);
    ASSERT_TRUE(online) << error;
    std::string second;
    {
        // The session holds a plain pointer to the online service, so it lives in an inner scope
        // and ends before the service does. The replay is copied out to `second` because sent()
        // belongs to the session.
        PlayerSession session(8, online.get());
        session.recorder().startDaily(
            {.day = today.day, .seed = today.seed, .planet = today.planetName(), .ship = today.shipName()});
        ASSERT_TRUE(session.waitForBattle(3000)) << "the daily battle did not begin";
        // The battle runs for a while before the scene is searched, and the search comes before
        // the battle is played out, while its scene is still the running one.
        session.idle(120);
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        EXPECT_NE(scene->getChildByTag(GhostFlight::kTag), nullptr) << "no ghost flies in the daily battle";
        session.playBegunBattle(_playershiptype(today.ship));
        session.idle(2);
        ASSERT_EQ(session.sent().size(), 1u);
        second = session.sent().front();
    }
    // verdict() submits with the fixture's secret, so this checks only that a battle flown beside
    // a ghost plays back, not under whose name it is listed.
    json flown = verdict(second);
    EXPECT_EQ(flown["status"], "verified") << flown.dump();
}

TEST_F(ServerPlayerRunTest, AForgedBattleStartIsRefusedWithItsReasonAndListedNowhere) {
    std::string replay = playersBattle();
    ASSERT_FALSE(replay.empty());
    // `reason` is a piece of text to find: in the answer's "error" when the replay is turned away
    // with 400, or in the finished run's "reason" when it was let in with 202. `bytes` is a
    // function, so each forgery is built only when its row is submitted.
    struct Forgery {
        const char* what;
        std::function<std::string()> bytes;
        int submitStatus;
        const char* reason;
    };
    // The first seven rows break a rule that can be checked from the start arguments alone, so
    // they get 400 at once. The last is well formed and only playing it shows the mismatch, so it
    // gets 202 and is refused later.
    const Forgery table[] = {
        {"a carried value past its range", [&] { return withArgument(replay, "pink-curve", "11"); }, 400,
         "beyond what the game reaches"},
        {"a pink step of zero", [&] { return withArgument(replay, "pink-step", "0"); }, 400, "beyond what"},
        {"the menu's next planet 17", [&] { return withArgument(replay, "next-planet", "17"); }, 400,
         "beyond what"},
        {"a bonus bought without the coins", [&] { return withArgument(replay, "coin", "yellow"); }, 400,
         "costs 300 coins"},
        {"an unknown bonus", [&] { return withArgument(replay, "video", "gold"); }, 400, "bonuses"},
        {"a tap point that is no number", [&] { return withArgument(replay, "last-tap", "2143289344,0"); },
         400, "not a point"},
        {"a clock that is no count", [&] { return withArgument(replay, "clock", "-5"); }, 400,
         "microseconds"},
        {"another seed",
         [&] {
             // XOR with a value other than zero always gives a different seed, while the recorded
             // input stays the same.
             ReplayFile file = ReplayFile::parse(replay).file;
             file.seed ^= 0x5a5a;
             return file.serialize();
         },
         202, "does not play back as recorded"},
    };
    // The pointers refer to rows of `table`, which outlives this list. Admitted runs are waited
    // for after all rows are sent, so verifying can overlap with the remaining submissions.
    std::vector<std::pair<const Forgery*, int64_t>> admitted;
    for (const Forgery& forgery : table) {
        httplib::Result result = submit(*client_, secret_, forgery.bytes());
        ASSERT_TRUE(result) << forgery.what;
        EXPECT_EQ(result->status, forgery.submitStatus) << forgery.what << ": " << result->body;
        if (result->status == 202) {
            admitted.emplace_back(&forgery, body(result).value("id", int64_t(0)));
            continue;
        }
        EXPECT_NE(body(result).value("error", "").find(forgery.reason), std::string::npos)
            << forgery.what << ": " << result->body;
    }
    for (auto [forgery, id] : admitted) {
        json run = waitForRun(*client_, id, kVerifyWait);
        EXPECT_EQ(run["status"], "refused") << forgery->what << ": " << run.dump();
        EXPECT_NE(run.value("reason", "").find(forgery->reason), std::string::npos) << run.dump();
    }
    // The untouched replay was never submitted, so an empty board shows that no forgery was
    // listed.
    EXPECT_EQ(body(client_->Get("/api/boards/planet-1"))["entries"].size(), 0u);
    EXPECT_TRUE(server_->alive());
}

// The server's own table of the carried values' ranges is the game's: each value's ends are let in
// and one past either end is refused.
TEST(ServerBattleStartTest, TheServerKnowsTheRangeOfEveryValueTheGameCarries) {
    // Admission is called directly here, without a server process or a verifier: the replay is
    // judged but never played.
    server::RunAdmission admission(gameBuildId(), "quillfire");
    std::vector<BattleStartState::CarriedRange> ranges = BattleStartState::carriedRanges();
    // Every other value sits at its own max, so calls differ only in the value under test.
    // `carried` has no names, so its order must be that of carriedRanges(): index `which` means
    // the same entry in both.
    auto admitted = [&](size_t which, int value) {
        BattleStartState state;
        for (const BattleStartState::CarriedRange& range : ranges) state.carried.push_back(range.max);
        state.carried[which] = value;
        ReplayFile file;
        file.buildId = gameBuildId();
        file.frames = 600;
        file.arguments = state.arguments();
        return admission.admit(file.serialize(), server::DailyChallenge::today());
    };
    for (size_t i = 0; i < ranges.size(); ++i) {
        const BattleStartState::CarriedRange& range = ranges[i];
        // For a range of 0 to 10, this asks that 0 and 10 are let in, and the checks after the
        // loop that -1 and 11 are refused.
        for (int end : {range.min, range.max}) {
            server::Admission inside = admitted(i, end);
            // The step of the pink curve is -1 or +1, never 0; the menu has no planet 17.
            bool hole = (range.name == "pink-step" && end == 0) || (range.name == "next-planet" && end == 17);
            // A hole is excused, not tested: at those two ends the check passes whatever admission
            // answers.
            EXPECT_TRUE(inside.ok || hole) << range.name << "=" << end << ": " << inside.error;
        }
        EXPECT_FALSE(admitted(i, range.min - 1).ok) << range.name << "=" << range.min - 1;
        EXPECT_FALSE(admitted(i, range.max + 1).ok) << range.name << "=" << range.max + 1;
    }
}

} // namespace
