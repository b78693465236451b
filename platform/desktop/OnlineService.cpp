#include "platform/online/OnlineService.h"

#include "common/LogColor.h"
#include "engine/host/headless/ReplayFile.h"
#include "platform/desktop/HttpConnection.h"
#include "platform/online/CallSign.h"
#include "platform/online/OnlineJson.h"
#include "platform/online/PlayerSecret.h"
#include "platform/online/RunOutbox.h"
#include "platform/online/ServiceAddress.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char kJson[] = "application/json";
constexpr char kReplayType[] = "application/octet-stream";
/// Generated call signs tried when the one drawn is taken.
constexpr int kNameTries = 4;

/// The service's words for a failed request: its "error" field, or the status, or the failure.
std::string describe(const HttpAnswer& answer) {
    if (answer.status == 0) return "the service cannot be reached (" + answer.failure + ")";
    return OnlineJson::errorOf(answer.status, answer.body);
}

} // namespace

/// Everything the network thread owns, and the two queues it shares with the game thread.
struct OnlineService::Impl {
    Impl(const ServiceAddress& address, const Options& options)
        : options(options), connection(address, kConnectSeconds, kRequestSeconds),
          outbox(options.dataDirectory + "/" + RunOutbox::kFolderName) {}

    // Shared with the game thread, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable sent;
    std::deque<std::function<void()>> jobs;    ///< run on the network thread
    std::deque<std::function<void()>> answers; ///< run on the game thread by poll()
    /// Finished runs not yet in the outbox, each with whom to tell when the service answers for it.
    std::deque<std::pair<std::string, Reply<int64_t>>> handed;
    bool stopping = false;
    bool busy = false;             ///< the network thread is working on a job or the outbox
    bool outboxDue = true;         ///< runs may be waiting (every start sends what earlier sessions left)
    size_t waiting = 0;            ///< runs known to wait: in the outbox, unsaved or handed over
    bool triedSinceHanded = false; ///< the outbox was tried since the last run was handed over
    std::string confirmedName;

    // The network thread's own.
    const Options options;
    HttpConnection connection;
    RunOutbox outbox;
    std::deque<std::string> unsaved; ///< runs the outbox could not keep (full disk): sent from memory
    std::map<uint64_t, Reply<int64_t>> replies; ///< by replay hash: told when the service answers
    std::string secret;
    bool registered = false;
    double retrySeconds = kFirstRetrySeconds;
    Clock::time_point nextTry = Clock::now();
    std::thread worker; // last: starts once everything above is ready

    void run();
    void answer(std::function<void()> deliver) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(std::move(deliver));
    }
    bool ensureRegistered(std::string& error);
    bool registerAs(const std::string& name, int& status, std::string& error);
    HttpAnswer call(const std::string& method, const std::string& path, const std::string& body = "",
                    const std::string& type = kJson);
    void sendOutbox();
    /// Sends one run; false when the service cannot take it now (try again later).
    bool deliver(const std::string& replay, const std::string& label);
    void countWaiting();
    /// Answers the submitter of `replay`, if it asked: the run's id, or why it was refused.
    void tell(const std::string& replay, int64_t id, const std::string& error);
    static uint64_t hashOf(const std::string& replay) {
        return engine::ReplayFile::fnv1a(replay.data(), replay.size());
    }
    /// Moves the runs handed over into the outbox (or, when it cannot keep them, into `unsaved`).
    void keepHanded();
};

void OnlineService::Impl::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            auto due = [&] { return outboxDue && Clock::now() >= nextTry; };
            while (!stopping && jobs.empty() && !due()) {
                if (outboxDue)
                    wake.wait_until(lock, nextTry);
                else
                    wake.wait(lock);
            }
            if (stopping) return; // what is unsent stays in the outbox for the next start
            busy = true;
            if (!jobs.empty()) {
                job = std::move(jobs.front());
                jobs.pop_front();
            }
        }
        if (job) job();
        bool due;
        {
            std::lock_guard<std::mutex> lock(mutex);
            due = outboxDue && Clock::now() >= nextTry;
        }
        if (due) sendOutbox();
        std::lock_guard<std::mutex> lock(mutex);
        busy = false;
        sent.notify_all();
    }
}

