/*
 * Answers the game's HTTP API under /api/ and, when a site folder is configured, serves the web
 * build beside it. The constructor creates a plain or HTTPS server and registers the routes; the
 * owner then calls bind() before serve(), which runs until stop(). An API request passes the
 * address limit, then its handler inside the route() wrapper, then the steps that word empty
 * errors and add headers. Handlers that need a player find one by bearer secret through caller(),
 * and errors go out through fail(). Requests run on a thread pool, so the store, the admission
 * check and the rate limiters may be used by several handlers at once.
 */
#include "server/ApiServer.h"

#include "server/CallSign.h"
#include "server/DailyChallenge.h"
#include "server/Limits.h"
#include "server/Sha256.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace server {

namespace {

using nlohmann::json;

// Extensions are written without the dot. The table feeds both ways a site file is sent,
// siteType() for brotli copies and the mount point's mapping in routes(), so a type added here
// reaches both.
constexpr std::pair<const char*, const char*> kSiteTypes[] = {
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript"},
    {"wasm", "application/wasm"},
    {"data", "application/octet-stream"},
    {"png", "image/png"},
    {"webmanifest", "application/manifest+json"},
    {"json", "application/json"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"ttf", "font/ttf"},
};

/// The type a site file is sent as, by its extension.
std::string siteType(const std::string& extension) {
    // The match is exact and case-sensitive: "png" finds image/png, while "PNG" falls through to
    // the generic byte type.
    for (const auto& [known, type] : kSiteTypes)
        if (extension == known) return type;
    return "application/octet-stream";
}

void reply(httplib::Response& response, int status, const json& body) {
    // The dump is compact and leaves non-ASCII text unescaped, so Hangul names travel as UTF-8.
    // Under the JSON library's default strict handling, a malformed byte would throw here and the
    // answer would be lost.
    response.status = status;
    // Text a request brought (a replay's arguments, say) may not be UTF-8: such bytes are replaced.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// Returns void so that a handler can answer and leave in one statement, `return fail(...)`.
void fail(httplib::Response& response, int status, const std::string& error) {
    reply(response, status, {{"error", error}});
}

/// A player's secret: 64 lowercase hex characters (256 random bits).
bool validSecret(const std::string& secret) {
    return secret.size() == 64 && secret.find_first_not_of("0123456789abcdef") == std::string::npos;
}

/// The request body as a JSON object, or null after answering 400.
std::optional<json> jsonBody(const httplib::Request& request, httplib::Response& response) {
    // With exceptions turned off, malformed text parses to a discarded value. That is not an
    // object, so it gets the same 400 as an array or a bare number. A handler that receives null
    // must return at once, because the answer is already set.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_object()) return body;
    fail(response, 400, "the body must be a JSON object");
    return std::nullopt;
}

// Relies on the routes' (\d+) pattern to pass digits only, since stoll would throw on other text.
// Eighteen digits at most keeps the largest id, 999999999999999999, under the int64_t maximum of
// about 9.22e18; a longer one gives null, which the handlers answer as an unknown run.
std::optional<int64_t> idParameter(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    return std::stoll(text);
}

// Shared by the board's rows and the player's own row, so both carry the same fields.
json entryJson(const BoardEntry& e) {
    return {{"rank", e.rank},   {"name", e.name},   {"score", e.score},
            {"kills", e.kills}, {"coins", e.coins}, {"frames", e.frames},
            {"run", e.run},     {"date", e.date},   {"autopilot", e.autopilot}};
}

/// The board named `name`, or nullopt when there is none of that name.
std::optional<BoardSpec> boardOf(const std::string& name) {
    if (name == "conquest") return BoardSpec{BoardSpec::Kind::Conquest, 0, ""};
    if (name == "infinity") return BoardSpec{BoardSpec::Kind::Infinity, 0, ""};
    // Day and planet stay unset here; board() fills them in once it has read the day parameter.
    if (name == "daily") return BoardSpec{BoardSpec::Kind::Daily, 0, ""};
    static const std::string prefix = "planet-";
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    std::string number = name.substr(prefix.size());
    // Comparing with each number's own text accepts one spelling per planet: "planet-7" matches,
    // while "planet-07", "planet-0" and "planet-17" name no board.
    for (int planet = 1; planet <= 16; ++planet)
        if (number == std::to_string(planet)) return BoardSpec{BoardSpec::Kind::Planet, planet, ""};
    return std::nullopt;
}

} // namespace

// The options, store and admission check are held by reference and must outlive this object. An
// empty certificate path selects plain HTTP. The server object has to exist before routes()
// registers anything on it.
ApiServer::ApiServer(const ServerOptions& options, RunStore& store, const RunAdmission& admission,
                     std::function<void()> queued)
    : options_(options), store_(store), admission_(admission), queued_(std::move(queued)),
      playerRuns_(options.playerRunsPerMinute), addressRuns_(options.addressRunsPerMinute),
      addressRequests_(options.addressRequestsPerMinute), siteCopies_(options.site) {
    if (options_.certificate.empty())
        http_ = std::make_unique<httplib::Server>();
    else
        http_ = std::make_unique<httplib::SSLServer>(options_.certificate.c_str(), options_.key.c_str());
    routes();
}

// Defined here because the header only forward-declares httplib::Server, and destroying the
// unique_ptr needs the complete type.
ApiServer::~ApiServer() = default;

std::string ApiServer::tlsProblem() const {
    // A certificate or key that fails to load does not throw in the constructor; it leaves the
    // server invalid, which is_valid() reports. Ask before bind().
    if (options_.certificate.empty() || http_->is_valid()) return "";
    return "cannot serve HTTPS with the certificate " + options_.certificate + " and the key " + options_.key;
}

int ApiServer::bind() {
    if (options_.port == 0) return http_->bind_to_any_port(options_.host);
    // bind_to_port reports only success or failure, so the port is taken from the options;
    // bind_to_any_port returns the chosen port itself.
    return http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool ApiServer::serve() {
    // Needs a successful bind() first, as it listens on the socket opened there, and blocks the
    // calling thread.
    return http_->listen_after_bind();
}

void ApiServer::stop() {
    http_->stop();
}

bool ApiServer::siteCopy(const httplib::Request& request, httplib::Response& response) {
    // Other methods, and a server without a site, go on to normal routing.
    if (options_.site.empty() || (request.method != "GET" && request.method != "HEAD")) return false;
    std::optional<std::string> copy =
        siteCopies_.brotliFor(request.path, request.get_header_value("Accept-Encoding"));
    if (!copy) return false;
    response.status = 200;
    response.set_content(std::move(*copy), siteType(SiteCopies::extensionOf(request.path)));
    response.set_header("Content-Encoding", "br");
    response.set_header("Cache-Control", "no-cache");
    // The body depends on the request's Accept-Encoding, so a cache must not hand the brotli bytes
    // to a client that did not ask for them.
    response.set_header("Vary", "Accept-Encoding");
    return true;
}

void ApiServer::routes() {
    httplib::Server& http = *http_;
    // The server calls this factory when it starts listening, and it owns and deletes the pool.
    http.new_task_queue = [] { return new httplib::ThreadPool(limits::REQUEST_THREADS); };
    // A longer body is refused with 413 before any handler sees it; the error handler below
    // supplies the wording.
    http.set_payload_max_length(limits::MAX_BODY_BYTES);
    http.set_read_timeout(options_.requestTimeoutSeconds, 0);
    http.set_write_timeout(options_.requestTimeoutSeconds, 0);
    http.set_keep_alive_timeout(options_.requestTimeoutSeconds);
    if (!options_.site.empty()) {
        // Every load asks again, so a new build (and its service worker) is seen at once.
        http.set_mount_point("/", options_.site, {{"Cache-Control", "no-cache"}});
        // The types the web build's files need (the browser compiles WebAssembly streamed only
        // when it comes as application/wasm).
        for (const auto& [extension, type] : kSiteTypes)
            http.set_file_extension_and_mimetype_mapping(extension, type);
    }
    // Runs before route matching. Handled ends the request with the response as it stands,
    // Unhandled lets routing go on. Site files do not count against the address limit, while
    // everything under /api/ does, OPTIONS preflights included.
    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind("/api/", 0) != 0)
            return siteCopy(request, response) ? httplib::Server::HandlerResponse::Handled
                                               : httplib::Server::HandlerResponse::Unhandled;
        if (addressRequests_.allow(request.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        fail(response, 429, "too many requests from this address; wait a minute");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Applies to refusals as well as successes, so a page on another origin can also read the text
    // of a 429 or a 500.
    http.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind("/api/", 0) != 0) return;
        // Answers of the service are never cached (the page's service worker included).
        response.set_header("Cache-Control", "no-store");
        // A page served from elsewhere (the game's ?server=) may call the service: players prove
        // who they are with a bearer secret, never a cookie, so any origin is safe.
        response.set_header("Access-Control-Allow-Origin", "*");
    });
    // Called for error statuses, including those that handlers set through fail(). A body that is
    // already there is kept, so only the library's own bare errors, such as an unmatched route,
    // are worded here. Site paths keep the library's answer.
    http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty() || request.path.rfind("/api/", 0) != 0) return;
        if (response.status == 413)
            fail(response, 413,
                 "the body is larger than " + std::to_string(limits::MAX_BODY_BYTES) + " bytes");
        else if (response.status == 404)
            fail(response, 404, "there is no " + request.path);
        else
            fail(response, response.status, "the request could not be handled");
    });
    // Backstop for what the route() wrapper does not catch: exceptions not derived from
    // std::exception, and those thrown outside a wrapped handler.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        fail(response, 500, "the service failed; try again later");
    });
    // Turns a member function into the callable the server expects. The returned lambda captures
    // `this`, so the routes are valid only while this object lives.
    auto route = [this](void (ApiServer::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            // A failing store (a lost database, say) is a 500 with words, never the process's end.
            try {
                (this->*handler)(request, response);
            } catch (const std::exception& e) {
                // The exception's text goes to the log only; the client gets a general sentence.
                std::fprintf(stderr, "quillfire-server: %s %s failed: %s\n", request.method.c_str(),
                             request.path.c_str(), e.what());
                fail(response, 500, "the service failed; try again later");
            }
        };
    };
    // Browsers send this preflight before a cross-origin call that carries an Authorization header
    // or a JSON body. The answer may be remembered for 86400 seconds, one day.
    http.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
        response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
    });
    http.Post("/api/players", route(&ApiServer::registerPlayer));
    http.Get("/api/players/me", route(&ApiServer::me));
    http.Put("/api/players/me/name", route(&ApiServer::rename));
    http.Delete("/api/players/me", route(&ApiServer::removeMe));
    http.Get("/api/daily", route(&ApiServer::daily));
    http.Get("/api/daily/ghost", route(&ApiServer::ghost));
    http.Post("/api/runs", route(&ApiServer::submitRun));
    http.Get(R"(/api/runs/(\d+))", route(&ApiServer::runStatus));
    http.Get(R"(/api/runs/(\d+)/replay)", route(&ApiServer::runReplay));
    http.Get(R"(/api/boards/([^/]+))", route(&ApiServer::board));
}

