/*
 * Sends one blocking HTTP request at a time to the service address and turns the outcome into an
 * HttpAnswer. Depending on the build, request() either goes through a cpp-httplib client kept for
 * the life of the connection or fails at once with a fixed reason. In both cases status 0 with a
 * failure text means that no answer came.
 */
#include "platform/desktop/HttpConnection.h"

#ifdef QF_NO_HTTP_CLIENT

// A build configured without the HTTP client reaches no service: every request fails with the
// reason, so runs wait in the outbox as they do offline.
struct HttpConnection::Client {};

HttpConnection::HttpConnection(const ServiceAddress& address, int, int) : address_(address) {}

HttpConnection::~HttpConnection() = default;

// Status stays 0, so OnlineService treats this like an unreachable service and puts the reason in
// its message.
HttpAnswer HttpConnection::request(const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {
    HttpAnswer answer;
    answer.failure = "this build has no HTTP client (configured with QF_HTTP_CLIENT=OFF)";
    return answer;
}

#else

#include <httplib.h>

struct HttpConnection::Client {
    explicit Client(const std::string& origin) : http(origin) {}
    httplib::Client http;
};

// The read and write limits are set separately, both to requestSeconds, so a whole request can
// last longer than that.
HttpConnection::HttpConnection(const ServiceAddress& address, int connectSeconds, int requestSeconds)
    : address_(address), client_(std::make_unique<Client>(address.origin())) {
    httplib::Client& http = client_->http;
    http.set_connection_timeout(connectSeconds, 0);
    http.set_read_timeout(requestSeconds, 0);
    http.set_write_timeout(requestSeconds, 0);
    http.set_keep_alive(true);
    http.set_follow_location(false); // a redirect could carry the secret elsewhere
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // With no certificate file given, cpp-httplib loads OpenSSL's default paths: the system's store.
    if (address.scheme == "https") http.enable_server_certificate_verification(true);
#endif
}

// Defined here because the unique_ptr needs the complete Client type to delete it.
HttpConnection::~HttpConnection() = default;

HttpAnswer HttpConnection::request(const std::string& method, const std::string& apiPath,
                                   const std::string& body, const std::string& contentType,
                                   const std::string& bearer) {
    httplib::Headers headers;
    // An empty bearer sends no header at all, as when a player is being registered.
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    const std::string path = address_.base + apiPath;
    httplib::Client& http = client_->http;
    // Starts as a failure, so a method other than the four below ends in an error answer instead
    // of reading a missing response.
    httplib::Result result(nullptr, httplib::Error::Unknown);
    if (method == "GET")
        result = http.Get(path, headers);
    else if (method == "POST")
        result = http.Post(path, headers, body, contentType);
    else if (method == "PUT")
        result = http.Put(path, headers, body, contentType);
    else if (method == "DELETE")
        result = http.Delete(path, headers);
    HttpAnswer answer;
    // False only when no response arrived. A status such as 404 or 409 is still an answer and is
    // passed on with its body for the caller to judge.
    if (!result) {
        answer.failure = httplib::to_string(result.error());
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    return answer;
}

#endif
