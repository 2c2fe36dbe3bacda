// The game's HTTP client layer against the local HTTPS server: completions,
// exactly once, on the worker; the client's queue runs its requests in order
// and always moves on.
#include "game/score/AsyncHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/score/HttpClient.h"
#include "hostkit/net/HttpSettings.h"
#include "support/net/HttpsServerTest.h"
#include "support/net/TestHttpsServer.h"

namespace {

using hostkit::net::HttpSettings;
using orbtest::Route;
using orbtest::TestHttpsServer;
using score::AsyncHttpClient;
using score::HttpClient;
using score::HttpRequest;

// Completions as "success <status> <data or absent>" or "error <message>",
// shared with the workers (they may outlive a failed assertion).
struct Completions {
    // Guards both vectors; workers call add while the test thread reads them in wait.
    std::mutex mutex;
    // Notified on every add so that a waiting test thread re-checks the count.
    std::condition_variable changed;
    std::vector<std::string> events;
    // Kept index-aligned with events: entry i is the thread that ran completion i, which the test
    // of two clients checks against the test thread.
    std::vector<std::thread::id> threads;

    void add(std::string e) {
        std::lock_guard<std::mutex> g(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // Waits at most 20 s for n events, then returns a copy of whatever has arrived, so a missing
    // completion fails the comparison instead of hanging the test; more than n events are returned
    // too.
    std::vector<std::string> wait(std::size_t n) {
        std::unique_lock<std::mutex> g(mutex);
        changed.wait_for(g, std::chrono::seconds(20), [&] { return events.size() >= n; });
        return events;
    }
};

// Both callbacks hold the shared_ptr, so the record stays alive for a worker that completes after
// the test has moved on; a missing body prints as "absent" and an empty one leaves a trailing
// space, as in "success 200 ".
HttpRequest recording(const std::shared_ptr<Completions>& c, std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    r.success = [c](int status, std::optional<std::string> data) {
        c->add("success " + std::to_string(status) + " " + (data ? *data : "absent"));
    };
    r.error = [c](std::string message) { c->add("error " + message); };
    return r;
}

// Waits until every worker has ended; the lock of a finished client is free.
void waitIdle() {
    // Polls every 2 ms for up to 30 s; the assertion below then fails the test if any worker is
    // still counted.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (AsyncHttpClient::pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(AsyncHttpClient::pending(), 0);
}

// Named for what the tests check: a client that reports idle has nothing holding its lock.
bool lockFree(AsyncHttpClient& client) { return client.idle(); }

class AsyncHttpClientTest : public orbtest::HttpsServerTest<> {
protected:
    // The test fails at once if useServer(5000) does not succeed, so no case runs without the
    // server.
    void SetUp() override { ASSERT_TRUE(useServer(5000)); }
    // Workers are waited for first, so none is still in flight when the settings a test changed
    // are put back.
    void TearDown() override {
        waitIdle();
        restoreHttpSettings();
    }

    // Sends one request, waits for it and its worker, and returns what completed.
    std::vector<std::string> once(AsyncHttpClient& client, HttpRequest request, bool post) {
        // A fresh record for each call keeps events of earlier requests out of this result.
        auto c = std::make_shared<Completions>();
        // Only the URL, headers, params, body and bound are taken from the given request; any
        // callbacks it had are replaced by recording ones.
        HttpRequest r = recording(c, request.url);
        r.headers = request.headers;
        r.params = request.params;
        r.body = request.body;
        r.maxBodyBytes = request.maxBodyBytes;
        if (post) {
            client.post(r);
        } else {
            client.get(r);
        }
        // The first wait gets the completion, waitIdle lets the worker end, and the second wait
        // re-reads the events, so a second completion that came late shows up as an extra event.
        c->wait(1);
        waitIdle();
        EXPECT_TRUE(lockFree(client));
        return c->wait(1);
    }
};

using Events = std::vector<std::string>;

// Each case routes its own path and expects exactly one event; error statuses from the server
// become error completions with the status in the message.
TEST_F(AsyncHttpClientTest, GetCompletesOnceWithTheLayersStatus) {
    struct Case {
        const char* path;
        Route route;
        std::string expected;
    };
    const Case cases[] = {
        {"/token", Route(200, "tok-42"), "success 200 tok-42"},
        {"/empty", Route(200, ""), "success 200 "},
        {"/chunked", Route(200, "[{\"name\":\"a\"}]", "chunked").chunkSize(4),
         "success 200 [{\"name\":\"a\"}]"},
        {"/to-close", Route(200, "[]", "close"), "success 200 []"},
        {"/redirect", Route(302, "moved").header("Location", "/elsewhere"), "success 200 moved"},
        {"/missing", Route(404, "not here"), "error Http Error #404"},
        {"/broken", Route(500, "oops"), "error Http Error #500"},
        {"/cut", Route(200, std::string(50, 'x')).cutAt(5),
         "error Response incomplete: the connection closed before the end of the body"},
    };
    // One client serves every case, so each case also shows the previous one left the client
    // usable.
    AsyncHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server->route(c.path, c.route);
        HttpRequest r;
        r.url = server->url(c.path);
        EXPECT_EQ(once(client, r, false), Events{c.expected});
    }
    // The redirection was not followed: one request per case reached the server.
    EXPECT_EQ(server->requests(std::size(cases)).size(), std::size(cases));
}

// The request's maxBodyBytes is checked on the body while it is read, and the smaller of it and
// the process setting wins: with 1 << 30 on the request, the 2000 set below is the limit named in
// the error.
TEST_F(AsyncHttpClientTest, ARequestsBodyBoundIsKeptWhileTheBodyIsRead) {
    // A body over the request's bound fails as it arrives, in every framing;
    // one at the bound comes whole. The process's own bound still holds.
    const std::string over(5000, 'x'), at(1000, 'y');
    // A case pairs a route with the bound set on the request and the single event expected.
    struct Case {
        const char* path;
        Route route;
        std::size_t bound;
        std::string expected;
    };
    const std::string tooLarge = "error Response body too large (more than 1000 bytes)";
    const Case cases[] = {
        {"/length", Route(200, over), 1000, tooLarge},
        {"/chunked", Route(200, over, "chunked").chunkSize(300), 1000, tooLarge},
        {"/to-close", Route(200, over, "close"), 1000, tooLarge},
        {"/at-the-bound", Route(200, at, "close"), 1000, "success 200 " + at},
        {"/above-the-process", Route(200, over), 1 << 30,
         "error Response body too large (more than 2000 bytes)"},
    };
    // The process bound is lowered to 2000 here; TearDown restores the settings.
    HttpSettings s = HttpSettings::current();
    s.maxBodyBytes = 2000;
    HttpSettings::set(s);
    AsyncHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server->route(c.path, c.route);
        HttpRequest r;
        r.url = server->url(c.path);
        // Each case sets its own bound; a body of exactly 1000 bytes at bound 1000 still succeeds,
        // so the limit is "more than", not "at least".
        r.maxBodyBytes = c.bound;
        EXPECT_EQ(once(client, r, false), Events{c.expected});
    }
}

// A POST completes on its status line alone: the data is always absent, even for 500, a delayed
// body or a body cut after three bytes.
TEST_F(AsyncHttpClientTest, PostCompletesOnItsStatusAndNeverHandsOnTheBody) {
    struct Case {
        const char* path;
        Route route;
        std::string expected;
    };
    const Case cases[] = {
        {"/created", Route(201, "{\"id\":1}"), "success 201 absent"},
        {"/ok", Route(200, "fine"), "success 200 absent"},
        {"/found", Route(302, ""), "success 302 absent"},
        {"/broken", Route(500, "oops"), "success 500 absent"},
        {"/slow-error", Route(500, "a slow error page").bodyDelayed(0.5), "success 500 absent"},
        {"/cut-after-head", Route(500, std::string(50, 'x')).cutAt(3), "success 500 absent"},
    };
    AsyncHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server->route(c.path, c.route);
        HttpRequest r;
        r.url = server->url(c.path);
        // A JSON header and body make each request a real POST with Content-Length.
        r.headers = {{"Content-Type", "application/json"}};
        r.body = "{}";
        EXPECT_EQ(once(client, r, true), Events{c.expected});
    }
}