// A missing header, another scheme, a malformed secret and an unknown one all give null, so the
// handlers cannot tell them apart. The scheme must be spelled exactly "Bearer ". The store is
// asked with the secret's SHA-256, never the secret itself.
std::optional<PlayerRecord> ApiServer::caller(const httplib::Request& request) {
    static const std::string scheme = "Bearer ";
    std::string header = request.get_header_value("Authorization");
    if (header.rfind(scheme, 0) != 0) return std::nullopt;
    std::string secret = header.substr(scheme.size());
    if (!validSecret(secret)) return std::nullopt;
    return store_.playerBySecret(sha256Hex(secret));
}

void ApiServer::registerPlayer(const httplib::Request& request, httplib::Response& response) {
    std::optional<json> body = jsonBody(request, response);
    if (!body) return;
    // A missing or non-text secret becomes "", which fails the length check below and gets the
    // same 400.
    std::string secret =
        body->contains("secret") && (*body)["secret"].is_string() ? (*body)["secret"].get<std::string>() : "";
    if (!validSecret(secret)) return fail(response, 400, "secret must be 64 lowercase hex characters");
    std::string name;
    // A missing or null name is allowed and reaches the store as "". An explicit "" is checked
    // like other names and refused as too short.
    if (body->contains("name") && !(*body)["name"].is_null()) {
        if (!(*body)["name"].is_string()) return fail(response, 400, "name must be text");
        name = (*body)["name"].get<std::string>();
        if (std::string problem = CallSign::problem(name); !problem.empty())
            return fail(response, 400, problem);
    }
    PlayerRecord player;
    RunStore::Registered outcome = store_.registerPlayer(sha256Hex(secret), name, player);
    if (outcome == RunStore::Registered::NameTaken)
        return fail(response, 409, "the name " + name + " is taken");
    // Outcomes other than NameTaken and Created answer 200. The name comes from the record the
    // store filled in, not from the request, which may have held none.
    reply(response, outcome == RunStore::Registered::Created ? 201 : 200, {{"name", player.name}});
}

