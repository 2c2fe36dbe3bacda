/*
 * Tests RequestWriter's static encode and write. The encode cases pin the characters that stay as
 * they are and the upper-case hex used for the rest. write builds the request line, Host,
 * Connection: close, Content-Length whenever a body is given, and the caller's headers, then a
 * blank line and the body. Query pairs follow any query the URL already has. Header names and
 * values that are empty, hold control bytes or could start a new line are refused with a NetError.
 */
#include "native/net/RequestWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "native/net/NetError.h"

namespace {

using native::net::NetError;
using native::net::RequestWriter;
using native::net::Url;

TEST(RequestWriter, PercentEncodingKeepsOnlyTheListedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"2026-11-01 09:05:07", "2026-11-01%2009%3A05%3A07"},
        {"AZaz09!'()*-._", "AZaz09!'()*-._"},
        {"~", "%7E"},
        {"a&b=c+d/e?f#g%h", "a%26b%3Dc%2Bd%2Fe%3Ff%23g%25h"},
        {"\r\n", "%0D%0A"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RequestWriter::encode(c.in), c.out) << c.in;
    // Built with an explicit length because a plain literal would end at the NUL; the NUL byte
    // comes out as %00.
    EXPECT_EQ(RequestWriter::encode(std::string("\0x", 2)), "%00x");
}

TEST(RequestWriter, WritesGetAndPostExactly) {
    // A port other than the scheme's default stays in the Host line, as the first case shows; the
    // second URL has none.
    Url u = Url::parse("https://scores.example:8443/velora");
    EXPECT_EQ(RequestWriter::write("GET", u, {}, {{"from", "2026-11-01 09:05:07"}}, std::nullopt),
              "GET /velora?from=2026-11-01%2009%3A05%3A07 HTTP/1.1\r\n"
              "Host: scores.example:8443\r\n"
              "Connection: close\r\n"
              "\r\n");
    // Content-Length is written before the caller's own headers.
    EXPECT_EQ(RequestWriter::write("POST", Url::parse("https://scores.example/velora"),
                                   {{"Content-Type", "application/json"}}, {}, std::string("{\"a\":1}")),
              "POST /velora HTTP/1.1\r\n"
              "Host: scores.example\r\n"
              "Connection: close\r\n"
              "Content-Length: 7\r\n"
              "Content-Type: application/json\r\n"
              "\r\n"
              "{\"a\":1}");
    // An empty body is still announced, so the server knows the request ended.
    EXPECT_EQ(RequestWriter::write("POST", u, {}, {}, std::string()),
              "POST /velora HTTP/1.1\r\nHost: scores.example:8443\r\nConnection: close\r\nContent-Length: "
              "0\r\n\r\n");
}

TEST(RequestWriter, QueryJoinsPairsAndExtendsAnExistingQuery) {
    Url u = Url::parse("https://h/p?x=1");
    // The URL's x=1 is kept and each pair follows after an ampersand; keys are encoded like
    // values, so "a b" becomes a%20b.
    EXPECT_EQ(RequestWriter::write("GET", u, {}, {{"a b", "1"}, {"c", "&"}}, std::nullopt),
              "GET /p?x=1&a%20b=1&c=%26 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
}

TEST(RequestWriter, RefusesHeadersThatCouldAddLinesOrHoldControlBytes) {
    Url u = Url::parse("https://h/");
    struct Case {
        const char* name;
        std::string value;
        const char* message;
    };
    // The message quotes the header's name but never its value.
    const char* const badValue = "Invalid value for header \"Authorization\"";
    const Case cases[] = {
        {"Authorization", "key\r\nX-Evil: 1", badValue},
        {"Authorization", "key\n", badValue},
        {"Authorization", "key\rmore", badValue},
        {"Authorization", std::string("key\0more", 8), badValue},
        {"Authorization", "key\x1b[2J", badValue},  // ESC: a terminal sequence
        {"Authorization", "key\tmore", badValue},   // a tab is no part of a key
        {"Authorization", "key\x7f", badValue},     // DEL
        {"Authorization", "\x01key", badValue},
        {"Authorization", "key\x1f", badValue},
        {"X Bad", "v", "Invalid header name \"X Bad\""},
        {"X:Bad", "v", "Invalid header name \"X:Bad\""},
        {"", "v", "Invalid header: empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        try {
            // write must throw NetError for each case; returning at all counts as a failure.
            RequestWriter::write("GET", u, {{c.name, c.value}}, {}, std::nullopt);
            ADD_FAILURE() << "accepted " << c.name;
        } catch (const NetError& e) {
            EXPECT_EQ(e.text(), c.message);
            // A header value may be a secret: it never appears in the message.
            EXPECT_EQ(e.text().find("key"), std::string::npos);
        }
    }
    // Printable bytes, blanks and bytes of UTF-8 go out as they are.
    for (const std::string value : {"key-123 ~!#", "Bearer abc.def", "cl\xc3\xa9"}) {
        EXPECT_EQ(RequestWriter::write("GET", u, {{"Authorization", value}}, {}, std::nullopt),
                  "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nAuthorization: " + value + "\r\n\r\n");
    }
}

}  // namespace
