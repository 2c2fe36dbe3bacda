#include "native/net/Url.h"

#include <gtest/gtest.h>

#include "native/net/NetError.h"

namespace {

using native::net::NetError;
using native::net::Url;

TEST(Url, ParsesWhatRequestsNeed) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* target;
        const char* hostHeader;
    };
    const Case cases[] = {
        {"https://example.org", "example.org", 443, "/", "example.org"},
        {"https://example.org/velora", "example.org", 443, "/velora", "example.org"},
        {"HTTPS://example.org:443/a/b?x=1", "example.org", 443, "/a/b?x=1", "example.org"},
        {"https://localhost:8443/velora/token", "localhost", 8443, "/velora/token", "localhost:8443"},
        {"https://example.org?q=1", "example.org", 443, "/?q=1", "example.org"},
        {"https://example.org/p#frag", "example.org", 443, "/p", "example.org"},
        {"https://[::1]:9000/x", "::1", 9000, "/x", "[::1]:9000"},
        {"https://example.org/caf\xc3\xa9", "example.org", 443, "/caf%C3%A9", "example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Url u = Url::parse(c.text);
        EXPECT_EQ(u.host, c.host);
        EXPECT_EQ(u.port, c.port);
        EXPECT_EQ(u.target, c.target);
        EXPECT_EQ(u.hostHeader(), c.hostHeader);
    }
}

TEST(Url, RefusesWhatIsNotAnHttpsAddress) {
    const char* bad[] = {
        "",
        "example.org/velora",
        "http://example.org/",
        "ftp://example.org/",
        "https://",
        "https:///path",
        "https://user:secret@example.org/",
        "https://example.org:0/",
        "https://example.org:65536/",
        "https://example.org:/",
        "https://example.org:12ab/",
        "https://exa mple.org/",
        "https://example.org/a b",
        "https://example.org/\r\nX-Evil: 1",
        "https://[::1/",
        "https://ex%41mple.org/",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            Url::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const NetError& e) {
            EXPECT_EQ(e.text().rfind("Invalid URL", 0), 0u) << e.text();
        }
    }
}

TEST(Url, ErrorsNeverQuoteUserInfoQueryOrFragment) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"https://user:secret@example.org/velora?token=abc", "https://example.org/velora"},
        {"http://example.org/velora?token=abc#frag", "http://example.org/velora"},
        {"https://example.org:99999/path?key=k", "https://example.org:99999/path"},
        {"user:secret@example.org/x", "example.org/x"},
        {"https://ex ample.org/?token=t@x", "https://ex ample.org/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Url::parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const NetError& e) {
            EXPECT_EQ(e.text().rfind("Invalid URL \"" + std::string(c.shown) + "\": ", 0), 0u) << e.text();
            for (const char* secret : {"secret", "token", "key=", "frag"})
                EXPECT_EQ(e.text().find(secret), std::string::npos) << e.text();
        }
    }
}

}  // namespace
