/*
 * Runs the real server program as a child process and gives tests what they need to talk to it
 * over HTTP. A Backend supplies the database address, starting a throwaway PostgreSQL cluster for
 * kinds other than sqlite; ServerProcess launches the server on that address and learns its port
 * from the log. Tests then register a player with a new secret, submit replays recorded by the
 * game's autopilot and poll until a run has its verdict. Processes and folders are tied to object
 * lifetimes, so the scratch folder must outlive the server that writes into it.
 */
#include "server/ServerHarness.h"

#include "engine/host/headless/ReplayFile.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace server_test {

namespace {

// A file that cannot be opened reads as empty, which lets the server's log be polled before the
// child has created it.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// A port of 127.0.0.1 free at the moment of asking.
int freePort() {
    // Binding to port 0 makes the kernel choose a free port, and getsockname tells which one. The
    // result is 0 when either call fails.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

/// The newest PostgreSQL server programs Debian installed.
std::string postgresBinaries() {
    std::string best;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception,
    // and the empty result then tells the constructor that PostgreSQL is not installed.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        std::string bin = entry.path().string() + "/bin";
        if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
    }
    return best;
}

// Error output is folded into the returned text, so a failure message carries the cause. The
// status is what pclose reports, with 0 for success, or -1 when the command could not be started.
std::string shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return "cannot run " + command;
    }
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

} // namespace

// Each step that fails leaves its message in problem_ and ends the setup with started_ unset, so a
// constructed cluster is usable only if it reports no problem.
PostgresCluster::PostgresCluster() {
    binaries_ = postgresBinaries();
    if (binaries_.empty()) {
        problem_ = "PostgreSQL is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfire-pg-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's own buffer. folder_
    // is set only after it succeeds, and the destructor removes nothing that was not made here.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make the cluster's folder";
        return;
    }
    folder_ = pattern;
    // As root the cluster belongs to the postgres user, who must be able to reach the folder.
    if (geteuid() == 0 && std::system(("chown postgres " + folder_).c_str()) != 0) {
        problem_ = "cannot give the cluster's folder to the postgres user";
        return;
    }
    port_ = freePort();
    // Trust authentication is why url() needs no password. Skipping the sync to disk costs nothing
    // here, as the data is deleted with the object.
    std::string out = run("initdb -D " + folder_ + "/data -U postgres --auth=trust -E UTF8 --no-sync");
    if (!problem_.empty()) return;
    // The -w option waits, up to 60 seconds, until the cluster accepts connections, so it can be
    // used as soon as the constructor returns. The Unix socket goes into the cluster's own folder
    // by -k, away from an installed server's.
    out = run("pg_ctl -D " + folder_ + "/data -l " + folder_ + "/log -w -t 60 -o \"-p " +
              std::to_string(port_) + " -k " + folder_ +
              " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=100\" start");
    started_ = problem_.empty();
}

// A failure is recorded in problem_ even though the method is const, under the command's first
// word: "initdb -D ..." becomes "initdb failed: " and its output.
std::string PostgresCluster::run(const std::string& command) const {
    std::string full = binaries_ + "/" + command;
    // initdb and the PostgreSQL server refuse to run as root, so a root caller switches to the
    // postgres user, who was given the folder for this.
    if (geteuid() == 0) full = "runuser -u postgres -- " + full;
    int status = 0;
    std::string output = shell(full, status);
    if (status != 0)
        const_cast<std::string&>(problem_) = command.substr(0, command.find(' ')) + " failed: " + output;
    return output;
}

