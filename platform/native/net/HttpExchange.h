#pragma once
// One HTTP/1.1 exchange over TLS, from start to end on the calling thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "native/net/RequestWriter.h"

namespace native::net {

struct HttpOptions {
    std::string caFile;                          // trusted roots, PEM or DER
    int timeoutMs = 10000;                       // resolving, connect, handshake, each read and write
    int requestTimeoutMs = 30000;                // the whole exchange, from connecting to the last byte
    std::size_t maxBodyBytes = 8 * 1024 * 1024;  // longer response bodies are an error
};

struct HttpCall {
    std::string url;
    bool post = false;
    HeaderList headers;
    HeaderList params;
    std::optional<std::string> body;  // sent with its Content-Length
};

struct HttpEvents {
    std::function<void(int)> status;                // after the status line and headers
    std::function<void(std::string)> data;          // the whole body, for a status from 200 to 399
    std::function<void(const std::string&)> error;  // any failure, or "Http Error #<status>"
    // Asked after each event: true ends the exchange there, with the
    // connection closed and no further event.
    std::function<bool()> stopped;
};

class HttpExchange {
public:
    // Sends the request and reads the response, blocking. Raises events in this
    // order: status (when the head arrived), then either data or error. A
    // failure before the head gives error alone. Exceptions thrown by the
    // event functions pass through; the connection is closed in every case.
    static void perform(const HttpCall& call, const HttpOptions& options, const HttpEvents& events);
};

}  // namespace native::net