void OnlineService::Impl::keepHanded() {
    std::deque<std::pair<std::string, Reply<int64_t>>> runs;
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.swap(handed);
    }
    for (auto& [replay, reply] : runs) {
        if (reply) replies[hashOf(replay)] = std::move(reply);
        std::string error;
        if (!outbox.add(replay, error).empty()) continue;
        LogColor::red("[ERROR] online: %s; the run is sent from memory", error.c_str());
        unsaved.push_back(std::move(replay));
    }
}

HttpAnswer OnlineService::Impl::call(const std::string& method, const std::string& path,
                                     const std::string& body, const std::string& type) {
    HttpAnswer answer = connection.request(method, path, body, type, secret);
    if (answer.status == 401 && registered) {
        // The service forgot the player (a new database, a removed account): register again once.
        registered = false;
        std::string error;
        if (ensureRegistered(error)) answer = connection.request(method, path, body, type, secret);
    }
    return answer;
}

bool OnlineService::Impl::registerAs(const std::string& name, int& status, std::string& error) {
    Json request = {{"secret", secret}};
    if (!name.empty()) request["name"] = name;
    HttpAnswer answer = connection.request("POST", "/api/players", request.dump(), kJson, "");
    status = answer.status;
    if (answer.status != 200 && answer.status != 201) {
        error = describe(answer);
        return false;
    }
    std::string held = OnlineJson::nameOf(answer.body);
    std::lock_guard<std::mutex> lock(mutex);
    confirmedName = held;
    return true;
}

bool OnlineService::Impl::ensureRegistered(std::string& error) {
    if (registered) return true;
    if (secret.empty()) {
        secret = PlayerSecret::loadOrCreate(options.dataDirectory + "/" + PlayerSecret::kFileName, error);
        if (secret.empty()) return false;
    }
    std::mt19937_64 draw{std::random_device()()};
    std::string name =
        options.wantedName.empty() ? CallSign::generate(draw(), options.korean) : options.wantedName;
    int status = 0;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        if (registerAs(name, status, error)) break;
        if (status != 409 && status != 400) return false;
        if (!options.wantedName.empty() && attempt == 0)
            LogColor::red("[ERROR] online: the name \"%s\" cannot be used (%s); a call sign is drawn instead",
                          name.c_str(), error.c_str());
        name = CallSign::generate(draw(), options.korean);
    }
    if (status != 200 && status != 201) return false;
    registered = true;
    std::string held = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return confirmedName;
    }();
    // A known player keeps their name unless --name asks for another.
    if (!options.wantedName.empty() && held != options.wantedName) {
        HttpAnswer renamed = connection.request("PUT", "/api/players/me/name",
                                                Json{{"name", options.wantedName}}.dump(), kJson, secret);
        if (renamed.status == 200) {
            std::lock_guard<std::mutex> lock(mutex);
            confirmedName = options.wantedName;
        } else {
            LogColor::red("[ERROR] online: cannot take the name \"%s\": %s", options.wantedName.c_str(),
                          describe(renamed).c_str());
        }
    }
    LogColor::green("[INFO] online: playing as %s", held.c_str());
    return true;
}

void OnlineService::Impl::tell(const std::string& replay, int64_t id, const std::string& error) {
    auto waiting = replies.find(hashOf(replay));
    if (waiting == replies.end()) return;
    Reply<int64_t> reply = std::move(waiting->second);
    replies.erase(waiting);
    answer([reply, id, error] { reply(id, error); });
}

