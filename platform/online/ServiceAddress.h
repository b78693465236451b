#pragma once
// Where the games service is: the --server URL (or the page's ?server=) taken apart and checked.

#include <string>

/// A service address: https to any host (the certificate is checked against the system's store),
/// plain http only to this machine (a loopback address or "localhost"), so a secret never crosses a
/// network unencrypted.
struct ServiceAddress {
    std::string scheme; ///< "http" or "https"
    std::string host;   ///< a name or an address (IPv6 without brackets)
    int port = 0;       ///< 80 or 443 when the URL names none
    std::string base;   ///< path before "/api/", without a trailing slash ("" for the root)

    /// The address in `url`, or why it cannot be used (in `error`, the address then empty).
    static ServiceAddress parse(const std::string& url, std::string& error);
    /// Whether `host` is this machine: 127.0.0.0/8, ::1 or localhost.
    static bool isLoopback(const std::string& host);
    /// Whether `day` is a "YYYY-MM-DD" date of digits, safe to put in a URL's query.
    static bool isDay(const std::string& day);
    /// "scheme://host:port", as an HTTP client opens it.
    std::string origin() const;
    /// The URL of `apiPath` ("/api/…").
    std::string url(const std::string& apiPath) const { return origin() + base + apiPath; }
    bool empty() const { return host.empty(); }
};
