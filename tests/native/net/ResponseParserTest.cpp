#include "native/net/ResponseParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "native/net/NetError.h"

namespace {

using native::net::NetError;
using native::net::ResponseParser;

struct Result {
    int status = 0;
    std::string body;
    std::string error;
    bool headDone = false;
};

// Feeds `raw` in pieces of `step` bytes (0: all at once), then ends the
// connection unless the response completed first.
Result parse(const std::string& raw, std::size_t step, std::size_t limit = 1 << 20) {
    ResponseParser p(limit);
    Result r;
    try {
        std::size_t n = step ? step : raw.size();
        for (std::size_t i = 0; i < raw.size() && !p.done(); i += n)
            p.feed(raw.data() + i, std::min(n, raw.size() - i));
        if (!p.done()) p.finish();
        r.body = p.body();
    } catch (const NetError& e) {
        r.error = e.text();
    }
    r.status = p.status();
    r.headDone = p.headDone();
    return r;
}

struct Case {
    const char* name;
    std::string raw;
    int status;
    std::string body;
    std::string error;  // empty: success
};

const std::string incompleteBody = "Response incomplete: the connection closed before the end of the body";

const Case cases[] = {
    {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ntok-42", 200, "tok-42", ""},
    {"bytes after the body are ignored", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhiEXTRA", 200, "hi",
     ""},
    {"lower-case names, bare LF lines", "HTTP/1.0 201 Created\ncontent-length: 3\n\nabc", 201, "abc", ""},
    {"no reason phrase", "HTTP/1.1 204\r\n\r\n", 204, "", ""},
    {"chunked",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n", 200,
     "hello world", ""},
    {"chunked with trailers and upper-case hex",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n", 200,
     "0123456789", ""},
    {"chunked wins over length",
     "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", 200,
     "ok", ""},
    {"read to close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end", 200, "until the end", ""},
    {"interim 100 skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 500 Oops\r\nContent-Length: 1\r\n\r\nx",
     500, "x", ""},
    {"304 has no body", "HTTP/1.1 304 Not Modified\r\nContent-Length: 50\r\n\r\n", 304, "", ""},
    {"302 keeps its body", "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 5\r\n\r\nmoved", 302,
     "moved", ""},
    {"equal length list", "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\n\r\nok", 200, "ok", ""},
    {"folded header", "HTTP/1.1 200 OK\r\nX-A: one\r\n two\r\nContent-Length: 0\r\n\r\n", 200, "", ""},
    {"closed inside the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 200, "", incompleteBody},
    {"closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 200, "",
     incompleteBody},
    {"closed before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n", 200,
     "", incompleteBody},
    {"closed in the trailers",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\nX-T: 1\r\n", 200, "",
     incompleteBody},
    {"closed in the head", "HTTP/1.1 200 OK\r\nContent-Le", 200, "",
     "Response incomplete: the connection closed in the headers"},
    {"closed in the status line", "HTTP/1.1 20", 0, "",
     "Response incomplete: the connection closed in the headers"},
    {"nothing at all", "", 0, "", "Connection closed without a response"},
    {"not http", "SSH-2.0-OpenSSH\r\n\r\n", 0, "", "Bad response from server: invalid status line"},
    {"bad status", "HTTP/1.1 2x0 OK\r\n\r\n", 0, "", "Bad response from server: invalid status line"},
    {"status below 100", "HTTP/1.1 099 Odd\r\n\r\n", 0, "", "Bad response from server: invalid status line"},
    {"bad header", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", 200, "",
     "Bad response from server: invalid header line"},
    {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", 200, "",
     "Bad response from server: invalid Content-Length"},
    {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", 200, "",
     "Bad response from server: conflicting Content-Length"},
    {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 200, "",
     "Bad response from server: invalid chunk size"},
    {"chunk without line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n0\r\n\r\n",
     200, "", "Bad response from server: chunk not followed by a line end"},
};

TEST(ResponseParser, FramingsAndFaultsInAnySplit) {
    for (const Case& c : cases) {
        for (std::size_t step : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(step));
            Result r = parse(c.raw, step);
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(r.status, c.status);
            if (c.error.empty()) {
                EXPECT_TRUE(r.headDone);
                EXPECT_EQ(r.body, c.body);
            }
        }
    }
}

TEST(ResponseParser, HeadIsReadBeforeTheBody) {
    ResponseParser p(1024);
    std::string head = "HTTP/1.1 500 Internal\r\nContent-Length: 4\r\n\r\n";
    p.feed(head.data(), head.size());
    EXPECT_TRUE(p.headDone());
    EXPECT_FALSE(p.done());
    EXPECT_EQ(p.status(), 500);
    EXPECT_EQ(p.header("content-length"), "4");
    p.feed("oops", 4);
    EXPECT_TRUE(p.done());
    EXPECT_EQ(p.takeBody(), "oops");
}

// Many short trailer lines, or many interim responses: each line is small,
// only their sum is too much.
std::string trailers(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "X-Trailer: " + std::to_string(i) + "\r\n";
    return out;
}
std::string interims(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "HTTP/1.1 100 Continue\r\n\r\n";
    return out;
}

TEST(ResponseParser, BodyAndHeadAreBounded) {
    const std::string tooLarge = "Response body too large (more than 10 bytes)";
    struct Case {
        std::string raw;
        std::string error;
    };
    const Case bounded[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n", tooLarge},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999\r\n\r\n", tooLarge},
        {"HTTP/1.1 200 OK\r\n\r\n01234567890", tooLarge},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n6\r\nabcdef\r\n0\r\n\r\n",
         tooLarge},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffffffff\r\n", tooLarge},
        {"HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a') + "\r\n\r\n",
         "Bad response from server: headers too large"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(5000, '0'),
         "Bad response from server: invalid chunk size"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " + std::string(70000, 'a'),
         "Bad response from server: trailers too large"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + trailers(7000),
         "Bad response from server: trailers too large"},
        {interims(7000) + "HTTP/1.1 200 OK\r\n\r\n", "Bad response from server: headers too large"},
    };
    for (const Case& c : bounded) {
        for (std::size_t step : {std::size_t(0), std::size_t(1)}) {
            EXPECT_EQ(parse(c.raw, step, 10).error, c.error) << c.raw.substr(0, 60);
        }
    }
    // Exactly at the limit is fine.
    EXPECT_EQ(parse("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", 0, 10).body, "0123456789");
    EXPECT_EQ(parse("HTTP/1.1 200 OK\r\n\r\n0123456789", 1, 10).body, "0123456789");
}

}  // namespace
