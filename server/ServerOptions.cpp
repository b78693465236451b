/*
 * Turns the command line into ServerOptions, driven by one table that also produces the help text.
 * The parser walks the arguments from left to right, finds the row with that name and hands the
 * next argument to the row's apply function. That function checks the value and writes it into the
 * options, returning an empty string on success or the message to show. Parsing stops at the first
 * problem or at --help.
 */
#include "server/ServerOptions.h"

#include <array>
#include <charconv>
#include <functional>
#include <string_view>

namespace server {

namespace {

// Accepts only a complete decimal number within the inclusive range: "80x", "+80", " 80" and
// values too large for an int all fail. `out` keeps its old value on failure.
bool number(std::string_view text, int& out, int lowest, int highest) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest)
        return false;
    out = value;
    return true;
}

std::string listen(ServerOptions& o, std::string_view v) {
    // Splits at the last colon, so a host with colons of its own stays whole: "[::1]:8080" gives
    // host "[::1]" and port 8080.
    size_t colon = v.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !number(v.substr(colon + 1), o.port, 0, 65535))
        return "--listen needs HOST:PORT (port 0 picks a free one)";
    o.host = std::string(v.substr(0, colon));
    return "";
}

struct Option {
    std::string_view name;
    // Placeholder shown in the usage and in the missing-value message; empty for an option that
    // takes no value.
    std::string_view value;
    std::string_view help;
    // Returns "" when the value was stored, else the error message. A null function marks the
    // option that asks for help.
    std::function<std::string(ServerOptions&, std::string_view)> apply;
};

// Builds a setter for one string field. `name` is captured as a view, so it must point at text
// that outlives the table, as the literals below do.
std::function<std::string(ServerOptions&, std::string_view)> text(std::string ServerOptions::*field,
                                                                  std::string_view name) {
    return [field, name](ServerOptions& o, std::string_view v) {
        if (v.empty()) return std::string(name) + " needs a value";
        o.*field = std::string(v);
        return std::string();
    };
}

std::function<std::string(ServerOptions&, std::string_view)>
count(int ServerOptions::*field, std::string_view name, int lowest, int highest) {
    // The limits are captured by value, since the setter runs long after count() has returned.
    return [=](ServerOptions& o, std::string_view v) {
        if (number(v, o.*field, lowest, highest)) return std::string();
        return std::string(name) + " needs a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest);
    };
}

const std::array<Option, 16>& options() {
    // The array size must match the rows: too small does not compile, and too large leaves blank
    // rows whose empty name and null function would treat an empty argument as a request for help.
    static const std::array<Option, 16> table{{
        {"--db", "URL", "sqlite:PATH (default sqlite:quillfire-server.db) or postgresql://…",
         text(&ServerOptions::database, "--db")},
        {"--listen", "HOST:PORT", "where to serve (default 127.0.0.1:8080; port 0 picks a free one)", listen},
        {"--site", "DIR", "serve this folder (the web build's site) at /",
         text(&ServerOptions::site, "--site")},
        {"--workers", "N", "verifier processes run at once (default 1; 0 verifies nothing)",
         count(&ServerOptions::workers, "--workers", 0, 256)},
        {"--game", "PATH", "the quillfire program that verifies (default: the one beside this program)",
         text(&ServerOptions::game, "--game")},
        {"--daily-salt", "TEXT", "picks the daily challenges (servers of one deployment share it)",
         text(&ServerOptions::dailySalt, "--daily-salt")},
        {"--cert", "FILE", "serve HTTPS with this certificate (PEM; needs --key)",
         text(&ServerOptions::certificate, "--cert")},
        {"--key", "FILE", "the certificate's private key (PEM)", text(&ServerOptions::key, "--key")},
        {"--work-dir", "DIR", "where verifications keep their files (default: the temporary folder)",
         text(&ServerOptions::workDir, "--work-dir")},
        {"--request-timeout", "SECONDS",
         "how long a client may take to send a request's next part (default 10)",
         count(&ServerOptions::requestTimeoutSeconds, "--request-timeout", 1, 3600)},
        {"--address-runs-per-minute", "N", "runs one address may submit per minute (default 120)",
         count(&ServerOptions::addressRunsPerMinute, "--address-runs-per-minute", 1, 1000000)},
        {"--address-requests-per-minute", "N", "requests one address may make per minute (default 6000)",
         count(&ServerOptions::addressRequestsPerMinute, "--address-requests-per-minute", 1, 100000000)},
        {"--player-runs-per-minute", "N", "runs one player may submit per minute (default 12)",
         count(&ServerOptions::playerRunsPerMinute, "--player-runs-per-minute", 1, 1000000)},
        {"--lease-grace", "SECONDS",
         "extra time past the verify limit before another pool takes a job (default 30)",
         count(&ServerOptions::leaseGraceSeconds, "--lease-grace", 0, 3600)},
        {"--verify-timeout", "SECONDS", "wall time one verification may take (default 180)",
         count(&ServerOptions::verifyWallSeconds, "--verify-timeout", 1, 3600)},
        {"--help", "", "list every option", nullptr},
    }};
    return table;
}

} // namespace

std::string serverUsage() {
    std::string out = "usage: quillfire-server [options]\n";
    for (const Option& o : options()) {
        std::string left = std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        // Pads the left column to 32 characters: "--db URL" has 8 and gets 24 spaces. Anything of
        // 32 or more still gets one space.
        out += "  " + left + std::string(left.size() < 32 ? 32 - left.size() : 1, ' ') + std::string(o.help) +
               "\n";
    }
    return out;
}

ServerParse parseServerOptions(const std::vector<std::string>& args) {
    ServerParse parse;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* found = nullptr;
        for (const Option& o : options())
            if (o.name == args[i]) found = &o;
        if (!found) {
            parse.ok = false;
            parse.message = "unknown option " + args[i] + " (quillfire-server --help lists them)";
            return parse;
        }
        // Tested before a value is looked for, because help takes none. Later arguments are not
        // examined, and ok stays true.
        if (!found->apply) {
            parse.help = true;
            parse.message = serverUsage();
            return parse;
        }
        if (i + 1 >= args.size()) {
            parse.ok = false;
            parse.message = std::string(found->name) + " needs " + std::string(found->value);
            return parse;
        }
        // Advances past the value, which is taken as it stands even if it looks like an option.
        // When an option is repeated, the last value wins.
        if (std::string problem = found->apply(parse.options, args[++i]); !problem.empty()) {
            parse.ok = false;
            parse.message = problem;
            return parse;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (parse.options.certificate.empty() != parse.options.key.empty()) {
        parse.ok = false;
        parse.message = "--cert and --key go together";
    }
    return parse;
}

} // namespace server