bool OnlineService::Impl::deliver(const std::string& replay, const std::string& label) {
    HttpAnswer answer = call("POST", "/api/runs", replay, kReplayType);
    int64_t id = OnlineJson::idOf(answer.body);
    if (answer.status == 202 || answer.status == 409) tell(replay, id, "");
    if (answer.status == 400 || answer.status == 413) tell(replay, 0, describe(answer));
    switch (answer.status) {
    case 202:
        LogColor::green("[INFO] online: run %s sent, verifying as run %lld", label.c_str(), (long long)id);
        return true;
    case 409:
        LogColor::green("[INFO] online: run %s was already sent (run %lld)", label.c_str(), (long long)id);
        return true;
    case 400:
    case 413:
        outbox.setAside(label, describe(answer));
        LogColor::red("[ERROR] online: run %s refused: %s", label.c_str(), describe(answer).c_str());
        return true;
    default:
        LogColor::red("[ERROR] online: run %s not sent yet: %s", label.c_str(), describe(answer).c_str());
        return false;
    }
}

void OnlineService::Impl::sendOutbox() {
    keepHanded();
    std::string error;
    bool reachable = ensureRegistered(error);
    while (reachable && !unsaved.empty()) {
        reachable = deliver(unsaved.front(), "(unsaved)");
        if (reachable) unsaved.pop_front();
    }
    for (const std::string& name : reachable ? outbox.pending() : std::vector<std::string>{}) {
        std::string replay = outbox.read(name);
        if (replay.empty()) continue; // another instance delivered it meanwhile
        reachable = deliver(replay, name);
        if (!reachable) break;
        outbox.remove(name);
    }
    if (!reachable && !error.empty()) LogColor::red("[ERROR] online: %s", error.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    if (reachable) {
        outboxDue = false;
        retrySeconds = kFirstRetrySeconds;
    } else {
        nextTry = Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(retrySeconds));
        retrySeconds = std::min(kLongestRetrySeconds, retrySeconds * 2.0);
    }
    waiting = outbox.pending().size() + unsaved.size();
    triedSinceHanded = handed.empty();
    sent.notify_all();
}

void OnlineService::Impl::countWaiting() {
    size_t count = outbox.pending().size() + unsaved.size();
    std::lock_guard<std::mutex> lock(mutex);
    waiting = count;
}

std::unique_ptr<OnlineService> OnlineService::start(const Options& options, std::string& error) {
    ServiceAddress address = ServiceAddress::parse(options.server, error);
    if (address.empty()) return nullptr;
    auto impl = std::make_unique<Impl>(address, options);
    impl->countWaiting();
    Impl* raw = impl.get();
    impl->worker = std::thread([raw] { raw->run(); });
    return std::unique_ptr<OnlineService>(new OnlineService(std::move(impl), options.server));
}

OnlineService::OnlineService(std::unique_ptr<Impl> impl, std::string server)
    : impl_(std::move(impl)), server_(std::move(server)) {}

OnlineService::~OnlineService() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->worker.join();
    impl_->keepHanded(); // a run finished just before the end is kept for the next start
}

namespace {

/// Queues `job` for the network thread.
void post(OnlineService::Impl& impl, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.jobs.push_back(std::move(job));
    }
    impl.wake.notify_all();
}

/// A GET whose body `parse` reads into a T, answered on the game thread.
template <class T>
void fetch(OnlineService::Impl& impl, std::string path, bool parse(const std::string&, T&),
           OnlineService::Reply<T> reply) {
    post(impl, [&impl, path = std::move(path), parse, reply = std::move(reply)] {
        std::string error;
        T value{};
        if (impl.ensureRegistered(error)) {
            HttpAnswer answer = impl.call("GET", path);
            if (answer.status != 200)
                error = describe(answer);
            else if (!parse(answer.body, value))
                error = "the service's answer could not be read";
        }
        impl.answer([reply, value = std::move(value), error] { reply(value, error); });
    });
}

bool keepBytes(const std::string& body, std::string& bytes) {
    bytes = body;
    return !bytes.empty();
}