void ApiServer::me(const httplib::Request& request, httplib::Response& response) {
    std::optional<PlayerRecord> player = caller(request);
    if (!player) return fail(response, 401, "unknown player: register first (POST /api/players)");
    reply(response, 200, {{"name", player->name}});
}

void ApiServer::rename(const httplib::Request& request, httplib::Response& response) {
    std::optional<PlayerRecord> player = caller(request);
    if (!player) return fail(response, 401, "unknown player: register first (POST /api/players)");
    std::optional<json> body = jsonBody(request, response);
    if (!body) return;
    if (!body->contains("name") || !(*body)["name"].is_string())
        return fail(response, 400, "name must be text");
    std::string name = (*body)["name"].get<std::string>();
    if (std::string problem = CallSign::problem(name); !problem.empty()) return fail(response, 400, problem);
    // A false return is answered as a name conflict.
    if (!store_.rename(player->id, name)) return fail(response, 409, "the name " + name + " is taken");
    reply(response, 200, {{"name", name}});
}

void ApiServer::removeMe(const httplib::Request& request, httplib::Response& response) {
    std::optional<PlayerRecord> player = caller(request);
    if (!player) return fail(response, 401, "unknown player");
    store_.removePlayer(player->id);
    response.status = 204;
}

// Computed from the date and the salt alone. ghost() and board() derive the planet through the
// same call, so all three agree on a day's challenge.
void ApiServer::daily(const httplib::Request&, httplib::Response& response) {
    DailyChallenge challenge = DailyChallenge::of(DailyChallenge::today(), options_.dailySalt);
    reply(response, 200,
          {{"day", challenge.day},
           {"seed", challenge.seed},
           {"planet", challenge.planetName()},
           {"ship", challenge.shipName()}});
}

