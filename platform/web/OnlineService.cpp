/*
 * Passes the game's requests to the page's JavaScript client and brings the answers back through
 * callbacks. A request is filed in Impl::waiting under a new id before that id goes to the page;
 * poll later takes the answers one by one, finds each handler by its id and runs it. A request
 * refused on this side queues its reply in Impl::ready, so it too arrives from poll, not from
 * inside the call. The game must therefore keep calling poll to hear anything.
 */
#include "platform/online/OnlineService.h"

#include "common/LogColor.h"
#include "platform/online/CallSign.h"
#include "platform/online/OnlineJson.h"
#include "platform/online/ServiceAddress.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <random>
#include <vector>

// The page's client (platform/web/OnlineClient.js) does the fetching and keeps the secret and the
// runs not yet sent in the browser's store; this side hands it requests and reads its answers.

namespace {

// clang-format off
EM_JS(void, qf_online_start, (const char* base, const char* wanted, const char* names), {
    Module.quillfireOnline.start(UTF8ToString(base), UTF8ToString(wanted), UTF8ToString(names).split("\n"));
});
// slice copies the bytes out of the program's memory, so the caller's buffer may go as soon as
// this returns.
EM_JS(void, qf_online_submit, (int id, const char* bytes, int length), {
    Module.quillfireOnline.submit(id, HEAPU8.slice(bytes, bytes + length));
});
// An empty body is passed as undefined, and its type with it, so a GET carries neither.
EM_JS(void, qf_online_call, (int id, const char* method, const char* path, const char* body, const char* type), {
    const text = UTF8ToString(body);
    Module.quillfireOnline.call(id, UTF8ToString(method), UTF8ToString(path), text.length ? text : undefined,
                                text.length ? UTF8ToString(type) : undefined);
});
// The next answer: its id and status through the pointers, its body in a buffer the caller frees.
EM_JS(char*, qf_online_take, (int* id, int* status, int* length), {
    const answer = Module.quillfireOnline.take();
    if (!answer) return 0;
    HEAP32[id >> 2] = answer.id;
    HEAP32[status >> 2] = answer.status;
    HEAP32[length >> 2] = answer.body.length;
    const buffer = _malloc(answer.body.length + 1);
    HEAPU8.set(answer.body, buffer);
    return buffer;
});
// stringToNewUTF8 allocates the copy on the program's heap; name() frees it.
EM_JS(char*, qf_online_name, (), { return stringToNewUTF8(Module.quillfireOnline.name()); });
EM_JS(int, qf_online_waiting, (), { return Module.quillfireOnline.waiting(); });
// The C++ caller is suspended here until the promise resolves, while the browser goes on running
// its own events. That needs a build with stack switching (Asyncify or JSPI).
EM_ASYNC_JS(void, qf_online_settle, (double milliseconds), {
    await Module.quillfireOnline.settle(milliseconds);
});
EM_ASYNC_JS(void, qf_online_pause, (double milliseconds), {
    await new Promise(resolve => setTimeout(resolve, milliseconds));
});
// clang-format on

constexpr int kGeneratedNames = 4;

} // namespace

/// Requests in flight, by id, each with what to do with its answer.
struct OnlineService::Impl {
    // Ids are shared by all kinds of request and not reused, so an answer finds its own handler
    // whatever order the answers come in.
    int nextId = 1;
    std::map<int, std::function<void(int status, const std::string& body)>> waiting;
    std::vector<std::function<void()>> ready; ///< answers known at once, delivered at the next poll

    // Files the handler and returns its id: the first call returns 1 and leaves nextId at 2. Call
    // it before handing the request to the page, which needs the id.
    int expect(std::function<void(int status, const std::string& body)> handle) {
        waiting[nextId] = std::move(handle);
        return nextId++;
    }
    // Sends a GET and turns its answer into a T with `parse`. Status 0 stands for no answer from
    // the service, 200 goes to `parse`, and anything else becomes the service's error text.
    // `reply` is called without a check, so it must be callable; an empty error tells it the value
    // is good.
    template <class T> void get(const std::string& path, bool parse(const std::string&, T&), Reply<T> reply) {
        int id = expect([parse, reply](int status, const std::string& body) {
            T value{};
            std::string error;
            if (status == 0)
                error = "the service cannot be reached";
            else if (status != 200)
                error = OnlineJson::errorOf(status, body);
            else if (!parse(body, value))
                error = "the service's answer could not be read";
            reply(value, error);
        });
        qf_online_call(id, "GET", path.c_str(), "", "");
    }
};

namespace {

// Gives a raw body the shape of a parser, so get can fetch replays too. An empty body counts as
// unreadable.
bool keepBytes(const std::string& body, std::string& bytes) {
    bytes = body;
    return !bytes.empty();
}

// The name goes into the URL path as it is, so only exact known names pass: "planet-16" does,
// "planet-17" and "planet-01" do not.
bool validBoard(const std::string& board) {
    if (board == "conquest" || board == "infinity" || board == "daily") return true;
    for (int planet = 1; planet <= 16; ++planet) {
        if (board == "planet-" + std::to_string(planet)) return true;
    }
    return false;
}

} // namespace

