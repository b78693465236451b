// Two server processes with their own verifier pools on one PostgreSQL: a verifier killed in the
// middle of a run, and a whole server killed with a job in hand, lose no job and verify none twice.

#include "server/Database.h"
#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace server_test;
using nlohmann::json;

namespace {

/// The pid of a running game process started by `parent`, or 0.
pid_t gameChildOf(pid_t parent) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        size_t close = line.rfind(')');
        size_t open = line.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        std::string command = line.substr(open + 1, close - open - 1);
        char state = 0;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) != 2) continue;
        if (ppid == parent && command == "quillfire" && state != 'Z') return pid_t(std::stol(name));
    }
    return 0;
}

/// Waits until one of `parents` runs a game process, then kills that process; false if none came.
bool killGameChildOf(const std::vector<pid_t>& parents, std::chrono::seconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        for (pid_t parent : parents)
            if (pid_t child = gameChildOf(parent)) return kill(child, SIGKILL) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

/// Waits up to `within` for `parent` to run a game process.
bool playing(pid_t parent, std::chrono::seconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (!gameChildOf(parent) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return gameChildOf(parent) != 0;
}

TEST(ServerScaleTest, TwoPoolsOnOnePostgresLoseNoJobAndVerifyNoneTwice) {
    TempDirectory scratch;
    PostgresCluster cluster;
    ASSERT_EQ(cluster.problem(), "");
    // A claim lapses 21 s after it was made, so the killed server's job is taken over in the test.
    std::vector<std::string> pool = {"--workers",     "2",           "--verify-timeout",         "20",
                                     "--lease-grace", "1",           "--player-runs-per-minute", "100",
                                     "--work-dir",    scratch.path()};
    ServerProcess first(cluster.url(), pool, scratch);
    ServerProcess second(cluster.url(), pool, scratch);
    ASSERT_NE(first.port(), 0) << first.log();
    ASSERT_NE(second.port(), 0) << second.log();
    auto viaFirst = first.client();
    auto viaSecond = second.client();
    std::string secret = newSecret();
    registerPlayer(*viaFirst, secret, "Pilot");

    constexpr int kRuns = 6;
    std::vector<int64_t> ids;
    auto send = [&](httplib::Client& via, int i) {
        std::string run = autopilotRun(1, "K-123", 21 + i, 2400);
        ASSERT_FALSE(run.empty());
        httplib::Result sent = submit(via, secret, run);
        ASSERT_TRUE(sent && sent->status == 202) << (sent ? sent->body : "no answer");
        ids.push_back(body(sent)["id"]);
    };
    send(*viaFirst, 0);
    ASSERT_TRUE(killGameChildOf({first.pid(), second.pid()}, std::chrono::seconds(30))) << "no pool played";
    for (int i = 1; i < kRuns; ++i) send(i % 2 ? *viaSecond : *viaFirst, i);
    // The second server dies with a verification in hand (a run sent to it wakes its own pool, so
    // one more run goes to it until it plays one): its claim must lapse to the first.
    bool inHand = playing(second.pid(), std::chrono::seconds(3));
    for (int extra = 0; !inHand && extra < 4; ++extra) {
        send(*viaSecond, kRuns + extra);
        inHand = playing(second.pid(), std::chrono::seconds(5));
    }
    ASSERT_TRUE(inHand) << "the second pool played nothing";
    second.signal(SIGKILL);

    for (int64_t id : ids) {
        json run = waitForRun(*viaFirst, id, std::chrono::seconds(180));
        EXPECT_EQ(run["status"], "verified") << run.dump() << first.log();
    }

    std::string error;
    std::unique_ptr<server::Database> database = server::Database::open(cluster.url(), error);
    ASSERT_TRUE(database) << error;
    server::Rows perRun = database->query("SELECT run_id, SUM(CASE WHEN outcome = 'verified' THEN 1 ELSE 0 "
                                          "END), COUNT(*) FROM attempts GROUP BY run_id");
    ASSERT_EQ(perRun.size(), ids.size());
    int64_t attempts = 0;
    for (const server::Row& row : perRun) {
        EXPECT_EQ(row.integer(1), 1) << "run " << row.integer(0) << " verified once";
        attempts += row.integer(2);
    }
    EXPECT_GT(attempts, int64_t(ids.size())) << "the killed verifier's job was tried again";
    server::Rows failed = database->query("SELECT COUNT(*) FROM attempts WHERE outcome = 'failed'");
    EXPECT_GE(failed.at(0).integer(0), 1) << "the killed verifier's try is on record";
    server::Rows abandoned = database->query("SELECT COUNT(*) FROM attempts WHERE finished IS NULL");
    EXPECT_GE(abandoned.at(0).integer(0), 1) << "the killed server's claim never finished";
}

} // namespace
