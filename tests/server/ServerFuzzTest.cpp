// Mutated replays and mangled requests sent to a running server: every one gets an answer or a
// closed connection, and the server keeps serving (under ASan in the sanitiser pass).

#include "engine/host/headless/ReplayFile.h"
#include "fuzz/FuzzBudget.h"
#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace server_test;
using engine::ReplayFile;
using nlohmann::json;

namespace {

// Gives 0 to most characters, both ends included. The pool mixes separators, quotes, line breaks,
// control bytes and bytes beyond ASCII; sizeof pool - 1 leaves out the literal's closing null.
std::string randomText(std::mt19937& random, size_t most) {
    static constexpr char pool[] = "abcXYZ019=:/?&%-_ \t\r\n\"'<>{}\\\x01\x7f\xc3\xa9\xff";
    std::string out(random() % (most + 1), ' ');
    for (char& c : out) c = pool[random() % (sizeof pool - 1)];
    return out;
}

/// A replay with random bytes changed, added, removed or cut off.
std::string mutatedBytes(std::string bytes, std::mt19937& random) {
    // One to eight edits. The loop also stops once the bytes are used up, because the remainder by
    // a size of zero is undefined.
    int edits = 1 + int(random() % 8);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = char(random());
            break;
        case 1:
            bytes.insert(at, randomText(random, 16));
            break;
        case 2:
            // Removes up to 63 bytes; erase stops at the end of the string when fewer are left.
            bytes.erase(at, random() % 64);
            break;
        default:
            // Since at is below the size, this cuts off at least one byte, and with at 0 it
            // empties the string and ends the loop.
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

/// A well-formed replay file (its checksum right) holding odd contents.
std::string mutatedReplay(ReplayFile file, std::mt19937& random) {
    switch (random() % 5) {
    case 0:
        file.arguments.push_back(randomText(random, 12) + "=" + randomText(random, 12));
        break;
    case 1:
        // Replaces the whole argument list. Planets run from -10 to 29 and ships from -2 to 6, so
        // values below, inside and above the usual range turn up. The cast to int comes before the
        // subtraction to allow negatives.
        file.arguments = {"planet=" + std::to_string(int(random() % 40) - 10),
                          "ship=" + std::to_string(int(random() % 9) - 2)};
        break;
    case 2:
        // Appended without looking for an existing entry, so the key may occur twice. The type
        // letter is drawn apart from the value, which spans -2147483648 to 2147483647.
        file.settings.push_back(
            {"DataCoinCount", "bifs"[random() % 4], std::to_string(int64_t(random()) - (1ll << 31))});
        break;
    case 3:
        // About a third of the events get a finger number from the full 32-bit range, negative
        // ones included.
        for (engine::ReplayEvent& e : file.events)
            if (random() % 3 == 0) e.finger = int32_t(random());
        break;
    default:
        // Yields 0 up to the recorded count, so the claimed length may fall short of the inputs
        // but never exceeds the original.
        file.frames = random() % (file.frames + 1);
        break;
    }
    return file.serialize();
}

/// A request written by hand with mangled parts; sent raw, the answer read until the server closes.
std::string mangledRequest(const std::string& replay, const std::string& secret, std::mt19937& random) {
    // Holds valid methods, one with a control byte inside and an empty one. The draws below use
    // the literal counts 7 and 8, which must follow the length of these two lists.
    static const char* methods[] = {"POST", "GET", "PUT", "DELETE", "PATCH", "P\x01ST", ""};
    static const char* paths[] = {"/api/runs",
                                  "/api/players",
                                  "/api/players/me/name",
                                  "/api/boards/daily?day=",
                                  "/api/runs/1/replay",
                                  "/api/../../etc/passwd",
                                  "/%00",
                                  "/api/boards/%ff"};
    // Either the first part of a replay, from nothing to the whole of it, or up to 200 random
    // characters.
    std::string body =
        random() % 2 ? replay.substr(0, random() % (replay.size() + 1)) : randomText(random, 200);
    // The random text after the path may hold spaces and line breaks, so it can split the request
    // line or start headers of its own.
    std::string request = std::string(methods[random() % 7]) + " " + paths[random() % 8] +
                          randomText(random, 8) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (random() % 2)
        request += "Authorization: Bearer " + (random() % 2 ? secret : randomText(random, 70)) + "\r\n";
    if (random() % 2)
        request += "Content-Type: " +
                   std::string(random() % 2 ? "application/octet-stream" : randomText(random, 20)) + "\r\n";
    // The body's length is given correctly, given at random and possibly negative, replaced by
    // chunked encoding over a body that is not in chunks, or left out in favour of a random
    // header.
    switch (random() % 4) {
    case 0:
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        break;
    case 1:
        request += "Content-Length: " + std::to_string(int64_t(random()) - (1ll << 31)) + "\r\n";
        break;
    case 2:
        request += "Transfer-Encoding: chunked\r\n";
        break;
    default:
        request += randomText(random, 30) + ": " + randomText(random, 30) + "\r\n";
        break;
    }
    // Asking for the connection to be closed lets sendRaw read until the end instead of waiting
    // for its timeout.
    return request + "Connection: close\r\n\r\n" + body;
}

// Neither the answer nor a failed connect is reported: these requests have no single right answer,
// and the test checks afterwards that the server is alive.
void sendRaw(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bounds each blocking send and receive to five seconds, so one request the server leaves open
    // cannot stall the whole test.
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may close while the bytes are still going out. MSG_NOSIGNAL turns that into
        // an error return; otherwise SIGPIPE would end the test program.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // Marks the end of the request, so a server expecting more body than was sent sees the
        // stream finish, while the answer can still be read.
        shutdown(fd, SHUT_WR);
        char buffer[4096];
        while (recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    close(fd);
}

TEST(ServerFuzzTest, MutatedReplaysAndRequestsNeverBringTheServerDown) {
    TempDirectory scratch;
    // The rate limits are set far out of reach because 429 is not among the answers accepted
    // below.
    ServerProcess server("sqlite:" + scratch.file("boards.db"),
                         {"--workers", "1", "--request-timeout", "2", "--player-runs-per-minute", "1000000",
                          "--address-runs-per-minute", "1000000", "--address-requests-per-minute",
                          "100000000"},
                         scratch);
    ASSERT_NE(server.port(), 0) << server.log();
    auto client = server.client();
    std::string secret = newSecret();
    registerPlayer(*client, secret, "Fuzzer");
    std::string genuine = autopilotRun(1, "K-123", 7, 600);
    ASSERT_FALSE(genuine.empty());
    ReplayFile file = ReplayFile::parse(genuine).file;

    // All random choices come from this one generator in a fixed sequence, so the seed decides
    // which inputs are made.
    std::mt19937 random(FuzzBudget::seed());
    std::vector<int64_t> admitted;
    int raw = FuzzBudget::iterations(150), structured = FuzzBudget::iterations(8),
        mangled = FuzzBudget::iterations(100);
    for (int i = 0; i < raw + structured; ++i) {
        // The first raw rounds damage bytes, the rest change contents. Both start from the same
        // genuine run, so edits do not pile up from round to round.
        std::string bytes = i < raw ? mutatedBytes(genuine, random) : mutatedReplay(file, random);
        httplib::Result result = submit(*client, secret, bytes);
        ASSERT_TRUE(result) << FuzzBudget::where(i) << ": no answer\n" << server.log();
        // A mutation may be harmless or hit nothing that is checked at once, so 202 is as valid as
        // a refusal; a server error such as 500 fails the test.
        EXPECT_TRUE(result->status == 202 || result->status == 400 || result->status == 409)
            << FuzzBudget::where(i) << ": " << result->status << " " << result->body;
        if (result->status == 202) admitted.push_back(body(result)["id"]);
    }
    for (int i = 0; i < mangled; ++i) sendRaw(server.port(), mangledRequest(genuine, secret, random));
    // Checked before the verdicts are awaited, so that a server that went down is reported here
    // with its log.
    ASSERT_TRUE(server.alive()) << server.log();
    // Whatever was let in is played to a verdict.
    for (int64_t id : admitted) {
        // Either verdict will do, since a mutated run can still play back as recorded. What counts
        // is that the run does not stay undecided.
        json run = waitForRun(*client, id, std::chrono::seconds(300));
        EXPECT_TRUE(run["status"] == "verified" || run["status"] == "refused") << run.dump();
    }
    EXPECT_EQ(client->Get("/api/daily")->status, 200);
    EXPECT_TRUE(server.alive()) << server.log();
}

} // namespace
