#include "server/Verifier.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace server {

namespace {

/// Output kept from one child, bytes: the summary is the last line, well inside this.
constexpr size_t kOutputKeptBytes = 64 * 1024;
/// How often the child's memory and clock are looked at, milliseconds.
constexpr int kPollMilliseconds = 20;

/// A child process's stdout and stderr, its end and how it ended.
struct ChildRun {
    std::string output;
    bool exited = false;
    int status = 0;          ///< exit status when exited
    int signal = 0;          ///< the signal that ended it otherwise
    bool overTime = false;   ///< killed for passing the wall limit
    bool overMemory = false; ///< killed for passing the memory limit
};

/// Resident memory of `pid`, MiB (0 when unknown).
int64_t residentMib(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * int64_t(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

/// Starts `argv` with its output into a pipe, CPU time limited in the child, then watches it.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& cwd, const VerifyLimits& limits) {
    ChildRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        run.output = std::strerror(errno);
        return run;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The child: its own process group (so a kill takes any helper with it), the CPU limit,
        // output into the pipe.
        setpgid(0, 0);
        // The server blocks its stop signals and ignores SIGPIPE; the game starts with neither.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        // Nothing else of the server's (its sockets, its database) goes with the game.
        close_range(3, ~0u, 0);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        run.output = "cannot start the verifier";
        return run;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    bool reading = true;
    std::array<char, 8192> buffer;
    while (reading) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, kPollMilliseconds) > 0) {
            ssize_t n = read(pipeEnds[0], buffer.data(), buffer.size());
            if (n > 0) {
                run.output.append(buffer.data(), size_t(n));
                if (run.output.size() > 2 * kOutputKeptBytes)
                    run.output.erase(0, run.output.size() - kOutputKeptBytes);
            } else if (n == 0 || errno != EINTR) {
                reading = false;
            }
        }
        bool late = std::chrono::steady_clock::now() > deadline;
        bool big = limits.memoryMib > 0 && residentMib(pid) > limits.memoryMib;
        if (late || big) {
            run.overTime = late;
            run.overMemory = big;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : 0;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

/// The last non-empty line of `text`.
std::string lastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\n");
    if (end == std::string::npos) return "";
    size_t begin = text.rfind('\n', end);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

/// The game's own message about why it stopped: its "quillfire: " line on stderr.
std::string gameMessage(const std::string& output) {
    std::istringstream lines(output);
    std::string line, message;
    while (std::getline(lines, line))
        if (line.rfind("quillfire: ", 0) == 0) message = line.substr(11);
    return message.empty() ? lastLine(output) : message;
}

/// The summary without the figures a replay cannot reproduce (wall time, frame timing).
std::string reproducibleSummary(const std::string& line) {
    nlohmann::json summary = nlohmann::json::parse(line, nullptr, false);
    if (!summary.is_object() || !summary.contains("outcome") || !summary.contains("frames")) return "";
    summary.erase("wall_seconds");
    summary.erase("worst_frame_ms");
    return summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// A private folder for one verification, removed with the object.
class Scratch {
  public:
    explicit Scratch(const std::string& parent) {
        std::string pattern = parent + "/verify-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace

Verifier::Verifier(std::string game, std::string workDir, VerifyLimits limits)
    : game_(std::move(game)), workDir_(std::move(workDir)), limits_(limits) {}

Verdict Verifier::verify(const std::string& replay) const {
    Verdict verdict;
    Scratch scratch(workDir_);
    if (scratch.path().empty()) {
        verdict.reason = "cannot make a folder for the verifier in " + workDir_;
        return verdict;
    }
    std::string replayPath = scratch.path() + "/run.qfr";
    std::string pathOut = scratch.path() + "/path.json";
    std::ofstream(replayPath, std::ios::binary) << replay;
    ChildRun run = runChild({game_, "--headless", "--replay", replayPath, "--path-out", pathOut},
                            scratch.path(), limits_);
    if (run.overTime) {
        verdict.reason = "the verifier ran out of time (" + std::to_string(limits_.wallSeconds) + " s)";
    } else if (run.overMemory) {
        verdict.reason = "the verifier ran out of memory (" + std::to_string(limits_.memoryMib) + " MiB)";
    } else if (!run.exited) {
        verdict.reason =
            run.signal == SIGXCPU
                ? "the verifier ran out of CPU time (" + std::to_string(limits_.cpuSeconds) + " s)"
                : "the verifier was stopped by signal " + std::to_string(run.signal);
    } else if (run.status == 2) {
        verdict.kind = Verdict::Kind::Refused;
        verdict.reason = "the game refused the replay: " + gameMessage(run.output);
    } else if (run.status == 3) {
        verdict.kind = Verdict::Kind::Refused;
        verdict.reason = "the replay does not play back as recorded (" + gameMessage(run.output) + ")";
    } else if (run.status != 0) {
        verdict.reason =
            "the verifier failed (status " + std::to_string(run.status) + "): " + gameMessage(run.output);
    } else {
        verdict.summary = reproducibleSummary(lastLine(run.output));
        verdict.path = readFile(pathOut);
        if (verdict.summary.empty())
            verdict.reason = "the verifier printed no summary";
        else
            verdict.kind = Verdict::Kind::Verified;
    }
    return verdict;
}

std::string Verifier::buildIdOf(const std::string& game) {
    char dir[] = "/tmp/quillfire-server-XXXXXX";
    if (!mkdtemp(dir)) return "";
    ChildRun run = runChild({game, "--build-id"}, dir, {30, 30, 0});
    rmdir(dir);
    if (!run.exited || run.status != 0) return "";
    return lastLine(run.output);
}

} // namespace server
