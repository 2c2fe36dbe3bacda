/*
 * Runs one request on the calling thread: the call becomes request text, is sent over a TLS
 * connection, and the reply is read in 16 KiB pieces into a ResponseParser until it reports done.
 * Network errors are kept as text and raised as the error event only after the connection is
 * closed. The status event fires once, as soon as the head has been parsed.
 */
#include "native/net/HttpExchange.h"

#include <optional>
#include <vector>

#include "native/net/NetError.h"
#include "native/net/ResponseParser.h"
#include "native/net/TlsConnection.h"
#include "native/net/Url.h"

namespace native::net {

void HttpExchange::perform(const HttpCall& call, const HttpOptions& options, const HttpEvents& events) {
    auto fail = [&](const std::string& text) {
        if (events.error) events.error(text);
    };

    std::string requestText;
    Url url;
    try {
        url = Url::parse(call.url);
        requestText = RequestWriter::write(
            call.post ? "POST" : "GET", url, call.headers, call.params,
            call.post ? std::optional<std::string>(call.body.value_or("")) : std::nullopt);
    } catch (const NetError& e) {
        fail(e.text());
        return;
    }

    TlsConnection connection;
    ResponseParser parser(options.maxBodyBytes);
    // Set by a failed open or write, which skips the read loop, or by a failed read or parse,
    // which ends it.
    std::optional<std::string> failure;
    try {
        connection.open(url.host, url.port, options.caFile, options.timeoutMs, options.requestTimeoutMs);
        connection.write(requestText);
    } catch (const NetError& e) {
        failure = e.text();
    }

    // The event functions run outside the try blocks, so that what they throw
    // is theirs and never taken for a network failure.
    std::vector<char> buffer(16 * 1024);
    bool statusSent = false;
    while (!failure && !parser.done()) {
        try {
            std::size_t n = connection.read(buffer.data(), buffer.size());
            // End of stream: finish() either completes a body that runs to the close or throws for
            // a response cut short.
            if (n == 0) {
                parser.finish();
            } else {
                parser.feed(buffer.data(), n);
            }
        } catch (const NetError& e) {
            failure = e.text();
        }
        // Checked even after a read has failed, so a head parsed before the failure still gives
        // its status event before the error.
        if (parser.headDone() && !statusSent) {
            statusSent = true;
            if (events.status) events.status(parser.status());
            if (events.stopped && events.stopped()) {
                connection.close();
                return;
            }
        }
    }
    connection.close();

    if (failure) {
        fail(*failure);
        return;
    }
    int status = parser.status();
    if (status >= 200 && status < 400) {
        if (events.data) events.data(parser.takeBody());
    } else {
        fail("Http Error #" + std::to_string(status));
    }
}

}  // namespace native::net
