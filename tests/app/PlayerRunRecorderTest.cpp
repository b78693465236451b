// A player's own battle, recorded in a game that has wandered the menus and played a battle before
// it, plays back from its start state alone: in a fresh process, and in this one after the process
// reset, with the same hash at every checkpoint and the same summary. A battle left undecided is not
// sent; the daily challenge plays in a store of its own and leaves the player's as it was.

#include "app/BattleStartState.h"
#include "app/autopilot/PilotSession.h"
#include "combat/Player.h"
#include "engine/base/Log.h"
#include "engine/host/headless/ReplayFile.h"
#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"
#include "stage/StageManager.h"
#include "support/PlayerSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

engine::ReplayFile parsed(const std::string& bytes) {
    engine::ReplayLoad load = engine::ReplayFile::parse(bytes);
    EXPECT_TRUE(load.ok) << load.error;
    return load.file;
}

bool hasArgument(const engine::ReplayFile& file, const std::string& argument) {
    return std::find(file.arguments.begin(), file.arguments.end(), argument) != file.arguments.end();
}

class PlayerRunRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr); }

    std::string save(const std::string& name, const std::string& bytes) {
        std::string path = scratch.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    /// Plays the replay at `path` in this process, as the verifier does.
    PilotResult replayHere(const std::string& path) {
        PilotOptions options;
        options.host.headless = true;
        options.host.defaultAssetsDir = QF_ASSET_DIR;
        options.replayPath = path;
        options.out = nullptr;
        return PilotSession::runHeadless(options);
    }

    /// The exit status of `quillfire --headless --replay path` in a new process.
    int replayInNewProcess(const std::string& path) {
        std::string command =
            std::string(QF_QUILLFIRE_EXE) + " --headless --replay '" + path + "' >/dev/null 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The same replay with one argument replaced (its checksum made anew).
    static std::string withArgument(const std::string& bytes, const std::string& name,
                                    const std::string& value) {
        engine::ReplayFile file = parsed(bytes);
        for (std::string& argument : file.arguments)
            if (argument.rfind(name + "=", 0) == 0) argument = name + "=" + value;
        return file.serialize();
    }

    TempDirectory scratch;
};

TEST_F(PlayerRunRecorderTest, ASecondBattlePlaysBackFromItsStartStateAlone) {
    std::string replay;
    {
        PlayerSession session(4711);
        // The first battle is left midway for the menu: it moves the carried values and is not sent.
        EXPECT_FALSE(session.playBattle(PLANET_1, SHIP_LLE, 1500));
        session.backToMenu();
        EXPECT_TRUE(session.sent().empty()) << "a battle left undecided was sent";
        // The second is paused midway, as the pause screen does, and played on to its end.
        EXPECT_FALSE(session.playBattle(PLANET_1, SHIP_K123, 600));
        session.pauseAndResume(90);
        ASSERT_TRUE(session.playBegunBattle(SHIP_K123));
        session.idle(2);
        ASSERT_EQ(session.sent().size(), 1u);
        replay = session.sent().front();
    }
    engine::ReplayFile file = parsed(replay);
    EXPECT_TRUE(BattleStartState::startsAtBattle(file));
    EXPECT_FALSE(hasArgument(file, "autopilot=1")) << "a player's battle is marked as the autopilot's";
    EXPECT_TRUE(hasArgument(file, "planet=1") && hasArgument(file, "ship=0"));
    for (engine::ReplayEventKind kind :
         {engine::ReplayEventKind::TouchCancelled, engine::ReplayEventKind::EnterBackground,
          engine::ReplayEventKind::EnterForeground})
        EXPECT_TRUE(std::any_of(file.events.begin(), file.events.end(),
                                [kind](const engine::ReplayEvent& event) { return event.kind == kind; }))
            << "the pause left no event of kind " << int(kind);
    EXPECT_GE(file.checkpoints.size(), 2u);
    // The first battle fired the guns: the second starts from counters a new process does not have.
    EXPECT_FALSE(hasArgument(file, "volley-green=0") && hasArgument(file, "volley-blue=0") &&
                 hasArgument(file, "volley-red=0") && hasArgument(file, "volley-white=0") &&
                 hasArgument(file, "pink-curve=5"))
        << "the first battle left no carried value changed, so the test proves nothing";

    std::string path = save("second.qfr", replay);
    EXPECT_EQ(replayInNewProcess(path), 0) << "a fresh process does not play the battle as recorded";
    // The carried values are part of the run: the same battle from a new process's values desyncs.
    std::string fresh = replay;
    for (const BattleStartState::CarriedRange& range : BattleStartState::carriedRanges()) {
        const char* initial = range.name == "pink-curve"    ? "5"
                              : range.name == "pink-step"   ? "1"
                              : range.name == "next-planet" ? "18"
                                                            : "0";
        fresh = withArgument(fresh, range.name, initial);
    }
    EXPECT_EQ(replayHere(save("fresh.qfr", fresh)).status, 3) << "the carried values changed nothing";
    // Here, after the session's two battles: the verifier's process reset stands for a new process.
    PilotResult here = replayHere(path);
    EXPECT_EQ(here.status, 0) << here.message;
    EXPECT_EQ(here.summary.toJson(), file.summary);
}

TEST_F(PlayerRunRecorderTest, AForgedStartStateIsRefusedAndAnotherSeedDesyncs) {
    std::string replay;
    {
        PlayerSession session(99);
        ASSERT_TRUE(session.playBattle(PLANET_1, SHIP_K123));
        session.idle(2);
        ASSERT_FALSE(session.sent().empty());
        replay = session.sent().back();
    }
    struct Forgery {
        const char* name;
        const char* value;
    };
    const Forgery forgeries[] = {
        {"pink-step", "0"},    {"pink-curve", "11"},  {"volley-rainbow", "20"},
        {"yellow-beam", "-1"}, {"next-planet", "17"}, {"boss1-moves", "x"},
        {"coin", "gold"},      {"video", ""},         {"last-tap", "2143289344,0"},
        {"clock", "soon"},     {"ship", "7"},
    };
    for (const Forgery& forgery : forgeries) {
        PilotResult result =
            replayHere(save("forged.qfr", withArgument(replay, forgery.name, forgery.value)));
        EXPECT_EQ(result.status, 2) << forgery.name << "=" << forgery.value << ": " << result.message;
    }
    engine::ReplayFile file = parsed(replay);
    file.seed ^= 1;
    PilotResult reseeded = replayHere(save("reseeded.qfr", file.serialize()));
    EXPECT_EQ(reseeded.status, 3) << "a battle played from another seed did not desync";
}

TEST_F(PlayerRunRecorderTest, TheDailyChallengePlaysInItsOwnStoreAndLeavesThePlayersAsItWas) {
    const DailyChallenge challenge{.day = "2027-01-01", .seed = 4242, .planet = "2", .ship = "L-LE"};
    std::string replay;
    {
        PlayerSession session(5);
        engine::Settings& player = engine::Settings::getInstance();
        player.setInt(keys::DataCoinCount, 700);
        player.setInt(keys::DataTotalCoinCount, 900);
        player.flush();
        session.recorder().startDaily(challenge);
        session.idle(1);
        EXPECT_TRUE(session.recorder().inDailyStore());
        EXPECT_EQ(engine::Settings::getInstance().getInt(keys::DataCoinCount), 0)
            << "the daily run starts rich";
        EXPECT_EQ(engine::Settings::getInstance().getInt(keys::DataCurrentPlanet), 1);
        session.idle(1);
        ASSERT_NE(Player::getInstance(), nullptr);
        EXPECT_EQ(StageManager::getInstance()->currentPlanet, PLANET_2);
        EXPECT_EQ(Player::getInstance()->shipType, SHIP_LLE);
        session.playBegunBattle(SHIP_LLE);
        session.idle(2);
        ASSERT_EQ(session.sent().size(), 1u) << "the daily battle was not sent";
        replay = session.sent().front();
        session.backToMenu();
        EXPECT_FALSE(session.recorder().inDailyStore());
        engine::Settings& back = engine::Settings::getInstance();
        EXPECT_EQ(back.getInt(keys::DataCoinCount), 700) << "the player's coins are not as they were";
        EXPECT_EQ(back.getInt(keys::DataTotalCoinCount), 900);
        EXPECT_EQ(back.getInt(keys::DataCurrentPlanet), 0) << "the daily run conquered the player's planets";
    }
    engine::ReplayFile file = parsed(replay);
    EXPECT_EQ(file.seed, challenge.seed);
    EXPECT_TRUE(hasArgument(file, "daily=2027-01-01") && hasArgument(file, "planet=2") &&
                hasArgument(file, "ship=1") && hasArgument(file, "coin=none") &&
                hasArgument(file, "video=none"));
    PilotResult result = replayHere(save("daily.qfr", replay));
    EXPECT_EQ(result.status, 0) << result.message;
}

} // namespace
