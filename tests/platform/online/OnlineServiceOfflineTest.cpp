/*
 * Drives the online client while its server cannot be reached. The fixture picks a closed loopback
 * port, starts clients against it over one temporary data folder, and opens a second view of the
 * outbox in that folder to see what reached the disk. Runs must outlive the client that took them,
 * and answers must reach their callbacks through poll() alone. One test swaps in a plain http
 * address of another host, which start() must turn down before a secret exists.
 */
#include "platform/online/OnlineService.h"

#include "engine/storage/TempDirectory.h"
#include "platform/online/PlayerSecret.h"
#include "platform/online/RunOutbox.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

/// A loopback port nothing listens on: bound to find a free one, then closed again.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero from the initialiser, so the kernel picks a free port; getsockname
    // then reads which one it was.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

class OnlineServiceOffline : public ::testing::Test {
  protected:
    std::unique_ptr<OnlineService> start() {
        OnlineService::Options options;
        options.server = "http://127.0.0.1:" + std::to_string(port);
        options.dataDirectory = dir.path();
        std::string error;
        auto online = OnlineService::start(options, error);
        EXPECT_NE(online, nullptr) << error;
        return online;
    }
    RunOutbox outbox() const { return RunOutbox(dir.file(RunOutbox::kFolderName)); }

    TempDirectory dir;
    // Chosen once per test, so a client started again within a test meets the same dead address.
    int port = closedPort();
};

TEST_F(OnlineServiceOffline, RunsThatEndOfflineWaitInTheOutboxForTheNextStart) {
    {
        auto online = start();
        online->submitRun("first replay");
        online->submitRun("second replay");
        // The wait comes before the counts because submitRun can return before the run is on disk.
        EXPECT_FALSE(online->waitUntilSent(10.0));
        EXPECT_EQ(online->waitingRuns(), 2u);
        EXPECT_EQ(outbox().pending().size(), 2u);
        online->submitRun("handed over as the program ends");
    } // the last run was not yet written when the client stopped: it is kept all the same
    EXPECT_EQ(outbox().pending().size(), 3u);
    auto again = start();
    EXPECT_EQ(again->waitingRuns(), 3u);
    // The secret made on first use is kept, readable by the player alone, and never in the outbox.
    std::string error;
    std::string secret = PlayerSecret::loadOrCreate(dir.file(PlayerSecret::kFileName), error);
    ASSERT_TRUE(PlayerSecret::wellFormed(secret)) << error;
    for (const std::string& name : outbox().pending())
        EXPECT_EQ(outbox().read(name).find(secret), std::string::npos);
}

TEST_F(OnlineServiceOffline, AnswersArriveOnlyInPollAndSayTheServiceCannotBeReached) {
    auto online = start();
    std::string boardError, dailyError;
    int answers = 0;
    online->fetchBoard("conquest", "", [&](const OnlineBoard&, const std::string& error) {
        boardError = error;
        ++answers;
    });
    online->fetchDaily([&](const DailyChallenge&, const std::string& error) {
        dailyError = error;
        ++answers;
    });
    // No server answers here, so "no board" instead of "cannot be reached" shows that the client
    // itself turns down an unknown board name.
    online->fetchBoard("planet-17", "", [&](const OnlineBoard&, const std::string& error) {
        EXPECT_NE(error.find("no board"), std::string::npos) << error;
        ++answers;
    });
    online->rename("<script>", [&](const std::string& held, const std::string& error) {
        EXPECT_EQ(held, "");
        EXPECT_NE(error, "");
        ++answers;
    });
    // Gives the requests time to fail without one poll(), so a callback run from another thread
    // would already show in `answers`.
    online->waitUntilSent(10.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answers, 0) << "answers must wait for the game thread's poll";
    for (int i = 0; i < 500 && answers < 4; ++i) {
        online->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answers, 4);
    EXPECT_NE(boardError.find("cannot be reached"), std::string::npos) << boardError;
    EXPECT_NE(dailyError.find("cannot be reached"), std::string::npos) << dailyError;
}

TEST_F(OnlineServiceOffline, AnAddressThatWouldSendTheSecretInTheClearIsRefused) {
    OnlineService::Options options;
    options.server = "http://boards.example.org";
    options.dataDirectory = dir.path();
    std::string error;
    EXPECT_EQ(OnlineService::start(options, error), nullptr);
    EXPECT_NE(error.find("https"), std::string::npos) << error;
    // The refusal has to come before the secret is made, so no file may be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file(PlayerSecret::kFileName)));
}

} // namespace
