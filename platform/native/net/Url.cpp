#include "native/net/Url.h"

#include <cctype>

#include "native/net/NetError.h"

namespace native::net {

namespace {

// The address as it may appear in a message: scheme, host, port and path,
// without user info, query or fragment, which may carry secrets.
std::string shown(const std::string& text) {
    std::string out = text.substr(0, text.find_first_of("?#"));
    std::size_t start = out.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = out.find('/', start);
    std::size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= start) out.erase(start, at + 1 - start);
    return out;
}

[[noreturn]] void invalid(const std::string& text, const char* why) {
    throw NetError("Invalid URL \"" + shown(text) + "\": " + why);
}

bool hostChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

}  // namespace

std::string Url::hostHeader() const {
    std::string h;
    if (ipv6) {
        h.append("[").append(host).append("]");
    } else {
        h = host;
    }
    // Example: port 8443 gives "h:8443", or "[::1]:8443" for an IPv6 host; 443 adds nothing.
    if (port != 443) h.append(":").append(std::to_string(port));
    return h;
}

Url Url::parse(const std::string& text) {
    // Rejects these bytes first, so no space, tab, CR or LF can reach the request line.
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) invalid(text, "blanks and control characters are not allowed");
    }
    static const std::string scheme = "https://";
    if (text.size() < scheme.size()) invalid(text, "only https:// addresses are supported");
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i])
            invalid(text, "only https:// addresses are supported");
    }

    Url url;
    std::size_t pos = scheme.size();
    // The authority ends at the first '/', '?' or '#', or at the end of the text.
    std::size_t end = text.find_first_of("/?#", pos);
    if (end == std::string::npos) end = text.size();
    std::string authority = text.substr(pos, end - pos);
    if (authority.find('@') != std::string::npos) invalid(text, "user names and passwords are not allowed");

    std::string portText;
    // Example: "[::1]:8443" gives host "::1" and port text "8443"; "[]" leaves the host empty and
    // fails as "no host".
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos) invalid(text, "unclosed IPv6 address");
        url.host = authority.substr(1, close - 1);
        url.ipv6 = true;
        for (unsigned char c : url.host) {
            if (!std::isxdigit(c) && c != ':' && c != '.') invalid(text, "bad IPv6 address");
        }
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') invalid(text, "bad port");
            portText = rest.substr(1);
            if (portText.empty()) invalid(text, "bad port");
        }
    } else {
        // Split at the first colon; any second colon stays in the port text and fails there as a
        // non-digit.
        std::size_t colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) invalid(text, "bad port");
        }
        for (unsigned char c : url.host) {
            if (!hostChar(c)) invalid(text, "bad host name");
        }
    }
    if (url.host.empty()) invalid(text, "no host");
    if (!portText.empty()) {
        // Five digits at most keep the sum below 100000, so the int cannot overflow before the
        // range check, which also refuses port 0.
        if (portText.size() > 5) invalid(text, "bad port");
        int port = 0;
        for (unsigned char c : portText) {
            if (!std::isdigit(c)) invalid(text, "bad port");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) invalid(text, "bad port");
        url.port = port;
    }

    // The path and query; a fragment never goes on the wire.
    std::string rest = text.substr(end);
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    if (rest.empty() || rest[0] == '?') rest.insert(rest.begin(), '/');
    static const char* hex = "0123456789ABCDEF";
    // Bytes from 0x80 up become uppercase %XX (0xC3 gives "%C3"); ASCII, including existing %
    // escapes, is copied unchanged.
    for (unsigned char c : rest) {
        if (c >= 0x80) {
            url.target += '%';
            url.target += hex[c >> 4];
            url.target += hex[c & 15];
        } else {
            url.target += static_cast<char>(c);
        }
    }
    return url;
}

}  // namespace native::net
