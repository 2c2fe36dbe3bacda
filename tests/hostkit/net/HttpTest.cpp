// The platform's HTTPS request against a local server with its own certificate
// authority: framings, statuses, TLS failures, time limits and wire bytes.
#include "hostkit/net/Http.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "native/net/NetError.h"
#include "native/net/Resolver.h"
#include "support/ScratchDir.h"
#include "support/net/HttpsServerTest.h"
#include "support/net/TestHttpsServer.h"

namespace {

using hostkit::net::Http;
using hostkit::net::HttpSettings;
using native::net::Address;
using native::net::NetError;
using native::net::Resolver;
using orbtest::Route;
using orbtest::TestHttpsServer;

class HttpTest : public orbtest::HttpsServerTest<> {
protected:
    void SetUp() override { ASSERT_TRUE(useServer(5000)); }
    void TearDown() override { restoreHttpSettings(); }

    // Every notification, in order, as "status N", "data TEXT" or "error TEXT".
    static std::vector<std::string> run(Http& http, bool post) {
        std::vector<std::string> events;
        http.onStatus = [&](int s) { events.push_back("status " + std::to_string(s)); };
        http.onData = [&](std::string d) { events.push_back("data " + d); };
        http.onError = [&](std::string m) { events.push_back("error " + m); };
        http.request(post);
        return events;
    }
    static std::vector<std::string> run(const std::string& url, bool post = false, int timeoutMs = 0,
                                        std::size_t maxBody = 0, int requestTimeoutMs = 0) {
        Http http(url);
        if (timeoutMs) http.settings.timeoutMs = timeoutMs;
        if (requestTimeoutMs) http.settings.requestTimeoutMs = requestTimeoutMs;
        if (maxBody) http.settings.maxBodyBytes = maxBody;
        if (post) http.setPostData("{}");
        return run(http, post);
    }
};

using Events = std::vector<std::string>;

// Holds lookups until opened. A held lookup gives up after a long while, so a
// request that wrongly waits for it still ends, and the test then fails.
class LookupGate {
public:
    void hold() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
        ++released_;
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // Lookups that have come out of hold().
    int released() {
        std::lock_guard<std::mutex> lock(m_);
        return released_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int released_ = 0;
};

TEST_F(HttpTest, StatusesAndFramings) {
    const std::string hundred(100, 'x');
    const std::string incomplete =
        "error Response incomplete: the connection closed before the end of the body";
    struct Case {
        const char* name;
        Route route;
        bool post;
        Events expected;
    };
    const Case cases[] = {
        {"length", Route(200, "tok-42"), false, {"status 200", "data tok-42"}},
        {"chunked",
         Route(200, "0123456789abcdefghij", "chunked").chunkSize(3),
         false,
         {"status 200", "data 0123456789abcdefghij"}},
        {"read to close", Route(200, "until the end", "close"), false, {"status 200", "data until the end"}},
        {"empty body", Route(200, ""), false, {"status 200", "data "}},
        {"204", Route(204, "", "none"), false, {"status 204", "data "}},
        {"302 not followed",
         Route(302, "moved").header("Location", "/elsewhere"),
         false,
         {"status 302", "data moved"}},
        {"404 after its body", Route(404, "nope"), false, {"status 404", "error Http Error #404"}},
        {"500 chunked", Route(500, "broken", "chunked"), false, {"status 500", "error Http Error #500"}},
        {"closed early", Route(200, hundred).cutAt(10), false, {"status 200", incomplete}},
        {"chunked closed early", Route(200, hundred, "chunked").cutAt(12), false, {"status 200", incomplete}},
        {"endless trailers",
         Route(200, "body", "chunked").endlessTrailers(),
         false,
         {"status 200", "error Bad response from server: trailers too large"}},
        {"post 201", Route(201, "created"), true, {"status 201", "data created"}},
        {"post 500", Route(500, "no"), true, {"status 500", "error Http Error #500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/case/") + c.name;
        for (char& ch : path)
            if (ch == ' ') ch = '-';
        server->route(path, c.route);
        EXPECT_EQ(run(server->url(path), c.post), c.expected);
    }
}

TEST_F(HttpTest, ResponseBodyIsBounded) {
    const std::string big(5000, 'b');
    const std::string tooLarge = "error Response body too large (more than 1000 bytes)";
    struct Case {
        const char* framing;
        Events expected;
    };
    const Case cases[] = {
        {"length", {"status 200", tooLarge}},
        {"chunked", {"status 200", tooLarge}},
        {"close", {"status 200", tooLarge}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framing);
        server->route("/big", Route(200, big, c.framing).chunkSize(400));
        EXPECT_EQ(run(server->url("/big"), false, 0, 1000), c.expected);
    }
    server->route("/fits", Route(200, std::string(1000, 'f')));
    EXPECT_EQ(run(server->url("/fits"), false, 0, 1000),
              (Events{"status 200", "data " + std::string(1000, 'f')}));
}

TEST_F(HttpTest, TlsFailuresGiveOneErrorAndNoRequest) {
    struct Case {
        const char* listener;
        std::string expected;
    };
    const Case cases[] = {
        {"wronghost",
         "TLS certificate verification failed for localhost: The certificate Common Name (CN) does not match "
         "with the "
         "expected CN"},
        {"unknownca",
         "TLS certificate verification failed for localhost: The certificate is not correctly signed by the "
         "trusted CA"},
        {"plain", "TLS handshake with localhost:" + std::to_string(server->port("plain")) + " failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        Events events = run(server->url("/velora/token", c.listener));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].rfind("error " + c.expected, 0), 0u) << events[0];
    }
    // The server never saw an HTTP request on any of them.
    for (const auto& r : server->requests(3)) EXPECT_EQ(r.method, "") << r.listener;
}

TEST_F(HttpTest, TrustsOnlyTheConfiguredRoots) {
    server->route("/t", Route(200, "ok"));
    // The system bundle does not know the test authority.
    Http system(server->url("/t"));
    system.settings.caFile = HttpSettings::systemRoots;
    Events events = run(system, false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("error TLS certificate verification failed for localhost", 0), 0u) << events[0];

    Http missing(server->url("/t"));
    missing.settings.caFile = "/nonexistent/roots.pem";
    events = run(missing, false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("error Cannot read trusted root certificates from /nonexistent/roots.pem: ", 0),
              0u)
        << events[0];
}

// The roots are read as every file the program reads: a pipe, a device, a
// folder or a file beyond 4 MiB named as the CA file fails its request at
// once with the reason, and the next request runs. A request that wrongly
// waits on the pipe is freed by opening the pipe's other end, after a cap
// well beyond any honest run.
TEST_F(HttpTest, ACaFileThatIsNoRegularFileOrTooLargeFailsItsRequestAtOnce) {
    server->route("/t", Route(200, "ok"));
    const std::filesystem::path dir = orbtest::scratchDir("ca-files");
    std::filesystem::create_directories(dir);
    const std::string pipe = (dir / "roots.pem").string(), large = (dir / "large.pem").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    { std::ofstream(large).put('-'); }
    ASSERT_EQ(::truncate(large.c_str(), off_t(5) << 20), 0);  // sparse: costs nothing
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {{pipe, "not a regular file"},
                          {"/dev/zero", "not a regular file"},
                          {dir.string(), "it is a folder, not a file"},
                          {large, "larger than 4194304 bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto refused = std::async(std::launch::async, [&] {
            Http http(server->url("/t"));
            http.settings.caFile = c.path;
            return run(http, false);
        });
        if (refused.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
            ADD_FAILURE() << "the request waits on its CA file";
            int writer = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_EQ(refused.get(),
                  (Events{"error Cannot read trusted root certificates from " + c.path + ": " + c.reason}));
        EXPECT_EQ(run(server->url("/t")), (Events{"status 200", "data ok"}));
    }
    // The refused requests never connected: the server saw the four others.
    const auto seen = server->requests(4);
    EXPECT_EQ(seen.size(), 4u);
    for (const auto& r : seen) EXPECT_EQ(r.method, "GET");
    std::filesystem::remove_all(dir);
}

TEST_F(HttpTest, TimeLimitsEndStalledExchanges) {
    server->route("/stall", Route().stalled());
    server->route("/slow-body", Route(200, "late").bodyDelayed(3));
    const std::string mainPeer = "localhost:" + std::to_string(server->port("main"));
    struct Case {
        std::string url;
        Events expected;
    };
    const Case cases[] = {
        {server->url("/x", "silent"),
         {"error Timed out in the TLS handshake with localhost:" + std::to_string(server->port("silent"))}},
        {server->url("/stall"), {"error Timed out reading from " + mainPeer}},
        {server->url("/slow-body"), {"status 200", "error Timed out reading from " + mainPeer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(run(c.url, false, 500), c.expected);
    }
}

TEST_F(HttpTest, ARequestHasAnOverallTimeLimit) {
    // Every byte comes well within the 1 s limit of a read; the whole never
    // comes within the request's limit.
    server->route("/trickle-head", Route(200, "late").trickled(0.05));
    server->route("/trickle-body", Route(200, std::string(2000, 't')).trickled(0.05, true));
    const std::string limit = "error Timed out: the request to localhost:" + std::to_string(server->port()) +
                              " took longer than 1500 ms";
    EXPECT_EQ(run(server->url("/trickle-head"), false, 1000, 0, 1500), (Events{limit}));
    Events body = run(server->url("/trickle-body"), false, 1000, 0, 1500);
    EXPECT_EQ(body, (Events{"status 200", limit}));
    // The limit covers the handshake too.
    EXPECT_EQ(run(server->url("/x", "silent"), false, 5000, 0, 500),
              (Events{"error Timed out: the request to localhost:" + std::to_string(server->port("silent")) +
                      " took longer than 500 ms"}));
}

TEST_F(HttpTest, ConnectionAndAddressFailures) {
    // Names are answered here: no lookup leaves the machine.
    // Shared with the lookup helpers, which may outlive the test. A lookup of
    // slow.test holds until the test opens the gate, so a request that ends
    // while it is still held cannot have waited for it.
    auto lookups = std::make_shared<std::atomic<int>>(0);
    auto gate = std::make_shared<LookupGate>();
    Resolver::Override fake([lookups, gate](const std::string& host, int port) -> std::vector<Address> {
        ++*lookups;
        if (host == "localhost") return {Address::numeric("127.0.0.1", port)};
        if (host == "slow.test") gate->hold();
        throw NetError(Resolver::failure(host, "Name or service not known"));
    });
    struct OpenAtEnd {
        std::shared_ptr<LookupGate> gate;
        ~OpenAtEnd() { gate->open(); }
    } openAtEnd{gate};
    int closed = TestHttpsServer::closedPort();
    EXPECT_EQ(
        run("https://localhost:" + std::to_string(closed) + "/"),
        (Events{"error Cannot connect to localhost:" + std::to_string(closed) + ": Connection refused"}));
    Events bad = run("http://localhost/velora");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].rfind("error Invalid URL \"http://localhost/velora\"", 0), 0u) << bad[0];
    EXPECT_EQ(run("https://no-such-host.invalid/"),
              (Events{"error Cannot resolve host no-such-host.invalid: Name or service not known"}));
    // A lookup that outlasts the time limit ends the request at the limit,
    // with the lookup still unanswered.
    EXPECT_EQ(run("https://slow.test/", false, 300), (Events{"error Timed out resolving host slow.test"}));
    EXPECT_EQ(run("https://slow.test/", false, 5000, 0, 300),
              (Events{"error Timed out: the request to slow.test:443 took longer than 300 ms"}));
    EXPECT_EQ(gate->released(), 0) << "a request waited for its lookup";
    gate->open();
    // Addresses are taken as they are, with no lookup.
    server->route("/t", Route(200, "ok"));
    int before = *lookups;
    EXPECT_EQ(run(server->url("/t")), (Events{"status 200", "data ok"}));
    EXPECT_EQ(*lookups, before + 1);
    Events address = run("https://127.0.0.1:" + std::to_string(server->port()) + "/t");
    EXPECT_EQ(*lookups, before + 1);
    EXPECT_EQ(address,
              (Events{"error TLS certificate verification failed for 127.0.0.1: certificates are not "
                      "matched against IP addresses; use the server's DNS name"}));
}

TEST_F(HttpTest, WireBytesOfGetWithQueryAndPostWithJson) {
    server->route("/velora", Route(200, "[]"));
    const std::string host = server->host();

    Http get(server->url("/velora"));
    get.addHeader("Authorization", "key-123");
    get.addParameter("from", "2026-11-01 09:05:07");
    EXPECT_EQ(run(get, false), (Events{"status 200", "data []"}));

    const std::string json =
        R"({"proof":"0cc175b9c0f1b6a831c399e269772661","itchUserId":"null","token":"t","value":1234,"name":"Zoë"})";
    Http post(server->url("/velora"));
    post.addHeader("Content-Type", "application/json");
    post.setPostData(json);
    EXPECT_EQ(run(post, true), (Events{"status 200", "data []"}));

    auto log = server->requests(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].raw,
              "GET /velora?from=2026-11-01%2009%3A05%3A07 HTTP/1.1\r\n"
              "Host: " +
                  host +
                  "\r\n"
                  "Connection: close\r\n"
                  "Authorization: key-123\r\n"
                  "\r\n");
    EXPECT_EQ(log[1].raw,
              "POST /velora HTTP/1.1\r\n"
              "Host: " +
                  host +
                  "\r\n"
                  "Connection: close\r\n"
                  "Content-Length: " +
                  std::to_string(json.size()) +
                  "\r\n"
                  "Content-Type: application/json\r\n"
                  "\r\n" +
                  json);
}

// A header value with a control byte (one that would add a line, or a raw
// ESC, NUL, tab or DEL) fails the request before it connects: the server
// sees nothing, and the error does not show the value.
TEST_F(HttpTest, HeaderInjectionAndControlBytesAreRefusedBeforeConnecting) {
    server->route("/velora", Route(200, "ok"));
    const std::string values[] = {
        "secret-key\r\nX-Evil: 1", "secret-key\n", "secret-key\r",   std::string("secret-key\0", 11),
        "secret-key\x1b[0m",       "secret-key\t", "secret-key\x7f", "\x01secret-key",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(testing::PrintToString(value));
        Http http(server->url("/velora"));
        http.addHeader("Authorization", value);
        EXPECT_EQ(run(http, false), (Events{"error Invalid value for header \"Authorization\""}));
    }
    // One good request after them: once it has ended, the server has seen it
    // alone, where a refused one that went out would stand before it.
    Http good(server->url("/velora"));
    good.addHeader("Authorization", "secret-key");
    EXPECT_EQ(run(good, false), (Events{"status 200", "data ok"}));
    auto log = server->requests(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].raw.find("Authorization: secret-key\r\n\r\n"), std::string::npos) << log[0].raw;
}

}  // namespace
