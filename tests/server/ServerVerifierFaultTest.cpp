// Verifiers that fail: a game program that crashes, hangs, spins or swells on every run, each held
// by its own limit. The job is tried again, then refused with the reason, and the server goes on.

#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace server_test;

namespace {

/// A stand-in for the game that answers --build-id as the game does and fails every replay with
/// `failure` (shell commands).
std::string failingGame(const TempDirectory& scratch, const std::string& failure) {
    std::string path = scratch.file("failing-game");
    std::ofstream(path) << "#!/bin/sh\nif [ \"$1\" = --build-id ]; then exec " << QF_QUILLFIRE_EXE
                        << " --build-id; fi\n"
                        << failure << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(ServerVerifierFaultTest, AVerifierThatKeepsFailingGetsTheRunRefusedWithTheReason) {
    struct Case {
        const char* what;
        const char* failure;
        std::vector<std::string> limits;
        const char* reason;
    };
    // Each case is held by its own limit alone; the others are far off.
    const Case cases[] = {
        {"crashes", "kill -SEGV $$", {}, "stopped by signal 11"},
        {"hangs", "exec sleep 30", {"--verify-timeout", "2"}, "ran out of time (2 s)"},
        {"spins", "while :; do :; done", {"--verify-cpu", "1"}, "ran out of CPU time (1 s)"},
        // The shell's own string doubles until it passes the limit.
        {"swells",
         "x=0123456789; while :; do x=\"$x$x\"; done",
         {"--verify-memory", "64"},
         "ran out of memory (64 MiB)"},
    };
    std::string run = autopilotRun(1, "K-123", 11, 1200);
    ASSERT_FALSE(run.empty());
    for (const Case& c : cases) {
        TempDirectory scratch;
        std::vector<std::string> options = {"--workers", "2", "--game", failingGame(scratch, c.failure)};
        options.insert(options.end(), c.limits.begin(), c.limits.end());
        ServerProcess server("sqlite:" + scratch.file("boards.db"), options, scratch);
        ASSERT_NE(server.port(), 0) << c.what << ": " << server.log();
        auto client = server.client();
        std::string secret = newSecret();
        registerPlayer(*client, secret, "Pilot");
        int64_t id = body(submit(*client, secret, run)).value("id", int64_t(0));
        nlohmann::json verdict = waitForRun(*client, id, std::chrono::seconds(60));
        EXPECT_EQ(verdict["status"], "refused") << c.what << ": " << verdict.dump();
        std::string reason = verdict.value("reason", "");
        EXPECT_NE(reason.find("could not be verified"), std::string::npos) << c.what << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        // Tried as often as the limit allows, each try on record in the log.
        std::string log = server.log();
        EXPECT_NE(log.find("try 2"), std::string::npos) << c.what << ": " << log;
        EXPECT_TRUE(body(client->Get("/api/boards/planet-1"))["entries"].empty());
        EXPECT_TRUE(server.alive());
    }
}

} // namespace
