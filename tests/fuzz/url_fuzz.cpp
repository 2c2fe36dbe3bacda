// The https:// address parser and the request writer on any text: an address
// is accepted only in a form that cannot add lines to a request, and an error
// never quotes the query or user info.
#include "FuzzInput.h"
#include "native/net/NetError.h"
#include "native/net/RequestWriter.h"
#include "native/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(orbfuzz::text(data, size));
    try {
        native::net::Url url = native::net::Url::parse(text);
        orbfuzz::require(!url.host.empty(), "a host");
        orbfuzz::require(url.port >= 1 && url.port <= 65535, "a port in range");
        orbfuzz::require(!url.target.empty() && url.target[0] == '/', "a target starting with /");
        std::string request = native::net::RequestWriter::write("GET", url, {}, {{"q", text}}, std::nullopt);
        // The request line and the Host line, then the fixed lines: nothing
        // of the address may end a line early.
        std::size_t first = request.find("\r\n");
        orbfuzz::require(request.compare(first + 2, 6, "Host: ") == 0,
                         "the Host line follows the request line");
        std::size_t second = request.find("\r\n", first + 2);
        orbfuzz::require(request.compare(second + 2, 19, "Connection: close\r\n") == 0, "then Connection");
        for (std::string line : {request.substr(0, first), request.substr(first + 2, second - first - 2)}) {
            for (char c : line) orbfuzz::require(c != '\n' && c != '\r' && c != '\0', "no stray line end");
        }
    } catch (const native::net::NetError& e) {
        const std::string& message = e.text();
        orbfuzz::require(message.rfind("Invalid URL \"", 0) == 0, "errors say Invalid URL");
        std::size_t query = text.find_first_of("?#");
        if (query != std::string::npos && query + 1 < text.size()) {
            std::string secret = text.substr(query);
            if (secret.size() > 8)
                orbfuzz::require(message.find(secret) == std::string::npos, "no query in errors");
        }
    }
    return 0;
}
