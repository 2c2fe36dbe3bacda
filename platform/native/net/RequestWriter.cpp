#include "native/net/RequestWriter.h"

#include <cctype>
#include <cstring>

#include "native/net/NetError.h"

namespace native::net {

namespace {

bool keptAsIs(unsigned char c) {
    return std::isalnum(c) || (c != 0 && std::strchr("!'()*-._", c) != nullptr);
}

// The characters of an HTTP token (a header name).
bool tokenChar(unsigned char c) {
    return std::isalnum(c) || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

void checkHeader(const std::string& name, const std::string& value) {
    if (name.empty()) throw NetError("Invalid header: empty name");
    for (unsigned char c : name) {
        if (c >= 0x80 || !tokenChar(c)) throw NetError("Invalid header name \"" + name + "\"");
    }
    // No control byte goes out: CR or LF would add lines to the request, and
    // NUL, ESC, DEL and the rest have no place in a value the game sends (a
    // key or a token; HTTP allows a tab inside a value, but a key with one is
    // a mistyped key). The value itself is never quoted in the message: it
    // may be a secret.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F) throw NetError("Invalid value for header \"" + name + "\"");
    }
}

}  // namespace

std::string RequestWriter::encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80 && keptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string RequestWriter::write(std::string_view method, const Url& url, const HeaderList& headers,
                                 const HeaderList& params, const std::optional<std::string>& body) {
    for (const auto& [name, value] : headers) checkHeader(name, value);

    std::string target = url.target;
    if (!params.empty()) {
        char sep = target.find('?') == std::string::npos ? '?' : '&';
        for (const auto& [key, value] : params) {
            target += sep;
            target += encode(key);
            target += '=';
            target += encode(value);
            sep = '&';
        }
    }

    std::string out;
    out.reserve(128 + target.size() + (body ? body->size() : 0));
    out.append(method).append(" ").append(target).append(" HTTP/1.1\r\n");
    out.append("Host: ").append(url.hostHeader()).append("\r\n");
    out.append("Connection: close\r\n");
    if (body) out.append("Content-Length: ").append(std::to_string(body->size())).append("\r\n");
    for (const auto& [name, value] : headers) out.append(name).append(": ").append(value).append("\r\n");
    out.append("\r\n");
    if (body) out.append(*body);
    return out;
}

}  // namespace native::net