// After each failure a second request on the same client must succeed, which is what shows the
// failure released the client's lock.
TEST_F(AsyncHttpClientTest, FailuresCompleteOnceAndFreeTheLock) {
    server->route("/stall", Route().stalled());
    server->route("/after", Route(200, "next"));
    HttpSettings s = HttpSettings::current();
    // A 500 ms timeout makes the stalled route and the silent handshake fail within the test's
    // waits.
    s.timeoutMs = 500;
    HttpSettings::set(s);
    // The port used by the case that expects a connection failure.
    const int closed = TestHttpsServer::closedPort();
    struct Case {
        std::string url;
        std::string expected;  // the start of the one error
    };
    // Expected texts are prefixes: a message may go on past them, for example the port after
    // "Cannot connect to localhost:".
    const Case cases[] = {
        {server->url("/stall"), "error Timed out reading from localhost:" + std::to_string(server->port())},
        {server->url("/x", "silent"), "error Timed out in the TLS handshake"},
        {server->url("/x", "unknownca"), "error TLS certificate verification failed for localhost"},
        {"https://localhost:" + std::to_string(closed) + "/", "error Cannot connect to localhost:"},
        {"not a url", "error Invalid URL \"not a url\""},
    };
    AsyncHttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r;
        r.url = c.url;
        Events events = once(client, r, false);
        // Exactly one event: a failure must not also report success or report twice.
        ASSERT_EQ(events.size(), 1u);
        // rfind with position 0 returns 0 only when the event starts with the expected text.
        EXPECT_EQ(events[0].rfind(c.expected, 0), 0u) << events[0];
        // The lock is free: the next request of the client runs and completes.
        HttpRequest next;
        next.url = server->url("/after");
        EXPECT_EQ(once(client, next, false), Events{"success 200 next"});
    }
}

