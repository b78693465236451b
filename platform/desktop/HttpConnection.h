#pragma once
// One HTTP(S) connection to the games service, for the desktop's network thread.

#include "platform/online/ServiceAddress.h"

#include <memory>
#include <string>

/// An answer from the service: its status (0 when it could not be reached) and body.
struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string failure; ///< why there is no answer (status 0)
};

/// Requests to one service address over cpp-httplib, with OpenSSL for https (the certificate and
/// host name checked against the system's store). Calls block: use it off the game thread only.
/// The bearer secret goes in a header and is never logged.
class HttpConnection {
  public:
    HttpConnection(const ServiceAddress& address, int connectSeconds, int requestSeconds);
    ~HttpConnection();

    /// `method` ("GET", "POST", "PUT", "DELETE") on `apiPath` with `body` of `contentType`;
    /// `bearer` is the player's secret ("" for none).
    HttpAnswer request(const std::string& method, const std::string& apiPath, const std::string& body,
                       const std::string& contentType, const std::string& bearer);

  private:
    struct Client;
    ServiceAddress address_;
    std::unique_ptr<Client> client_;
};
