#pragma once
// The real quillfire-server for the client's tests: started on a free loopback port with its own
// SQLite database, stopped (or restarted on the same port) by the test.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

/// One server process. The program is the one built beside the game (QF_QUILLFIRE_EXE's folder).
class LiveServer {
  public:
    /// Starts a server over `database` ("sqlite:PATH") on `listen` (port 0 picks a free one); what it
    /// prints goes to `logPath`.
    /// `extra` options follow (a certificate and key, say).
    LiveServer(const std::string& database, const std::string& logPath,
               const std::string& listen = "127.0.0.1:0", std::vector<std::string> extra = {})
        : log_(logPath), extra_(std::move(extra)) {
        start(database, listen);
    }
    ~LiveServer() { stop(); }
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    /// "http://127.0.0.1:PORT" (https with a certificate) once it serves; "" when it did not start.
    const std::string& url() const { return url_; }
    /// "127.0.0.1:PORT", to start it again where it was.
    std::string hostPort() const { return url_.empty() ? "" : url_.substr(url_.find("//") + 2); }
    /// Ends the server (SIGTERM, then SIGKILL after five seconds).
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    /// Starts it again over `database` on `listen`.
    void start(const std::string& database, const std::string& listen) {
        stop();
        url_.clear();
        std::string game = QF_QUILLFIRE_EXE;
        std::string program = game.substr(0, game.rfind('/') + 1) + "quillfire-server";
        std::vector<std::string> args = {program, "--db", database, "--listen", listen, "--workers", "2"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (log_ + ".err").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0) url_ = readAddress();
    }

  private:
    /// Reads the server's first line, "… serving http://HOST:PORT/ …", within ten seconds.
    std::string readAddress() {
        std::string line;
        for (int i = 0; i < 1000 && line.find('\n') == std::string::npos; ++i) {
            usleep(10000);
            std::ifstream in(log_);
            std::getline(in, line, '\0');
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return "";
            }
        }
        size_t start = line.find("http");
        size_t scheme = line.find("://", start);
        if (start == std::string::npos || scheme == std::string::npos) return "";
        size_t end = line.find('/', scheme + 3);
        return line.substr(start, end - start);
    }

    std::string log_;
    std::vector<std::string> extra_;
    pid_t pid_ = -1;
    std::string url_;
};
