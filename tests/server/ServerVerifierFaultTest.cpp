// Verifiers that fail: a game program that crashes or hangs on every run. The job is tried again,
// then refused with the reason, and the server goes on serving.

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
        const char* reason;
    };
    const Case cases[] = {
        {"crashes", "kill -SEGV $$", "stopped by signal 11"},
        {"hangs", "exec sleep 30", "ran out of time (1 s)"},
    };
    std::string run = autopilotRun(1, "K-123", 11, 1200);
    ASSERT_FALSE(run.empty());
    for (const Case& c : cases) {
        TempDirectory scratch;
        ServerProcess server(
            "sqlite:" + scratch.file("boards.db"),
            {"--workers", "2", "--game", failingGame(scratch, c.failure), "--verify-timeout", "1"}, scratch);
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
