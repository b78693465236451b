#pragma once
// Real parts for the server tests: a PostgreSQL cluster made with initdb in a temporary folder, the
// quillfire-server program on 127.0.0.1, autopilot recordings, and small HTTP helpers.

#include "engine/storage/TempDirectory.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace server_test {

/// A PostgreSQL cluster of its own: initdb (as the postgres user when run as root) in a temporary
/// folder, started on a free port of 127.0.0.1, stopped and removed at the end.
class PostgresCluster {
  public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// "" when it runs, else what went wrong.
    const std::string& problem() const { return problem_; }
    /// postgresql://postgres@127.0.0.1:PORT/postgres
    std::string url() const;

  private:
    std::string run(const std::string& command) const;

    std::string folder_;
    std::string binaries_;
    int port_ = 0;
    bool started_ = false;
    std::string problem_;
};

/// The database URL for `backend` ("sqlite" or "postgresql"), making the cluster when needed.
class Backend {
  public:
    Backend(const std::string& kind, const TempDirectory& scratch);
    const std::string& problem() const { return problem_; }
    const std::string& url() const { return url_; }

  private:
    std::unique_ptr<PostgresCluster> cluster_;
    std::string url_;
    std::string problem_;
};

/// quillfire-server on 127.0.0.1 with a free port, its output in a log file; stopped (SIGTERM, then
/// waited for) at the end.
class ServerProcess {
  public:
    /// `extraArguments` come after the defaults, so a second --game replaces the real one.
    ServerProcess(const std::string& databaseUrl, const std::vector<std::string>& extraArguments,
                  const TempDirectory& scratch);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// 0 when it did not start (log() says why).
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string log() const;
    /// A client for it, with a generous read time-out.
    std::unique_ptr<httplib::Client> client() const;
    /// Sends `signal`; with SIGKILL the process is also waited for.
    void signal(int signal);
    /// True while the process runs.
    bool alive();

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

/// The bytes of an autopilot recording (cached per build of the game): planet 1-16 or 17
/// (infinity), ship by name, seed, and frames (0: to the end of the battle).
std::string autopilotRun(int planet, const std::string& ship, uint32_t seed, uint64_t frames);
/// The id the game writes into its replays.
std::string gameBuildId();

/// A fresh player secret: 64 lowercase hex characters.
std::string newSecret();
httplib::Headers bearer(const std::string& secret);
/// Registers `secret` (with `name` unless empty); the answer's JSON.
nlohmann::json registerPlayer(httplib::Client& client, const std::string& secret,
                              const std::string& name = "");
/// POSTs a replay; the response (null result when the connection failed).
httplib::Result submit(httplib::Client& client, const std::string& secret, const std::string& replay);
/// Polls GET /api/runs/{id} until the run is verified or refused (or `timeout` passes).
nlohmann::json waitForRun(httplib::Client& client, int64_t id, std::chrono::seconds timeout);
/// The body as JSON (discarded on a parse error).
nlohmann::json body(const httplib::Result& result);

} // namespace server_test
