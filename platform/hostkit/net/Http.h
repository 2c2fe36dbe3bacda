#pragma once
// An HTTPS request of the platform: built for a URL, given headers, query
// parameters and (for a POST) a body, then performed on the calling thread.
//
// Notifications, each optional:
//   onStatus(status)  once the status line and headers have been read;
//   onData(body)      after a complete body, for a status from 200 to 399;
//   onError(message)  for any failure: a bad URL, no connection, a TLS or
//                     certificate failure, a time-out, a broken or too large
//                     response, or "Http Error #<status>" for any other status
//                     (raised after the body has been read).
// A request sends "Connection: close", Host (with the port unless it is 443),
// "Content-Length" with a POST body, and the added headers; nothing else.
// Redirections are not followed. Nothing about a request is ever logged.
#include <string>
#include <utility>
#include <vector>

#include "hostkit/net/HttpSettings.h"
#include "runtime/Func.h"

namespace hostkit::net {

class Http {
public:
    // Takes a copy of HttpSettings::current(); change `settings` to differ.
    explicit Http(std::string url);

    void addHeader(const std::string& name, const std::string& value);
    // A query parameter, appended to the URL as key=value, percent-encoded.
    void addParameter(const std::string& name, const std::string& value);
    void setPostData(std::string body);

    // Performs the exchange as a POST (true) or a GET (false), blocking until
    // it has finished. What the notification functions throw passes through.
    void request(bool post);
    // Called from a notification: ends the exchange after it, closing the
    // connection; no further notification comes (a caller that needs only the
    // status does not wait for the body).
    void cancel();

    runtime::Func<void(int)> onStatus;
    runtime::Func<void(std::string)> onData;
    runtime::Func<void(std::string)> onError;

    std::string url;
    HttpSettings settings;

    // The percent-encoding used for query keys and values: ASCII letters,
    // digits and ! ' ( ) * - . _ kept, every other byte as %XX (upper case).
    static std::string encode(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<std::pair<std::string, std::string>> params_;
    bool hasBody_ = false;
    bool cancelled_ = false;
    std::string body_;
};

}  // namespace hostkit::net