void ApiServer::ghost(const httplib::Request& request, httplib::Response& response) {
    std::string day = request.has_param("day") ? request.get_param_value("day") : DailyChallenge::today();
    if (!DailyChallenge::validDay(day)) return fail(response, 400, "day must be a date written YYYY-MM-DD");
    std::optional<Ghost> ghost = store_.dailyGhost(day, DailyChallenge::of(day, options_.dailySalt).planet);
    // A stored path that does not parse to an object is treated like a missing run and gives the
    // 404 below.
    json path = ghost ? json::parse(ghost->path, nullptr, false) : json();
    if (!ghost || !path.is_object()) return fail(response, 404, "no verified daily run on " + day + " yet");
    reply(response, 200,
          {{"run", ghost->run}, {"every", path.value("every", 0)}, {"points", path["points"]}});
}

void ApiServer::submitRun(const httplib::Request& request, httplib::Response& response) {
    std::optional<PlayerRecord> player = caller(request);
    if (!player) return fail(response, 401, "unknown player: register first (POST /api/players)");
    // The address limiter is not asked when the player's own limiter has already refused.
    if (!playerRuns_.allow(std::to_string(player->id)) || !addressRuns_.allow(request.remote_addr))
        return fail(response, 429, "too many runs sent; wait a minute");
    // Compared as a whole, so a type with parameters after it is refused too.
    if (request.get_header_value("Content-Type") != "application/octet-stream")
        return fail(response, 400, "send the replay file's bytes as application/octet-stream");
    // Read once and passed to both the admission check and the store, so a run arriving around
    // midnight cannot be checked against one day and filed under the next.
    std::string today = DailyChallenge::today();
    Admission admission = admission_.admit(request.body, today);
    if (!admission.ok) return fail(response, 400, admission.error);
    int64_t id = 0;
    RunStore::Submitted outcome =
        store_.submitRun(player->id, request.body, sha256Hex(request.body), admission.run, today, id);
    // The 409 includes the id the store reported, so the client can still follow a run.
    if (outcome == RunStore::Submitted::Duplicate)
        return reply(response, 409, {{"error", "duplicate run"}, {"id", id}});
    // Called after the store has taken the run, so a woken verifier can find it. The callback may
    // be empty, and calling an empty std::function would throw. The 202 says that the verdict
    // comes later, through runStatus().
    if (queued_) queued_();
    reply(response, 202, {{"id", id}, {"status", "queued"}});
}

