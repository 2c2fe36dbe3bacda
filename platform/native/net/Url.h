#pragma once
// An https:// address split into what a request needs.
#include <string>

namespace native::net {

class Url {
public:
    std::string host;  // as written, without brackets for an IPv6 literal
    int port = 443;
    std::string target;  // path and query for the request line, at least "/"
    bool ipv6 = false;

    // The value of the Host header: the host, and ":port" unless it is 443.
    std::string hostHeader() const;

    // Parses an absolute https:// address. Throws NetError for anything else:
    // another scheme, no host, a bad port, user info, blanks or control bytes.
    // The message quotes the address without its user info, query and fragment.
    static Url parse(const std::string& text);
};

}  // namespace native::net