std::unique_ptr<OnlineService> OnlineService::start(const Options& options, std::string& error) {
    ServiceAddress address = ServiceAddress::parse(options.server, error);
    // parse has already put the reason in error.
    if (address.empty()) return nullptr;
    std::mt19937_64 draw{std::random_device()()};
    std::string names;
    for (int i = 0; i < kGeneratedNames; ++i)
        names += (i ? "\n" : "") + CallSign::generate(draw(), options.korean);
    // The candidate names travel as one string joined by newlines, which qf_online_start splits
    // into a list again.
    qf_online_start((address.origin() + address.base).c_str(), options.wantedName.c_str(), names.c_str());
    return std::unique_ptr<OnlineService>(new OnlineService(std::make_unique<Impl>(), options.server));
}

OnlineService::OnlineService(std::unique_ptr<Impl> impl, std::string server)
    : impl_(std::move(impl)), server_(std::move(server)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
OnlineService::~OnlineService() = default;

void OnlineService::submitRun(std::string replay, Reply<int64_t> reply) {
    int id = impl_->expect([reply](int status, const std::string& body) {
        if (!reply) return;
        // Both statuses count as delivered, and the run's id is read from the body in either case.
        // An empty reply is allowed here: the answer is then dropped.
        if (status == 202 || status == 409)
            reply(OnlineJson::idOf(body), "");
        else
            reply(0, OnlineJson::errorOf(status, body));
    });
    qf_online_submit(id, replay.data(), int(replay.size()));
}

void OnlineService::fetchRun(int64_t run, Reply<RunStatus> reply) {
    impl_->get<RunStatus>("/api/runs/" + std::to_string(run), OnlineJson::runStatus, std::move(reply));
}

void OnlineService::fetchBoard(const std::string& board, const std::string& day, Reply<OnlineBoard> reply) {
    if (!validBoard(board)) {
        // Queued rather than called, so the caller never gets its reply before fetchBoard has
        // returned.
        impl_->ready.push_back([reply, board] { reply({}, "there is no board \"" + board + "\""); });
        return;
    }
    // A day that is not well formed is left out without an error, and the request goes out with
    // "?around=me" alone.
    std::string query = ServiceAddress::isDay(day) ? "?day=" + day + "&around=me" : "?around=me";
    impl_->get<OnlineBoard>("/api/boards/" + board + query, OnlineJson::board, std::move(reply));
}

void OnlineService::fetchDaily(Reply<DailyChallenge> reply) {
    impl_->get<DailyChallenge>("/api/daily", OnlineJson::daily, std::move(reply));
}

void OnlineService::fetchGhost(const std::string& day, Reply<DailyGhost> reply) {
    impl_->get<DailyGhost>("/api/daily/ghost" + std::string(ServiceAddress::isDay(day) ? "?day=" + day : ""),
                           OnlineJson::ghost, std::move(reply));
}

void OnlineService::fetchReplay(int64_t run, Reply<std::string> reply) {
    impl_->get<std::string>("/api/runs/" + std::to_string(run) + "/replay", keepBytes, std::move(reply));
}

void OnlineService::rename(const std::string& name, Reply<std::string> reply) {
    // A name that breaks the local rules costs no request; whether it is already taken only the
    // service can tell, by status 409.
    std::string problem = CallSign::problem(name);
    if (!problem.empty()) {
        impl_->ready.push_back([reply, problem] { reply("", problem); });
        return;
    }
    int id = impl_->expect([reply, name](int status, const std::string& body) {
        if (status == 200)
            reply(OnlineJson::nameOf(body), "");
        else
            reply("",
                  status == 409 ? "the name \"" + name + "\" is taken" : OnlineJson::errorOf(status, body));
    });
    qf_online_call(id, "PUT", "/api/players/me/name", OnlineJson::object("name", name).c_str(),
                   "application/json");
}

void OnlineService::poll() {
    std::vector<std::function<void()>> known;
    // Swapped out first because a reply may call fetchBoard or rename and add to ready, which
    // would upset a loop over that same vector. Such additions wait for the next poll.
    known.swap(impl_->ready);
    for (auto& deliver : known) deliver();
    for (;;) {
        int id = 0, status = 0, length = 0;
        char* body = qf_online_take(&id, &status, &length);
        if (!body) return;
        // Built from the length, not up to a zero byte, since a replay is binary. The buffer came
        // from _malloc in qf_online_take and is freed once copied.
        std::string bytes(body, size_t(length));
        std::free(body);
        auto handler = impl_->waiting.find(id);
        if (handler == impl_->waiting.end()) continue;
        // Taken out of the map before it runs, so it is called once and may file new requests
        // itself.
        auto handle = std::move(handler->second);
        impl_->waiting.erase(handler);
        handle(status, bytes);
    }
}

std::string OnlineService::name() const {
    char* held = qf_online_name();
    std::string name = held ? held : "";
    std::free(held);
    return name;
}

size_t OnlineService::waitingRuns() const {
    return size_t(qf_online_waiting());
}

bool OnlineService::waitUntilSent(double seconds) {
    qf_online_settle(seconds * 1000.0);
    // The count is read afresh after the wait, so false means that runs were still unsent when it
    // ended.
    return waitingRuns() == 0;
}

void OnlineService::pause(double seconds) {
    qf_online_pause(seconds * 1000.0);
}
