#pragma once
// The command line of quillfire-server.

#include "server/Limits.h"

#include <string>
#include <vector>

namespace server {

/// Everything the command line decides.
struct ServerOptions {
    std::string database = "sqlite:quillfire-server.db"; ///< --db URL
    std::string host = "127.0.0.1";                      ///< --listen HOST:PORT
    int port = 8080;                                     ///< 0: any free port (printed)
    std::string site;                                    ///< --site DIR: served at / ("" = none)
    int workers = 1;                     ///< --workers N: verifier threads (0 = none: only serve)
    std::string game;                    ///< --game PATH (default: quillfire beside this program)
    std::string dailySalt = "quillfire"; ///< --daily-salt TEXT: picks the daily challenges
    std::string certificate;             ///< --cert FILE: serve HTTPS with this certificate (and --key)
    std::string key;                     ///< --key FILE
    std::string workDir; ///< --work-dir DIR: where verifications keep their files (default: temp)
    int requestTimeoutSeconds = limits::REQUEST_TIMEOUT_SECONDS;
    int addressRunsPerMinute = limits::RUNS_PER_ADDRESS_PER_MINUTE;
    int addressRequestsPerMinute = limits::REQUESTS_PER_ADDRESS_PER_MINUTE;
    int playerRunsPerMinute = limits::RUNS_PER_PLAYER_PER_MINUTE;
    int leaseGraceSeconds = limits::LEASE_GRACE_SECONDS;
    int verifyWallSeconds = limits::VERIFY_WALL_SECONDS;
};

/// The result of parsing: options, the help text, or an error naming the culprit.
struct ServerParse {
    bool ok = true;
    bool help = false;
    std::string message;
    ServerOptions options;
};

ServerParse parseServerOptions(const std::vector<std::string>& args);
std::string serverUsage();

} // namespace server
