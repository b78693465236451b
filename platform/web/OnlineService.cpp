#include "platform/online/OnlineService.h"

// The page has no client for the games service yet: a service address given to the browser build is
// refused at start, so the game plays with its local boards as it does without one.

struct OnlineService::Impl {};

std::unique_ptr<OnlineService> OnlineService::start(const Options&, std::string& error) {
    error = "the browser build cannot reach the games service yet";
    return nullptr;
}

OnlineService::OnlineService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OnlineService::~OnlineService() = default;
void OnlineService::submitRun(std::string, Reply<int64_t>) {}
void OnlineService::fetchRun(int64_t, Reply<RunStatus>) {}
void OnlineService::fetchBoard(const std::string&, const std::string&, Reply<OnlineBoard>) {}
void OnlineService::fetchDaily(Reply<DailyChallenge>) {}
void OnlineService::fetchGhost(const std::string&, Reply<DailyGhost>) {}
void OnlineService::fetchReplay(int64_t, Reply<std::string>) {}
void OnlineService::rename(const std::string&, Reply<std::string>) {}
void OnlineService::poll() {}
std::string OnlineService::name() const {
    return "";
}
size_t OnlineService::waitingRuns() const {
    return 0;
}
bool OnlineService::waitUntilSent(double) {
    return false;
}
