#pragma once
// Reads an HTTP/1.1 response from the bytes as they arrive: the status line,
// the headers, and a body framed by Content-Length, by chunked transfer
// encoding or by the end of the connection. Interim 1xx responses (other than
// 101) are skipped. The body is bounded, and so are the head and trailers
// together (maxHeadBytes): past a limit, feeding throws.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace native::net {

class ResponseParser {
public:
    explicit ResponseParser(std::size_t maxBodyBytes, std::size_t maxHeadBytes = 64 * 1024);

    // Feeds the next bytes. Bytes after a complete response are ignored.
    // Throws NetError for a malformed response or a body over the limit.
    void feed(const char* data, std::size_t size);
    // The peer closed the connection: ends a body read to the close, or throws
    // NetError when the response is incomplete ("Response incomplete: ...",
    // or "Connection closed without a response" when nothing came).
    void finish();

    bool headDone() const { return headDone_; }
    bool done() const { return state_ == State::Done; }
    int status() const { return status_; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
    // The first value of a header (names compare without case), or "".
    std::string header(const std::string& name) const;
    const std::string& body() const { return body_; }
    std::string takeBody() { return std::move(body_); }

private:
    enum class State { StatusLine, Headers, Length, ToClose, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };

    void line(std::string& text);
    void statusLine(const std::string& text);
    void headerLine(const std::string& text);
    void endOfHead();
    void chunkSizeLine(const std::string& text);
    void append(const char* data, std::size_t size);

    std::size_t maxBody_;
    std::size_t maxHead_;
    std::size_t headBytes_ = 0;
    State state_ = State::StatusLine;
    bool headDone_ = false;
    int status_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string line_;
    std::string body_;
    std::size_t remaining_ = 0;  // bytes left of the body (Length) or of the chunk
};

}  // namespace native::net
