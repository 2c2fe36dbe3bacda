#pragma once
// The bytes of an HTTP/1.1 request: request line, headers and body.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "native/net/Url.h"

namespace native::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class RequestWriter {
public:
    // Percent-encoding for query keys and values: ASCII letters, digits and
    // ! ' ( ) * - . _ stay as they are; every other byte becomes "%" and two
    // upper-case hex digits (a blank is %20, a colon %3A, "~" is %7E).
    static std::string encode(std::string_view text);

    // "<method> <target>[?query] HTTP/1.1", then Host (with the port when it is
    // not 443), "Connection: close", "Content-Length" when there is a body, the
    // caller's headers in order, a blank line and the body. The query is
    // key=value pairs joined by "&", both encoded. Throws NetError for a header
    // name that is not a token or a value holding a control byte (0x00 to 0x1F,
    // tab included, or 0x7F), so no caller text can add lines to the request
    // or put raw control bytes in it.
    static std::string write(std::string_view method, const Url& url, const HeaderList& headers,
                             const HeaderList& params, const std::optional<std::string>& body);
};

}  // namespace native::net