PostgresCluster::~PostgresCluster() {
    // Immediate mode skips an orderly shutdown, which is enough for data about to be deleted. The
    // stop comes first so that no process is still writing while the folder is removed.
    if (started_) run("pg_ctl -D " + folder_ + "/data -m immediate -w stop");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresCluster::url() const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

// A kind other than "sqlite" starts a cluster, held in cluster_ for as long as this object lives.
// The url is filled in even when the cluster failed, so problem_ has to be looked at first.
Backend::Backend(const std::string& kind, const TempDirectory& scratch) {
    if (kind == "sqlite") {
        url_ = "sqlite:" + scratch.file("boards.db");
        return;
    }
    cluster_ = std::make_unique<PostgresCluster>();
    problem_ = cluster_->problem();
    url_ = cluster_->url();
}

ServerProcess::ServerProcess(const std::string& databaseUrl, const std::vector<std::string>& extraArguments,
                             const TempDirectory& scratch) {
    // Numbers the logs, so a second server started on the same scratch folder does not overwrite
    // the first one's.
    static int made = 0;
    logPath_ = scratch.file("server-" + std::to_string(++made) + ".log");
    // Port 0 lets the system pick a free port, so servers can run side by side; the real number is
    // read from the log below.
    std::vector<std::string> argv = {QF_SERVER_EXE, "--db",   databaseUrl,     "--listen",
                                     "127.0.0.1:0", "--game", QF_QUILLFIRE_EXE};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    pid_ = fork();
    if (pid_ == 0) {
        std::FILE* log = std::fopen(logPath_.c_str(), "w");
        if (log) {
            dup2(fileno(log), STDOUT_FILENO);
            dup2(fileno(log), STDERR_FILENO);
        }
        // execv wants a null-terminated array of mutable pointers. They point into argv, which the
        // child has as its own copy after fork.
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit leaves at once, without running the exit handlers
        // or flushing the buffers inherited from the test program.
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ends early when the child exits, so a refused option does not cost the full minute. Without
    // the announcement port_ is not set here, which is why tests check it and print the log.
    while (std::chrono::steady_clock::now() < deadline && alive()) {
        std::string text = log();
        size_t at = text.find("serving http");
        size_t colon = at == std::string::npos ? at : text.find("127.0.0.1:", at);
        if (colon != std::string::npos) {
            port_ = std::atoi(text.c_str() + colon + 10);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A child that already exited is reaped by alive(). Otherwise it is asked to stop and waited for,
// so the server has let go of its files when the destructor returns.
ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    if (alive()) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::string ServerProcess::log() const {
    return readFile(logPath_);
}

std::unique_ptr<httplib::Client> ServerProcess::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_read_timeout(60, 0);
    client->set_connection_timeout(10, 0);
    return client;
}

void ServerProcess::signal(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    // A killed server is reaped here, so it is certainly gone when the call returns. After other
    // signals pid_ stays, and alive() or the destructor collects the child later.
    if (signal == SIGKILL) {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

bool ServerProcess::alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Another result means it has been reaped or
    // cannot be waited for, so pid_ is cleared: the system may give that number to a new process.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

std::string autopilotRun(int planet, const std::string& ship, uint32_t seed, uint64_t frames) {
    // Cached beside the game program, keyed by the program's own time stamp, so a rebuilt game
    // records again.
    struct stat info {};
    stat(QF_QUILLFIRE_EXE, &info);
    std::string folder = std::filesystem::path(QF_QUILLFIRE_EXE).parent_path().string() +
                         "/server-test-replays/" + std::to_string(info.st_mtim.tv_sec) + "." +
                         std::to_string(info.st_mtim.tv_nsec);
    std::filesystem::create_directories(folder);
    // Every argument that shapes the run is in the name, for example "1-K-123-11-1200" for planet
    // 1, ship K-123, seed 11 and 1200 frames.
    std::string name =
        std::to_string(planet) + "-" + ship + "-" + std::to_string(seed) + "-" + std::to_string(frames);
    std::string path = folder + "/" + name + ".qfr";
    if (std::filesystem::exists(path)) return readFile(path);
    // Recorded under a name of this process's own and renamed when complete, so test programs
    // running in parallel never read a half-written replay.
    std::string partial = path + "." + std::to_string(getpid()) + ".part";
    // Planet 17 is passed by the word infinity, and a frame count of 0 leaves out --frames, so no
    // limit is given.
    std::string command = std::string(QF_QUILLFIRE_EXE) + " --headless --autopilot --planet " +
                          (planet == 17 ? std::string("infinity") : std::to_string(planet)) + " --ship " +
                          ship + " --seed " + std::to_string(seed) +
                          (frames ? " --frames " + std::to_string(frames) : "") + " --record " + partial +
                          " >/dev/null 2>&1";
    // Failure is an empty string, which callers can check for, and nothing is put in the cache, so
    // the next call tries again.
    if (std::system(command.c_str()) != 0) return "";
    std::filesystem::rename(partial, path);
    return readFile(path);
}

std::string gameBuildId() {
    int status = 0;
    std::string out = shell(std::string(QF_QUILLFIRE_EXE) + " --build-id", status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string newSecret() {
    std::random_device device;
    std::string secret;
    static constexpr char digits[] = "0123456789abcdef";
    // Sixteen divides the generator's range evenly, so each hex digit is equally likely; 64 of
    // them make 256 bits.
    for (int i = 0; i < 64; ++i) secret += digits[device() % 16];
    return secret;
}

httplib::Headers bearer(const std::string& secret) {
    return {{"Authorization", "Bearer " + secret}};
}

nlohmann::json registerPlayer(httplib::Client& client, const std::string& secret, const std::string& name) {
    nlohmann::json request = {{"secret", secret}};
    // An empty name is left out of the request altogether, not sent as an empty string.
    if (!name.empty()) request["name"] = name;
    return body(client.Post("/api/players", request.dump(), "application/json"));
}

httplib::Result submit(httplib::Client& client, const std::string& secret, const std::string& replay) {
    return client.Post("/api/runs", bearer(secret), replay, "application/octet-stream");
}

// Asks every 50 milliseconds. When time runs out the last answer is returned as it is, so the
// caller's check on the status fails and can show where the run stood.
nlohmann::json waitForRun(httplib::Client& client, int64_t id, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    nlohmann::json run;
    while (std::chrono::steady_clock::now() < deadline) {
        run = body(client.Get("/api/runs/" + std::to_string(id)));
        if (run.value("status", "") == "verified" || run.value("status", "") == "refused") return run;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return run;
}

nlohmann::json body(const httplib::Result& result) {
    if (!result) return nlohmann::json();
    // With exceptions turned off, text that is not JSON gives a discarded value instead of
    // throwing; a request without any answer gives null.
    return nlohmann::json::parse(result->body, nullptr, false);
}

} // namespace server_test