/// "?day=…&around=me" for a day (checked, as it goes into a URL), or just the player's rank.
std::string boardQuery(const std::string& day) {
    return ServiceAddress::isDay(day) ? "?day=" + day + "&around=me" : "?around=me";
}

bool validBoard(const std::string& board) {
    if (board == "conquest" || board == "infinity" || board == "daily") return true;
    for (int planet = 1; planet <= 16; ++planet) {
        if (board == "planet-" + std::to_string(planet)) return true;
    }
    return false;
}

} // namespace

void OnlineService::submitRun(std::string replay, Reply<int64_t> reply) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->handed.emplace_back(std::move(replay), std::move(reply));
        impl_->triedSinceHanded = false;
        ++impl_->waiting;
        impl_->outboxDue = true;
        impl_->nextTry = Clock::now();
    }
    impl_->wake.notify_all();
}

void OnlineService::fetchBoard(const std::string& board, const std::string& day, Reply<OnlineBoard> reply) {
    if (!validBoard(board)) {
        impl_->answer([reply, board] { reply({}, "there is no board \"" + board + "\""); });
        return;
    }
    fetch<OnlineBoard>(*impl_, "/api/boards/" + board + boardQuery(day), OnlineJson::board, std::move(reply));
}

void OnlineService::fetchDaily(Reply<DailyChallenge> reply) {
    fetch<DailyChallenge>(*impl_, "/api/daily", OnlineJson::daily, std::move(reply));
}

void OnlineService::fetchGhost(const std::string& day, Reply<DailyGhost> reply) {
    std::string query = ServiceAddress::isDay(day) ? "?day=" + day : "";
    fetch<DailyGhost>(*impl_, "/api/daily/ghost" + query, OnlineJson::ghost, std::move(reply));
}

void OnlineService::fetchRun(int64_t run, Reply<RunStatus> reply) {
    fetch<RunStatus>(*impl_, "/api/runs/" + std::to_string(run), OnlineJson::runStatus, std::move(reply));
}

void OnlineService::fetchReplay(int64_t run, Reply<std::string> reply) {
    fetch<std::string>(*impl_, "/api/runs/" + std::to_string(run) + "/replay", keepBytes, std::move(reply));
}

void OnlineService::rename(const std::string& name, Reply<std::string> reply) {
    std::string problem = CallSign::problem(name);
    if (!problem.empty()) {
        impl_->answer([reply, problem] { reply("", problem); });
        return;
    }
    Impl& impl = *impl_;
    post(impl, [&impl, name, reply = std::move(reply)] {
        std::string error;
        std::string held;
        if (impl.ensureRegistered(error)) {
            HttpAnswer answer = impl.call("PUT", "/api/players/me/name", Json{{"name", name}}.dump());
            if (answer.status == 200) {
                held = OnlineJson::nameOf(answer.body);
                std::lock_guard<std::mutex> lock(impl.mutex);
                impl.confirmedName = held;
            } else {
                error = answer.status == 409 ? "the name \"" + name + "\" is taken" : describe(answer);
            }
        }
        impl.answer([reply, held, error] { reply(held, error); });
    });
}

void OnlineService::poll() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        ready.swap(impl_->answers);
    }
    // Outside the lock, so a callback may ask again (its answer arrives at a later poll).
    for (auto& deliver : ready) deliver();
}

std::string OnlineService::name() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->confirmedName;
}

size_t OnlineService::waitingRuns() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->waiting;
}

bool OnlineService::waitUntilSent(double seconds) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Done once everything handed over was tried: sent, or kept in the outbox for later.
    impl_->sent.wait_until(lock, until, [&] {
        bool idle = impl_->jobs.empty() && !impl_->busy && impl_->handed.empty();
        return idle && (!impl_->outboxDue || impl_->triedSinceHanded);
    });
    return impl_->waiting == 0;
}

void OnlineService::pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
