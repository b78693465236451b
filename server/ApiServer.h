#pragma once
// The HTTP service: one handler per route under /api/, and the web build's site at / when given.

#include "server/RateLimiter.h"
#include "server/RunAdmission.h"
#include "server/RunStore.h"
#include "server/ServerOptions.h"
#include "server/SiteCopies.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

class ApiServer {
  public:
    /// `queued` is called after each run is queued (it wakes this process's verifiers).
    ApiServer(const ServerOptions& options, RunStore& store, const RunAdmission& admission,
              std::function<void()> queued);
    ~ApiServer();

    /// Binds the address; the port it got (the asked one, or a free one for port 0), or -1.
    int bind();
    /// Serves until stop(); false when it could not.
    bool serve();
    /// Ends serve() from any thread.
    void stop();
    /// "" when the HTTPS certificate and key loaded (or none was asked for), else why not.
    std::string tlsProblem() const;

  private:
    void routes();
    std::optional<PlayerRecord> caller(const httplib::Request& request);
    void registerPlayer(const httplib::Request& request, httplib::Response& response);
    void me(const httplib::Request& request, httplib::Response& response);
    void rename(const httplib::Request& request, httplib::Response& response);
    void removeMe(const httplib::Request& request, httplib::Response& response);
    void daily(const httplib::Request& request, httplib::Response& response);
    void ghost(const httplib::Request& request, httplib::Response& response);
    void submitRun(const httplib::Request& request, httplib::Response& response);
    void runStatus(const httplib::Request& request, httplib::Response& response);
    void runReplay(const httplib::Request& request, httplib::Response& response);
    void board(const httplib::Request& request, httplib::Response& response);
    /// Sends the site file's brotli copy when the browser takes one (true), else leaves the request
    /// to the site's mount point (false).
    bool siteCopy(const httplib::Request& request, httplib::Response& response);

    const ServerOptions& options_;
    RunStore& store_;
    const RunAdmission& admission_;
    std::function<void()> queued_;
    RateLimiter playerRuns_;
    RateLimiter addressRuns_;
    RateLimiter addressRequests_;
    SiteCopies siteCopies_;
    std::unique_ptr<httplib::Server> http_;
};

} // namespace server
