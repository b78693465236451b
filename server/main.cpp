// quillfire-server: the online boards. Serves the API (and the web build's site), and verifies
// every submitted run by playing its replay with the game's own headless replay.

#include "server/ApiServer.h"
#include "server/Database.h"
#include "server/RunAdmission.h"
#include "server/RunStore.h"
#include "server/ServerOptions.h"
#include "server/Verifier.h"
#include "server/WorkerPool.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace server;

namespace {

int stopWith(const std::string& message) {
    std::fprintf(stderr, "quillfire-server: %s\n", message.c_str());
    return 2;
}

/// The quillfire program beside this one.
std::string gameBesideMe() {
    std::error_code ec;
    std::filesystem::path me = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "quillfire" : (me.parent_path() / "quillfire").string();
}

/// The verifications' folder: the one asked for, or a fresh one under the temporary folder
/// (removed at the end).
class WorkFolder {
  public:
    explicit WorkFolder(const std::string& wanted) : path_(wanted) {
        if (!path_.empty()) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfire-server-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            owned_ = true;
        }
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (owned_) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool owned_ = false;
};

} // namespace

int main(int argc, char** argv) {
    ServerParse parse = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parse.help) {
        std::fputs(parse.message.c_str(), stdout);
        return 0;
    }
    if (!parse.ok) return stopWith(parse.message);
    const ServerOptions& options = parse.options;

    // SIGINT and SIGTERM end the service through one thread that waits for them; every other
    // thread (and so the verifier children, which unblock them) has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    std::unique_ptr<Database> database = Database::open(options.database, error);
    if (!database) return stopWith(error);
    std::unique_ptr<RunStore> store;
    try {
        store = std::make_unique<RunStore>(*database);
    } catch (const std::exception& e) {
        return stopWith(std::string("cannot bring the database's schema up to date: ") + e.what());
    }
    std::string game = options.game.empty() ? gameBesideMe() : options.game;
    std::string buildId = Verifier::buildIdOf(game);
    if (buildId.empty()) return stopWith("cannot run the game program " + game + " (--game PATH names it)");
    WorkFolder work(options.workDir);
    if (work.path().empty()) return stopWith("cannot make a folder for the verifications");

    RunAdmission admission(buildId, options.dailySalt);
    Verifier verifier(game, work.path(),
                      {options.verifyCpuSeconds, options.verifyWallSeconds, options.verifyMemoryMib});
    std::unique_ptr<WorkerPool> pool;
    if (options.workers > 0)
        pool = std::make_unique<WorkerPool>(*store, verifier, options.workers,
                                            options.verifyWallSeconds + options.leaseGraceSeconds,
                                            "pid" + std::to_string(getpid()));
    ApiServer api(options, *store, admission, [&pool] {
        if (pool) pool->wake();
    });
    if (std::string problem = api.tlsProblem(); !problem.empty()) return stopWith(problem);
    int port = api.bind();
    if (port < 0) return stopWith("cannot listen on " + options.host + ":" + std::to_string(options.port));
    std::string scheme = options.certificate.empty() ? "http" : "https";
    std::printf(
        "quillfire-server: serving %s://%s:%d/ (the API at /api/%s), verifying %s with %d worker(s)\n",
        scheme.c_str(), options.host.c_str(), port,
        options.site.empty() ? "" : (", the site " + options.site).c_str(), buildId.c_str(), options.workers);
    if (!options.site.empty()) {
        // The page uses a service only when asked to: "?server" alone names the origin it came from.
        std::string host =
            options.host == "0.0.0.0" || options.host == "::" ? "<this machine>" : options.host;
        std::printf("quillfire-server: play at %s://%s:%d/?server\n", scheme.c_str(), host.c_str(), port);
    }
    std::fflush(stdout);

    std::thread stopper([&api, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        api.stop();
    });
    bool served = api.serve();
    // serve() also ends when the socket fails; the stopper then still waits: wake it.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    pool.reset();
    return served ? 0 : 1;
}