// Checks the raw bytes the server received for a plain GET, a GET with params and a header, and a
// POST with a body.
TEST_F(AsyncHttpClientTest, SendsTheRecordAsItStands) {
    server->route("/velora", Route(200, "[]"));
    AsyncHttpClient client;
    HttpRequest plain;
    plain.url = server->url("/velora");
    EXPECT_EQ(once(client, plain, false), Events{"success 200 []"});

    HttpRequest list;
    list.url = server->url("/velora");
    // Params become the query string, percent-encoded: the space turns into %20 and each colon
    // into %3A.
    list.params = {{"from", "2026-11-01 09:05:07"}};
    list.headers = {{"Authorization", "abc"}};
    EXPECT_EQ(once(client, list, false), Events{"success 200 []"});

    HttpRequest submit;
    submit.url = server->url("/velora");
    submit.headers = {{"Content-Type", "application/json"}};
    submit.body = R"({"proof":"x","itchUserId":"null","token":null,"value":5,"name":"n"})";
    EXPECT_EQ(once(client, submit, true), Events{"success 200 absent"});

    const std::string host = "Host: " + server->host() + "\r\n";
    // Three requests were made above, so exactly three entries are expected in order of arrival.
    auto log = server->requests(3);
    ASSERT_EQ(log.size(), 3u);
    // Empty maps: no extra header and no query.
    EXPECT_EQ(log[0].raw, "GET /velora HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    EXPECT_EQ(log[1].raw, "GET /velora?from=2026-11-01%2009%3A05%3A07 HTTP/1.1\r\n" + host +
                              "Connection: close\r\nAuthorization: abc\r\n\r\n");
    // Content-Length is the body's size in bytes, followed after the headers by the body
    // unchanged.
    EXPECT_EQ(log[2].raw, "POST /velora HTTP/1.1\r\n" + host +
                              "Connection: close\r\nContent-Length: " + std::to_string(submit.body->size()) +
                              "\r\nContent-Type: application/json\r\n\r\n" + *submit.body);
}

// Two requests on one client, each answered after 0.4 s; the second must not start before the
// first has its answer.
TEST_F(AsyncHttpClientTest, OneClientRunsItsRequestsOneAfterAnother) {
    server->route("/slow", Route(200, "slow").delayed(0.4));
    AsyncHttpClient client;
    auto c = std::make_shared<Completions>();
    client.get(recording(c, server->url("/slow")));
    client.get(recording(c, server->url("/slow")));
    EXPECT_EQ(c->wait(2), (Events{"success 200 slow", "success 200 slow"}));
    waitIdle();

    auto log = server->requests(2);
    ASSERT_EQ(log.size(), 2u);
    // Sorting by open time makes log[0] the connection opened first whatever order the log
    // returns.
    std::sort(log.begin(), log.end(), [](const auto& a, const auto& b) { return a.opened < b.opened; });
    // The second connection opened only after the first had been answered.
    EXPECT_GE(log[1].opened, log[0].responded);
    EXPECT_TRUE(lockFree(client));
}

