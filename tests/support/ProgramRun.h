#pragma once
// Runs the built quillfire program as a player would start it, with arguments passed as they are
// (any bytes, empty ones too), and reports how it ended: its exit status, or the signal that ended it.

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

/// How one run of the program ended.
struct ProgramRun {
    std::optional<int> exitStatus; ///< set when it exited
    int signal = 0;                ///< the signal that ended it, 0 when it exited
    bool timedOut = false;         ///< it was still running at the time limit and was killed
    std::string output;            ///< stdout and stderr, interleaved

    /// The number of lines it wrote.
    size_t lineCount() const {
        size_t lines = 0;
        for (char c : output) lines += c == '\n' ? 1 : 0;
        return lines + (!output.empty() && output.back() != '\n' ? 1 : 0);
    }
};

/// What a run starts with besides its arguments.
struct ProgramStart {
    std::string workDirectory = ".";                      ///< where it runs (relative paths start here)
    std::vector<std::pair<std::string, std::string>> env; ///< variables set for it
    int timeLimitSeconds = 120;                           ///< killed after this long
    std::optional<uid_t> user;                            ///< run as this user (a test running as root)
};

/// Runs QF_QUILLFIRE_EXE with `arguments`; the output goes through a file in the work directory.
inline ProgramRun runQuillfire(const std::vector<std::string>& arguments, const ProgramStart& start = {}) {
    std::string capture = start.workDirectory + "/.program-output";
    int out = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ProgramRun run;
    if (out < 0) return run;
    pid_t child = fork();
    if (child == 0) {
        if (::chdir(start.workDirectory.c_str()) != 0) _exit(126);
        ::dup2(out, 1);
        ::dup2(out, 2);
        for (const auto& [name, value] : start.env) setenv(name.c_str(), value.c_str(), 1);
        if (start.user && (::setgid(*start.user) != 0 || ::setuid(*start.user) != 0)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(QF_QUILLFIRE_EXE)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(QF_QUILLFIRE_EXE, argv.data());
        _exit(127);
    }
    ::close(out);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(start.timeLimitSeconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    std::ifstream in(capture, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ::unlink(capture.c_str());
    return run;
}