void ApiServer::runStatus(const httplib::Request& request, httplib::Response& response) {
    std::optional<int64_t> id = idParameter(request.matches[1]);
    std::optional<RunRecord> run = id ? store_.run(*id) : std::nullopt;
    if (!run) return fail(response, 404, "there is no run " + std::string(request.matches[1]));
    json body = {{"id", run->id}, {"status", run->status}, {"name", run->name}};
    if (run->status == "refused") body["reason"] = run->reason;
    // The summary is stored as JSON text; parsing it nests it as an object instead of a quoted
    // string.
    if (run->status == "verified") body["summary"] = json::parse(run->summary, nullptr, false);
    reply(response, 200, body);
}

void ApiServer::runReplay(const httplib::Request& request, httplib::Response& response) {
    std::optional<int64_t> id = idParameter(request.matches[1]);
    std::optional<std::string> replay = id ? store_.replay(*id) : std::nullopt;
    if (!replay) return fail(response, 404, "there is no run " + std::string(request.matches[1]));
    response.set_content(*replay, "application/octet-stream");
}

void ApiServer::board(const httplib::Request& request, httplib::Response& response) {
    std::string name = request.matches[1];
    std::optional<BoardSpec> spec = boardOf(name);
    if (!spec)
        return fail(response, 404,
                    "there is no board " + name +
                        "; boards: conquest, infinity, planet-1 to planet-16, daily");
    json body = {{"board", name}};
    if (spec->kind == BoardSpec::Kind::Daily) {
        // A daily board needs both a day and that day's planet. The day is validated before the
        // challenge is derived from it.
        spec->day = request.has_param("day") ? request.get_param_value("day") : DailyChallenge::today();
        if (!DailyChallenge::validDay(spec->day))
            return fail(response, 400, "day must be a date written YYYY-MM-DD");
        spec->planet = DailyChallenge::of(spec->day, options_.dailySalt).planet;
        body["day"] = spec->day;
    }
    // 0 stands for no particular player. With around=me but no Authorization header the board is
    // still served, without an own row; a header that matches no player is a 401.
    int64_t me = 0;
    if (request.get_param_value("around") == "me" && request.has_header("Authorization")) {
        std::optional<PlayerRecord> player = caller(request);
        if (!player) return fail(response, 401, "unknown player");
        me = player->id;
    }
    Board board = store_.board(*spec, me, limits::BOARD_ENTRIES);
    body["entries"] = json::array();
    for (const BoardEntry& entry : board.entries) body["entries"].push_back(entryJson(entry));
    // The field is present in every answer, null when the store returned no row for the player.
    body["me"] = board.me ? entryJson(*board.me) : json();
    reply(response, 200, body);
}

} // namespace server