// HttpClient holds an AsyncHttpClient in its client member; the casts check that before the queues
// are compared.
TEST_F(AsyncHttpClientTest, TwoClientsOverlapAndCompleteOnWorkers) {
    server->route("/slow", Route(200, "slow").delayed(0.6));
    HttpClient first, second;
    auto* a = dynamic_cast<AsyncHttpClient*>(first.client.get());
    auto* b = dynamic_cast<AsyncHttpClient*>(second.client.get());
    ASSERT_TRUE(a && b);
    // Distinct queues per client are what lets their requests run at the same time.
    EXPECT_NE(a->queue, b->queue);

    auto c = std::make_shared<Completions>();
    first.get(recording(c, server->url("/slow")));
    second.get(recording(c, server->url("/slow")));
    EXPECT_EQ(c->wait(2), (Events{"success 200 slow", "success 200 slow"}));
    waitIdle();
    // Every completion ran on a worker, never on the test thread.
    for (auto id : c->threads) EXPECT_NE(id, std::this_thread::get_id());

    auto log = server->requests(2);
    ASSERT_EQ(log.size(), 2u);
    // Sorted by open time so log[0] is the first connection.
    std::sort(log.begin(), log.end(), [](const auto& x, const auto& y) { return x.opened < y.opened; });
    // Both were on the network at once: the second opened before the first was answered.
    EXPECT_LT(log[1].opened, log[0].responded);
}

// Both callbacks throw after recording; waiting for the worker after each request keeps the second
// from starting while the first's exception is still in play.
TEST_F(AsyncHttpClientTest, ACompletionThatThrowsStillFreesTheLock) {
    server->route("/ok", Route(200, "ok"));
    server->route("/missing", Route(404, ""));
    AsyncHttpClient client;
    auto calls = std::make_shared<Completions>();
    for (const char* path : {"/ok", "/missing"}) {
        HttpRequest r;
        r.url = server->url(path);
        r.success = [calls](int, std::optional<std::string>) {
            calls->add("success");
            throw std::runtime_error("completion failed");
        };
        r.error = [calls](std::string) {
            calls->add("error");
            throw std::runtime_error("completion failed");
        };
        client.get(r);
        waitIdle();
    }
    // Both callbacks ran once each, in order, despite throwing.
    EXPECT_EQ(calls->wait(2), (Events{"success", "error"}));
    EXPECT_TRUE(lockFree(client));
    HttpRequest next;
    next.url = server->url("/ok");
    // A further request on the same client completes, so the throws left no lock held.
    EXPECT_EQ(once(client, next, false), Events{"success 200 ok"});
}

// Six requests: the first delayed 0.3 s, the rest answered at once; completions must still arrive
// as 0, 1, 2, 3, 4, 5.
TEST_F(AsyncHttpClientTest, RequestsOfOneClientCompleteInTheOrderMade) {
    // The first is the slowest: a bare lock would let a later one overtake it.
    server->route("/slow", Route(200, "slow").delayed(0.3));
    server->route("/quick", Route(200, "quick"));
    AsyncHttpClient client;
    auto c = std::make_shared<Completions>();
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        const char* path = i == 0 ? "/slow" : "/quick";
        HttpRequest r;
        // The n parameter makes each URL distinct; the route paths stay /slow and /quick.
        r.url = server->url(std::string(path) + "?n=" + std::to_string(i));
        r.success = [c, i](int, std::optional<std::string> data) {
            c->add(std::to_string(i) + " " + data.value_or("absent"));
        };
        // An error is recorded with its index too, so it shows up in place in the comparison.
        r.error = [c, i](std::string message) { c->add(std::to_string(i) + " error " + message); };
        client.get(r);
        expected.push_back(std::to_string(i) + (i == 0 ? " slow" : " quick"));
    }
    // All six are awaited and compared in the order they were made.
    EXPECT_EQ(c->wait(expected.size()), expected);
    waitIdle();
    EXPECT_TRUE(client.idle());
}

// The POST completes on its 500 status line, so the GET queued behind it must not wait the 3 s for
// the body.
TEST_F(AsyncHttpClientTest, APostThatCompletedDoesNotHoldTheClient) {
    // The status line comes at once, the body only after 3 s.
    server->route("/submit", Route(500, "a slow error page").bodyDelayed(3));
    server->route("/next", Route(200, "next"));
    AsyncHttpClient client;
    auto c = std::make_shared<Completions>();
    HttpRequest submit = recording(c, server->url("/submit"));
    submit.body = "{}";
    client.post(submit);
    client.get(recording(c, server->url("/next")));
    // Completions are expected in the order made: the POST first, then the GET.
    EXPECT_EQ(c->wait(2), (Events{"success 500 absent", "success 200 next"}));
    waitIdle();

    auto log = server->requests(2, 10);
    ASSERT_EQ(log.size(), 2u);
    std::sort(log.begin(), log.end(), [](const auto& a, const auto& b) { return a.opened < b.opened; });
    // The next request reached the server before the POST's body was due.
    EXPECT_LT(log[1].opened, log[0].responded + 3);
}

}  // namespace
