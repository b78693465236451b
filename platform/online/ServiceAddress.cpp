/*
 * Takes a service URL apart into scheme, host, port and base path, and refuses what falls outside
 * a narrow plain form. parse leans on splitAuthority and allDigits, then asks isLoopback before it
 * lets http through. A refusal fills error and returns an empty address, so a caller can test
 * empty(). origin puts the parts back together for the HTTP client.
 */
#include "platform/online/ServiceAddress.h"

#include <cstdlib>

namespace {

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

/// Splits "host[:port]" or "[v6]:port"; false when malformed.
bool splitAuthority(const std::string& authority, std::string& host, std::string& port) {
    if (!authority.empty() && authority[0] == '[') {
        // Brackets mark an IPv6 host, whose own colons would otherwise be taken for the port's:
        // "[::1]:8080" gives host "::1" and port "8080".
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return false;
        port = rest.empty() ? "" : rest.substr(1);
        return !host.empty();
    }
    // With no colon, rfind gives npos and substr(0, npos) keeps the whole text as the host.
    size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    port = colon == std::string::npos ? "" : authority.substr(colon + 1);
    // A colon still in the host means IPv6 without brackets: "::1" would split into ":" and "1",
    // so it is refused.
    if (host.empty() || host.find(':') != std::string::npos) return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    return true;
}

} // namespace

bool ServiceAddress::isLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t start = 0;
    // The <= lets a trailing dot yield one last empty part, which allDigits refuses: "127.0.0.1."
    // is not loopback.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!allDigits(part) || part.size() > 3 || std::atoi(part.c_str()) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

ServiceAddress ServiceAddress::parse(const std::string& url, std::string& error) {
    error.clear();
    ServiceAddress address;
    size_t schemeEnd = url.find("://");
    address.scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    if (address.scheme != "http" && address.scheme != "https") {
        error = "the server address must start with https:// (or http:// for this machine)";
        return {};
    }
    std::string rest = url.substr(schemeEnd + 3);
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    std::string port;
    // The order matters: splitAuthority fills port, which the tests after it read.
    if (path.find_first_of("?#") != std::string::npos || authority.find('@') != std::string::npos ||
        !splitAuthority(authority, address.host, port) || (!port.empty() && !allDigits(port))) {
        error = "the server address " + url + " is not a plain https://host[:port][/path] address";
        return {};
    }
    address.port = port.empty() ? (address.scheme == "https" ? 443 : 80) : std::atoi(port.c_str());
    if (address.port < 1 || address.port > 65535 || port.size() > 5) {
        error = "the server address " + url + " has no usable port";
        return {};
    }
    if (address.scheme == "http" && !isLoopback(address.host)) {
        error = "plain http is only for a server on this machine; use https:// for " + address.host;
        return {};
    }
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) {
            error = "the server address " + url + " has characters its path cannot hold";
            return {};
        }
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    // With its trailing slashes gone, "/games/" is kept as "/games" and "/" as "", so url() can
    // append "/api/..." without doubling the slash.
    address.base = path;
    return address;
}

std::string ServiceAddress::origin() const {
    std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return scheme + "://" + shownHost + ":" + std::to_string(port);
}

bool ServiceAddress::isDay(const std::string& day) {
    // The length is tested first, so the indexes below stay in range. Only the shape counts, not
    // the calendar: "2024-13-40" passes.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (day[i] < '0' || day[i] > '9') return false;
    }
    return true;
}
