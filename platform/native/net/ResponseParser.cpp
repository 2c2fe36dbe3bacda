/*
 * Parses an HTTP/1.1 response fed in arbitrary pieces, as a state machine running from the status
 * line through the headers to a body framed by Content-Length, by chunks, or by the connection's
 * end. feed() splits the line-based states at line feeds and copies body bytes straight into
 * body_, line() dispatches each complete line by state, and finish() is called when the stream
 * ends. The head, interim responses included, and the trailers share one byte bound, while chunk
 * lines have their own. Malformed input throws NetError.
 */
#include "native/net/ResponseParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "native/net/NetError.h"

namespace native::net {

namespace {

// Bound on a chunk-size or chunk-end line, counted while the line is still partial.
constexpr std::size_t maxChunkLine = 4096;

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void bad(const std::string& why) { throw NetError("Bad response from server: " + why); }

}  // namespace

ResponseParser::ResponseParser(std::size_t maxBodyBytes, std::size_t maxHeadBytes)
    : maxBody_(maxBodyBytes), maxHead_(maxHeadBytes) {}

// Returns the first header of that name, in any case; an absent header and an empty value both
// give an empty string.
std::string ResponseParser::header(const std::string& name) const {
    for (const auto& [n, v] : headers_) {
        if (equalsNoCase(n, name)) return v;
    }
    return "";
}

void ResponseParser::append(const char* data, std::size_t size) {
    // Written as a subtraction so that adding size to the body length cannot overflow; this relies
    // on body_ never exceeding maxBody_, which each append keeps.
    if (size > maxBody_ - body_.size()) {
        throw NetError("Response body too large (more than " + std::to_string(maxBody_) + " bytes)");
    }
    body_.append(data, size);
}

void ResponseParser::feed(const char* data, std::size_t size) {
    std::size_t pos = 0;
    // Bytes left over once the state reaches Done are ignored.
    while (pos < size && state_ != State::Done) {
        switch (state_) {
            case State::Length:
            case State::ChunkData: {
                std::size_t n = std::min(remaining_, size - pos);
                append(data + pos, n);
                pos += n;
                remaining_ -= n;
                // A Length body is complete at this point; a chunk must still be followed by its
                // line end.
                if (remaining_ == 0) state_ = state_ == State::Length ? State::Done : State::ChunkEnd;
                break;
            }
            case State::ToClose:
                append(data + pos, size - pos);
                pos = size;
                break;
            default: {
                // A line-based state: collect up to the next line feed.
                const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
                // n includes the line feed; when this piece has none, the rest is buffered in
                // line_ until a later feed completes the line.
                std::size_t n = nl ? static_cast<std::size_t>(nl - (data + pos)) + 1 : size - pos;
                // The head and the trailers share one bound, however many
                // lines (or interim responses) they come in.
                bool headLike =
                    state_ == State::StatusLine || state_ == State::Headers || state_ == State::Trailers;
                if (headLike) {
                    // Counted before the line is complete, so a head that never sends a line feed
                    // still trips the bound.
                    headBytes_ += n;
                    if (headBytes_ > maxHead_) {
                        bad(state_ == State::Trailers ? "trailers too large" : "headers too large");
                    }
                } else if (line_.size() + n > maxChunkLine) {
                    bad("invalid chunk size");
                }
                line_.append(data + pos, n);
                pos += n;
                if (nl) {
                    // Drops the LF, then a CR if there is one, so bare LF line ends are accepted
                    // too.
                    line_.pop_back();
                    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
                    line(line_);
                    line_.clear();
                }
                break;
            }
        }
    }
}

void ResponseParser::line(std::string& text) {
    switch (state_) {
        case State::StatusLine:
            statusLine(text);
            break;
        case State::Headers:
            if (text.empty()) {
                endOfHead();
            } else {
                headerLine(text);
            }
            break;
        case State::ChunkSize:
            chunkSizeLine(text);
            break;
        case State::ChunkEnd:
            if (!text.empty()) bad("chunk not followed by a line end");
            state_ = State::ChunkSize;
            break;
        case State::Trailers:
            // Trailer lines are read and dropped; only their bytes count toward the bound.
            if (text.empty()) state_ = State::Done;
            break;
        default:
            break;
    }
}

void ResponseParser::statusLine(const std::string& text) {
    // "HTTP/1.x NNN reason"
    if (text.size() < 12 || text.compare(0, 7, "HTTP/1.") != 0 ||
        !std::isdigit(static_cast<unsigned char>(text[7])) || text[8] != ' ' ||
        !std::isdigit(static_cast<unsigned char>(text[9])) ||
        !std::isdigit(static_cast<unsigned char>(text[10])) ||
        !std::isdigit(static_cast<unsigned char>(text[11])) || (text.size() > 12 && text[12] != ' ')) {
        bad("invalid status line");
    }
    int status = (text[9] - '0') * 100 + (text[10] - '0') * 10 + (text[11] - '0');
    // A status such as 099 passes the digit checks but is refused here.
    if (status < 100) bad("invalid status line");
    status_ = status;
    headers_.clear();
    state_ = State::Headers;
}

void ResponseParser::headerLine(const std::string& text) {
    if (text[0] == ' ' || text[0] == '\t') {
        // A folded continuation of the previous header's value.
        if (headers_.empty()) bad("invalid header line");
        headers_.back().second.append(" ").append(trim(text));
        return;
    }
    std::size_t colon = text.find(':');
    // A line with no colon, an empty name, or a name holding a blank or tab is refused; the value
    // is trimmed of blanks and tabs.
    if (colon == std::string::npos || colon == 0) bad("invalid header line");
    std::string name = text.substr(0, colon);
    if (name.find_first_of(" \t") != std::string::npos) bad("invalid header line");
    headers_.emplace_back(name, trim(text.substr(colon + 1)));
}

void ResponseParser::endOfHead() {
    // headDone_ stays false for interim responses, so the caller only ever sees the final status.
    if (status_ >= 100 && status_ < 200 && status_ != 101) {
        // An interim response: the real one follows.
        state_ = State::StatusLine;
        return;
    }
    headDone_ = true;
    // 101, 204 and 304 end the response with no body, whatever the headers say.
    if (status_ < 200 || status_ == 204 || status_ == 304) {
        state_ = State::Done;
        return;
    }

    bool haveEncoding = false;
    std::string encoding;
    bool haveLength = false;
    std::size_t length = 0;
    // When several Transfer-Encoding headers are present, only the last one's value is kept;
    // Content-Length values must all agree, whether they come in one header or in several.
    for (const auto& [name, value] : headers_) {
        if (equalsNoCase(name, "Transfer-Encoding")) {
            haveEncoding = true;
            encoding = lower(value);
        } else if (equalsNoCase(name, "Content-Length")) {
            // One value, or a list of equal ones ("5, 5").
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t comma = value.find(',', start);
                std::string item =
                    trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                // At most 18 digits keeps the value below 10^18, so stoull cannot overflow. A
                // trailing comma gives an empty item, so "5," is refused, while "5, 5" gives 5 and
                // "5, 6" is a conflict.
                if (item.empty() || item.size() > 18 ||
                    !std::all_of(item.begin(), item.end(), [](unsigned char c) { return std::isdigit(c); })) {
                    bad("invalid Content-Length");
                }
                std::size_t n = std::stoull(item);
                if (haveLength && n != length) bad("conflicting Content-Length");
                haveLength = true;
                length = n;
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }

    // Transfer-Encoding wins over Content-Length when both are present; "gzip, chunked" reads
    // chunks, while "chunked, gzip" reads up to the close.
    if (haveEncoding) {
        // The last coding decides; "chunked" frames the body, anything else
        // leaves the connection's end as the only frame.
        std::size_t comma = encoding.rfind(',');
        std::string last = trim(comma == std::string::npos ? encoding : encoding.substr(comma + 1));
        state_ = last == "chunked" ? State::ChunkSize : State::ToClose;
        return;
    }
    if (haveLength) {
        // A declared length over the bound fails before any body is read; otherwise room for the
        // whole body is reserved at once.
        if (length > maxBody_) {
            throw NetError("Response body too large (more than " + std::to_string(maxBody_) + " bytes)");
        }
        remaining_ = length;
        state_ = length == 0 ? State::Done : State::Length;
        if (length) body_.reserve(length);
        return;
    }
    state_ = State::ToClose;
}

void ResponseParser::chunkSizeLine(const std::string& text) {
    std::size_t i = 0;
    std::size_t size = 0;
    while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
        // Checked before each digit is added: a size above maxBody_/16 would pass maxBody_ after
        // one more digit, so the arithmetic never overflows. A size that stays under this guard
        // can still end up over the bound, which the room check below catches.
        if (size > (maxBody_ >> 4)) {
            throw NetError("Response body too large (more than " + std::to_string(maxBody_) + " bytes)");
        }
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        size = size * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++i;
    }
    if (i == 0) bad("invalid chunk size");
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // After the hex digits only blanks may follow, and then an optional ";" extension, which is
    // ignored.
    if (i < text.size() && text[i] != ';') bad("invalid chunk size");
    // A zero-size chunk is the last one; trailers up to a blank line end the response.
    if (size == 0) {
        state_ = State::Trailers;
        return;
    }
    if (size > maxBody_ - body_.size()) {
        throw NetError("Response body too large (more than " + std::to_string(maxBody_) + " bytes)");
    }
    remaining_ = size;
    state_ = State::ChunkData;
}

void ResponseParser::finish() {
    if (state_ == State::ToClose) {
        state_ = State::Done;
        return;
    }
    if (state_ == State::Done) return;
    // Not a single byte reached the parser before the close.
    if (state_ == State::StatusLine && headBytes_ == 0 && line_.empty()) {
        throw NetError("Connection closed without a response");
    }
    bool inHead = state_ == State::StatusLine || state_ == State::Headers;
    throw NetError(inHead ? "Response incomplete: the connection closed in the headers"
                          : "Response incomplete: the connection closed before the end of the body");
}

}  // namespace native::net
