// The online boards under load, on 127.0.0.1: a real quillfire-server (SQLite, one verifier per
// core, $QF_LOAD_WORKERS) takes a few thousand distinct run submissions from 50 concurrent players while
// boards are read, and verifies every one with the game. Reports verified runs (and frames) per core-second
// of the server and its verifiers, and the board reads' 99th percentile.

#include "FrameStats.h"

#include "engine/host/headless/ReplayFile.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Also the stride by which runs are shared out among the players, and the least number of runs, so
// each player has at least one to send.
constexpr int kClients = 50;
constexpr int kDefaultRuns = 2000; ///< submissions; $QF_LOAD_RUNS changes it
// Sets the length of the recording and also scales verified runs into verified frames, so both
// uses must keep the same value.
constexpr uint64_t kRunFrames = 600;

// User plus system time of children that have ended and been waited for, with the descendants they
// waited for themselves. A running child adds nothing, so the server's share appears only after
// Server::stop().
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A file that cannot be opened gives an empty string; the wait for the server's port relies on
// this while the log does not exist yet.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// The server as a child process; its port is read from its first line.
struct Server {
    pid_t pid = -1;
    // Stays 0 until the server's address shows up in the log; the caller takes 0 as a failed
    // start.
    int port = 0;

    // Forks and executes the server, then blocks until the log names its port. Listening on port 0
    // lets the system pick a free one. All players share one address, hence the very high
    // per-minute limits.
    Server(const std::string& folder, int workers) {
        std::string log = folder + "/server.log";
        std::vector<std::string> argv = {QF_SERVER_EXE,
                                         "--db",
                                         "sqlite:" + folder + "/boards.db",
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--game",
                                         QF_QUILLFIRE_EXE,
                                         "--workers",
                                         std::to_string(workers),
                                         "--player-runs-per-minute",
                                         "1000000",
                                         "--address-runs-per-minute",
                                         "1000000",
                                         "--address-requests-per-minute",
                                         "100000000",
                                         "--work-dir",
                                         folder};
        pid = fork();
        if (pid == 0) {
            std::FILE* out = std::fopen(log.c_str(), "w");
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
            std::vector<char*> args;
            // These pointers borrow argv's strings, which live until execv replaces the process;
            // execv needs the closing null.
            for (std::string& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that
            // the fork copied from the benchmark.
            _exit(127);
        }
        // Up to 3000 looks 10 ms apart, so the wait gives up after roughly 30 seconds.
        for (int i = 0; i < 3000 && port == 0; ++i) {
            std::string text = readFile(log);
            size_t at = text.find("127.0.0.1:");
            if (at != std::string::npos) port = std::atoi(text.c_str() + at + 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void stop() {
        kill(pid, SIGTERM);
        int status = 0;
        // Reaping the server is what adds its CPU time to childCpuSeconds().
        waitpid(pid, &status, 0);
    }
};

std::string secretOf(int client) {
    char text[65];
    // 64 hex digits and the terminator fill the 65 bytes. Client 9 gets 63 zeros and an "a", so
    // every player has a different secret.
    std::snprintf(text, sizeof text, "%064x", client + 1);
    return text;
}

/// Connection attempts dropped by the server's small listen backlog (cpp-httplib's is 5), tried again.
std::atomic<int> retries{0};

/// `send` again after a failed connection, as a client's outbox would, up to five times.
template <class Send> httplib::Result withRetries(Send send) {
    // A result is false only when no response arrived; an HTTP error status counts as an answer
    // and goes back to the caller.
    httplib::Result result = send();
    for (int i = 0; i < 5 && !result; ++i) {
        ++retries;
        // The pause doubles from 100 ms to 1600 ms, 3.1 seconds in all before the last failure is
        // returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 << i));
        result = send();
    }
    return result;
}

// Records one run, starts a server, lets the player and reader threads load it, then stops it and
// works out the figures. The order matters: CPU time is known only once the server is reaped.
void BM_ServerLoad(benchmark::State& state) {
    const char* wanted = std::getenv("QF_LOAD_RUNS");
    // Text that is not a number becomes 0 and is raised to kClients.
    const int runs = wanted ? std::max(kClients, std::atoi(wanted)) : kDefaultRuns;
    const char* wantedWorkers = std::getenv("QF_LOAD_WORKERS"); // default: one per core
    const int workers = wantedWorkers ? std::max(1, std::atoi(wantedWorkers))
                                      : int(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        std::string folder = (std::filesystem::temp_directory_path() / "quillfire-load-XXXXXX").string();
        // mkdtemp replaces the X's in place, so folder holds the real name afterwards.
        if (!mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
        std::string recording = folder + "/run.qfr";
        std::string record = std::string(QF_QUILLFIRE_EXE) +
                             " --headless --autopilot --planet 1 --seed 5 --frames " +
                             std::to_string(kRunFrames) + " --record " + recording + " >/dev/null 2>&1";
        if (std::system(record.c_str()) != 0)
            return state.SkipWithError("the autopilot could not record a run");
        engine::ReplayFile run = engine::ReplayFile::parse(readFile(recording)).file;

        // Taken after the recording, itself a waited-for child, so that its CPU time stays out of
        // the server's figure.
        double cpuBefore = childCpuSeconds();
        Server server(folder, workers);
        if (server.port == 0) return state.SkipWithError("the server did not start");
        std::atomic<int> verified{0}, refused{0};
        std::atomic<bool> done{false};
        std::vector<double> boardMs;
        std::mutex boardLock;
        auto began = std::chrono::steady_clock::now();

        // Board readers, all the while.
        std::vector<std::thread> readers;
        for (int r = 0; r < 2; ++r)
            readers.emplace_back([&, r] {
                httplib::Client client("127.0.0.1", server.port);
                const char* boards[] = {"/api/boards/planet-1", "/api/boards/conquest",
                                        "/api/boards/infinity", "/api/boards/daily"};
                // The readers start on different boards and each cycles through all four.
                for (int i = r; !done; ++i) {
                    auto start = std::chrono::steady_clock::now();
                    auto answer = client.Get(boards[i % 4]);
                    double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count();
                    if (answer && answer->status == 200) {
                        // Both readers append to the same vector.
                        std::lock_guard<std::mutex> lock(boardLock);
                        boardMs.push_back(ms);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        // Players: each registers, sends its share of distinct runs (the same run under another
        // note), then waits for every verdict.
        std::vector<std::thread> players;
        for (int c = 0; c < kClients; ++c)
            players.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port);
                client.set_read_timeout(120, 0);
                std::string secret = secretOf(c);
                auto joined = withRetries([&] {
                    return client.Post("/api/players", nlohmann::json{{"secret", secret}}.dump(),
                                       "application/json");
                });
                if (!joined || joined->status >= 300)
                    std::fprintf(stderr, "server_load: a player could not register: %s\n",
                                 joined ? (std::to_string(joined->status) + " " + joined->body).c_str()
                                        : httplib::to_string(joined.error()).c_str());
                httplib::Headers auth = {{"Authorization", "Bearer " + secret}};
                engine::ReplayFile mine = run;
                // A placeholder that the loop overwrites for each run; it must stay the last
                // argument.
                mine.arguments.push_back("note=");
                std::vector<int64_t> ids;
                // With 2000 runs, client 3 sends 3, 53, 103 and so on, 40 in all. No two clients
                // share a k, so every note is distinct.
                for (int k = c; k < runs; k += kClients) {
                    mine.arguments.back() = "note=" + std::to_string(k);
                    std::string bytes = mine.serialize();
                    auto sent = withRetries(
                        [&] { return client.Post("/api/runs", auth, bytes, "application/octet-stream"); });
                    // Only accepted runs are polled for; a failed one leaves the verdict count
                    // short of runs at the end.
                    if (sent && sent->status == 202)
                        ids.push_back(nlohmann::json::parse(sent->body)["id"].get<int64_t>());
                    else
                        std::fprintf(stderr, "server_load: a submission failed: %s\n",
                                     sent ? (std::to_string(sent->status) + " " + sent->body).c_str()
                                          : httplib::to_string(sent.error()).c_str());
                }
                for (int64_t id : ids) {
                    for (;;) {
                        // No response gives an empty status, which is simply asked for again after
                        // the pause.
                        auto status = client.Get("/api/runs/" + std::to_string(id));
                        std::string s =
                            status ? nlohmann::json::parse(status->body, nullptr, false).value("status", "")
                                   : "";
                        if (s == "verified" || s == "refused") {
                            (s == "verified" ? verified : refused)++;
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    }
                }
            });
        for (std::thread& t : players) t.join();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // Set only after the players finish, so boards are read during the whole load. Joining the
        // readers next lets boardMs be used without the lock.
        done = true;
        for (std::thread& t : readers) t.join();
        server.stop();
        double cpu = childCpuSeconds() - cpuBefore;
        std::filesystem::remove_all(folder);

        std::sort(boardMs.begin(), boardMs.end());
        // 250 reads give 247.5, cut to index 247 of the sorted times; the min keeps the index
        // inside the vector.
        double p99 = boardMs.empty()
                         ? 0.0
                         : boardMs[std::min(boardMs.size() - 1, size_t(double(boardMs.size()) * 0.99))];
        std::map<std::string, double> figures = {
            {"submissions", double(runs)},
            {"verified", double(verified)},
            {"refused", double(refused)},
            {"verifiers", double(workers)},
            {"cpu_seconds", cpu},
            {"wall_seconds", wall},
            {"verified_per_core_second", cpu > 0 ? verified / cpu : 0.0},
            {"frames_verified_per_core_second", cpu > 0 ? verified * double(kRunFrames) / cpu : 0.0},
            {"board_reads", double(boardMs.size())},
            {"board_read_p99_ms", p99},
            {"connection_retries", double(retries)},
        };
        for (const auto& [name, value] : figures) state.counters[name] = value;
        FrameStats::writeCsv("server_load", figures);
        // Checked after the CSV is written, so an incomplete run still leaves its figures there.
        if (verified + refused != runs) state.SkipWithError("not every submission reached a verdict");
    }
}

// One iteration is a whole load with its own server. Real time is used because the work happens in
// other threads and processes.
BENCHMARK(BM_ServerLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
