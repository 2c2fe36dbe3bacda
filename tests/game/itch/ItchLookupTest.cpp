// The itch user lookup against the local HTTPS server: no key, no traffic;
// the request carries the key only in its Authorization header; only a
// well-formed user reaches the callback, once, on the main thread; and the key
// never shows in an error text or in anything written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/itch/ItchClient.h"
#include "game/itch/ItchUtilities.h"
#include "game/score/AsyncHttpClient.h"
#include "game/score/Handover.h"
#include "game/score/HttpClient.h"
#include "game/score/OnlineConfig.h"
#include "game/score/ScoreClient.h"
#include "hostkit/net/HttpSettings.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Env.h"
#include "runtime/Json.h"
#include "support/net/HttpsServerTest.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"

namespace {

using hostkit::net::HttpSettings;
using itch::ItchClient;
using itch::ItchUtilities;
using orbtest::Route;
using orbtest::TestHttpsServer;
using score::AsyncHttpClient;
using score::Handover;
using score::OnlineConfig;

// The key each test starts with; its "itch-secret" prefix is the text the leak checks look for in
// messages and in captured output.
const char* const kKey = "itch-secret-KEY-7f3a9c";

// What a recorder saw: each name and id handed to the callback, in order, and whether every call
// came on the recorder's creating thread.
struct Users {
    std::vector<std::pair<std::string, int>> seen;
    bool onMainThread = true;
};

// Takes the creating thread's id now, so a later call compares against the test's thread; once any
// call comes from another thread, onMainThread stays false.
runtime::Func<void(std::string, int)> recorder(const std::shared_ptr<Users>& users) {
    const auto main = std::this_thread::get_id();
    // The lambda holds a share of users, so the record outlives the callback even if the lookup
    // keeps it longer than the test's local does.
    return [users, main](std::string name, int id) {
        users->seen.emplace_back(std::move(name), id);
        users->onMainThread = users->onMainThread && std::this_thread::get_id() == main;
    };
}

// Every test runs this after starting requests and before checking what the callbacks saw.
void settle() { settleOnlineRequests(); }

class ItchLookupTest : public orbtest::HttpsServerTest<> {
protected:
    void SetUp() override {
        // Stops SetUp, and so the test, when no server could be had.
        ASSERT_TRUE(useServer(1000));
        // Both hosts point at the one server, so score requests in the same test reach it beside
        // the itch lookup.
        OnlineConfig::setItchHost(server->host());
        OnlineConfig::setScoreHost(server->host());
        // Each test starts with a usable key; tests about a missing or bad key replace it.
        runtime::Env::set(ItchUtilities::apiKeyVariable, kKey);
    }
    void TearDown() override {
        // Requests still in flight finish while the key and hosts are still in place, before they
        // are unset and reset below.
        settle();
        runtime::Env::unset(ItchUtilities::apiKeyVariable);
        OnlineConfig::reset();
        restoreHttpSettings();
    }
    // One lookup with the good key, after lookups that must not have gone
    // out: once it has ended, the server has seen it alone (a request that
    // went out before would stand before it), its key the request's last
    // header, sent as it is.
    void expectOnlyTheNextLookupReachesTheServer() {
        // The caller's cases left the key missing or bad, so the good one is set again first.
        runtime::Env::set(ItchUtilities::apiKeyVariable, kKey);
        auto users = std::make_shared<Users>();
        ItchUtilities::getUser(recorder(users));
        settle();
        EXPECT_EQ(users->seen.size(), 1u);
        // Exactly one entry means none of the caller's earlier lookups reached the server.
        auto log = server->requests(1);
        ASSERT_EQ(log.size(), 1u);
        // The key followed at once by the blank line that ends the headers proves it went out
        // unaltered and as the last header.
        EXPECT_NE(log[0].raw.find(std::string("Authorization: ") + kKey + "\r\n\r\n"), std::string::npos)
            << log[0].raw;
    }
};

TEST_F(ItchLookupTest, WithoutAKeyNothingIsSent) {
    server->route("/api/1/jwt/me", Route(200, R"({"user":{"display_name":"X","id":1}})"));
    // An unset variable and one set to the empty text must both count as no key.
    for (bool setEmpty : {false, true}) {
        SCOPED_TRACE(setEmpty ? "set to nothing" : "not set");
        if (setEmpty) {
            runtime::Env::set(ItchUtilities::apiKeyVariable, "");
        } else {
            runtime::Env::unset(ItchUtilities::apiKeyVariable);
        }
        EXPECT_EQ(ItchUtilities::getApiKey(), std::nullopt);
        auto users = std::make_shared<Users>();
        ItchUtilities::getUser(recorder(users));
        // Checked before settling: nothing was queued or started, not merely finished by the time
        // settle returns.
        EXPECT_EQ(AsyncHttpClient::pending(), 0) << "no request was started";
        EXPECT_EQ(Handover::waiting(), 0u);
        settle();
        EXPECT_TRUE(users->seen.empty());
    }
    // With a key the server sees one request only, which shows neither keyless call sent anything.
    expectOnlyTheNextLookupReachesTheServer();
}

TEST_F(ItchLookupTest, AUserIsReportedOnceOnTheMainThread) {
    EXPECT_EQ(ItchUtilities::getApiKey(), std::string(kKey));
    // The extra "x" field and the null cover_url are in the reply to show that only display_name
    // and id are read.
    server->route("/api/1/jwt/me",
                  Route(200, R"({"user":{"id":4242,"display_name":"Velora Fan","cover_url":null},"x":1})"));
    auto users = std::make_shared<Users>();
    ItchUtilities::getUser(recorder(users));
    settle();
    ASSERT_EQ(users->seen.size(), 1u);
    EXPECT_EQ(users->seen[0], (std::pair<std::string, int>{"Velora Fan", 4242}));
    EXPECT_TRUE(users->onMainThread);

    auto log = server->requests(1);
    ASSERT_EQ(log.size(), 1u);
    // The whole raw request: a GET with Host, Connection: close and Authorization, nothing more.
    EXPECT_EQ(log[0].raw, "GET /api/1/jwt/me HTTP/1.1\r\nHost: " + server->host() +
                              "\r\nConnection: close\r\nAuthorization: " + kKey + "\r\n\r\n");
}

TEST_F(ItchLookupTest, AnythingButAWellFormedUserChangesNothing) {
    struct Case {
        const char* what;
        Route route;
    };
    const std::vector<Case> cases = {
        {"401", Route(401, R"({"errors":["invalid key"]})")},
        {"500", Route(500, R"({"user":{"display_name":"A","id":1}})")},
        {"user null", Route(200, R"({"user":null})")},
        {"no user", Route(200, R"({"errors":[]})")},
        {"an HTML page with 200", Route(200, "<html><body>Sign in</body></html>")},
        {"an empty body", Route(200, "")},
        {"a list", Route(200, R"([{"display_name":"A","id":1}])")},
        {"user is a text", Route(200, R"({"user":"A"})")},
        {"no display_name", Route(200, R"({"user":{"id":1}})")},
        {"no id", Route(200, R"({"user":{"display_name":"A"}})")},
        {"display_name a number", Route(200, R"({"user":{"display_name":5,"id":1}})")},
        {"id a text", Route(200, R"({"user":{"display_name":"A","id":"1"}})")},
        {"id with a fraction", Route(200, R"({"user":{"display_name":"A","id":1.5}})")},
        {"id of 2^40", Route(200, R"({"user":{"display_name":"A","id":1099511627776}})")},
        {"id below -2^31", Route(200, R"({"user":{"display_name":"A","id":-2147483649}})")},
        {"id true", Route(200, R"({"user":{"display_name":"A","id":true}})")},
        {"stall", Route().stalled()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Routes and the request log start empty for each case.
        server->clear();
        server->route("/api/1/jwt/me", c.route);
        auto users = std::make_shared<Users>();
        ItchUtilities::getUser(recorder(users));
        settle();
        EXPECT_TRUE(users->seen.empty());
        // After a failure the client holds no request, so one bad reply cannot block the next
        // lookup.
        EXPECT_TRUE(static_cast<AsyncHttpClient&>(*ItchClient::client().client).idle());
    }
    // The client still works afterwards.
    server->clear();
    // -2147483648 is the smallest 32-bit int, so the lower bound is inclusive while the case one
    // below it is refused.
    server->route("/api/1/jwt/me", Route(200, R"({"user":{"display_name":"Last","id":-2147483648}})"));
    auto users = std::make_shared<Users>();
    ItchUtilities::getUser(recorder(users));
    settle();
    ASSERT_EQ(users->seen.size(), 1u);
    EXPECT_EQ(users->seen[0].second, -2147483648);
}

// getMe passes on any parsed JSON whatever the status; here the 302 body itself arrives, so the
// Location is not followed.
TEST_F(ItchLookupTest, GetMeHandsOnAnyJsonReply) {
    server->route("/api/1/jwt/me", Route(302, R"({"moved":true})").header("Location", "/x"));
    int calls = 0;
    std::string reply;
    ItchClient::getMe(kKey, [&](runtime::Dynamic v) {
        ++calls;
        reply = runtime::Json::stringify(v);
    });
    settle();
    EXPECT_EQ(calls, 1);
    // Stringifying the handed value gives back the body's text, so nothing was added or dropped.
    EXPECT_EQ(reply, R"({"moved":true})");
}

TEST_F(ItchLookupTest, TheKeyNeverShowsInErrorsOrOutput) {
    // What the lookup's request meets when it fails, read at the HTTP layer
    // (the lookup itself drops these texts).
    const int closed = TestHttpsServer::closedPort();
    struct Case {
        const char* what;
        std::string url;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"401", server->url("/api/1/jwt/me"), kKey},
        {"stall", server->url("/stall"), kKey},
        {"handshake stall", server->url("/api/1/jwt/me", "silent"), kKey},
        {"unknown authority", server->url("/api/1/jwt/me", "unknownca"), kKey},
        {"wrong name", server->url("/api/1/jwt/me", "wronghost"), kKey},
        {"nothing listening", "https://localhost:" + std::to_string(closed) + "/api/1/jwt/me", kKey},
        {"a key that would break the header", server->url("/api/1/jwt/me"), std::string(kKey) + "\r\nX: 1"},
    };
    // A request that reaches the server fails by status 401; the others fail earlier, at
    // connecting, at the handshake or while reading.
    server->route("/api/1/jwt/me", Route(401, "no"));
    server->route("/stall", Route().stalled());
    score::HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> messages;
        std::mutex mutex;
        score::HttpRequest r;
        r.url = c.url;
        // The key goes in as given, including the one carrying a line break and an extra header.
        r.headers["Authorization"] = c.key;
        // Both callbacks take the mutex, since they may run on a worker thread while the test
        // thread reads messages.
        r.success = [&](int status, std::optional<std::string>) {
            std::lock_guard<std::mutex> g(mutex);
            messages.push_back("success " + std::to_string(status));
        };
        r.error = [&](std::string message) {
            std::lock_guard<std::mutex> g(mutex);
            messages.push_back(message);
        };
        client.get(r);
        settle();
        std::lock_guard<std::mutex> g(mutex);
        // Every request ends in exactly one callback, success or error.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].find("itch-secret"), std::string::npos) << messages[0];
        // rfind from 0 tests whether the text starts with "success"; none may, so each case must
        // end in its error callback.
        EXPECT_NE(messages[0].rfind("success", 0), 0u) << "each case is a failure";
    }

    // The whole lookup, failing and succeeding, writes nothing that holds the key.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A good host, one with an unknown authority, one that stays silent and a port with nothing
    // listening.
    for (const std::string& host : {server->host(), server->host("unknownca"), server->host("silent"),
                                    "localhost:" + std::to_string(closed)}) {
        OnlineConfig::setItchHost(host);
        server->route("/api/1/jwt/me", Route(200, R"({"user":{"display_name":"A","id":1}})"));
        // No callback is given, so only what is written counts here.
        ItchUtilities::getUser(nullptr);
        settle();
    }
    // A key with a trailing line break is refused before sending; the refusal must not echo it
    // either.
    runtime::Env::set(ItchUtilities::apiKeyVariable, std::string(kKey) + "\n");
    ItchUtilities::getUser(nullptr);
    settle();
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("itch-secret"), std::string::npos) << out;
}

TEST_F(ItchLookupTest, TheLookupRunsBesideScoreRequests) {
    // Both replies wait half a second, so run one after the other the connections could not
    // overlap.
    server->route("/api/1/jwt/me", Route(200, R"({"user":{"display_name":"A","id":1}})").delayed(0.5));
    server->route("/velora/token", Route(200, "tok").delayed(0.5));
    auto users = std::make_shared<Users>();
    std::optional<std::string> token;
    ItchUtilities::getUser(recorder(users));
    score::ScoreClient::getToken([&](std::optional<std::string> t) { token = t; });
    settle();
    EXPECT_EQ(users->seen.size(), 1u);
    EXPECT_EQ(token, "tok");
    auto log = server->requests(2);
    ASSERT_EQ(log.size(), 2u);
    // Each connection opened before the other one closed: they overlapped.
    EXPECT_LT(log[0].opened, log[1].closed);
    EXPECT_LT(log[1].opened, log[0].closed);
}

// An int at most 2147483647 is accepted and 2147483648 refused; 7.0 is refused too, so the id must
// be written without a fraction part.
TEST(ItchUtilities, UserOfAcceptsOnlyATextNameAndA32BitId) {
    struct Case {
        const char* json;
        std::optional<std::pair<std::string, int>> user;
    };
    const Case cases[] = {
        {R"({"user":{"display_name":"Ann","id":7}})", std::pair<std::string, int>{"Ann", 7}},
        {R"({"user":{"display_name":"","id":0}})", std::pair<std::string, int>{"", 0}},
        {R"({"user":{"display_name":"Max","id":2147483647}})",
         std::pair<std::string, int>{"Max", 2147483647}},
        {R"({"user":{"display_name":"Big","id":2147483648}})", std::nullopt},
        {R"({"user":{"display_name":"F","id":7.0}})", std::nullopt},
        {R"({"user":{"display_name":null,"id":7}})", std::nullopt},
        {R"({"user":{"display_name":"N","id":null}})", std::nullopt},
        {R"({"user":[]})", std::nullopt},
        {R"("user")", std::nullopt},
        {"7", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto user = ItchUtilities::userOf(runtime::Json::parse(c.json));
        ASSERT_EQ(user.has_value(), c.user.has_value());
        if (user) {
            EXPECT_EQ(user->name, c.user->first);
            EXPECT_EQ(user->id, c.user->second);
        }
    }
}

TEST_F(ItchLookupTest, EachFailedLookupWritesOneLineWithoutTheKey) {
    const std::string main = server->host();
    const std::string refused = "localhost:" + std::to_string(TestHttpsServer::closedPort());
    // Every written line is "itch user lookup to", the host, this path, and then the reason,
    // ending in one line break.
    const std::string path = "/api/1/jwt/me failed: ";
    struct Case {
        const char* what;
        Route route;
        std::string host;
        std::string key;
        std::string line;          // what is written; "" for nothing
        // For the TLS case the library's own text follows the fixed start, so only that start is
        // compared and the line breaks are counted.
        bool libraryText = false;  // the line starts so, the library's text follows
    };
    const std::vector<Case> cases = {
        {"a user", Route(200, R"({"user":{"display_name":"A","id":1}})"), main, kKey, ""},
        {"401", Route(401, R"({"errors":["invalid key"]})"), main, kKey,
         "itch user lookup to " + main + path + "Http Error #401\n"},
        {"an HTML page with 200", Route(200, "<html>Sign in</html>"), main, kKey,
         "itch user lookup to " + main + path + "the reply is not JSON\n"},
        {"user null", Route(200, R"({"user":null})"), main, kKey,
         "itch user lookup to " + main + path +
             "the reply names no user with a text \"display_name\" and a 32-bit \"id\"\n"},
        {"never answered", Route().stalled(), main, kKey,
         "itch user lookup to " + main + path + "Timed out reading from " + main + "\n"},
        {"nothing listening", Route(), refused, kKey,
         "itch user lookup to " + refused + path + "Cannot connect to " + refused + ": Connection refused\n"},
        {"an unknown authority", Route(), server->host("unknownca"), kKey,
         "itch user lookup to " + server->host("unknownca") + path +
             "TLS certificate verification failed for localhost: ",
         true},
        {"a key that would break the header", Route(200, "{}"), main, std::string(kKey) + "\r\nX: 1",
         "itch user lookup to " + main + path + "Invalid value for header \"Authorization\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route("/api/1/jwt/me", c.route);
        OnlineConfig::setItchHost(c.host);
        // The key is set per case; the last case's key holds a line break.
        runtime::Env::set(ItchUtilities::apiKeyVariable, c.key);
        auto users = std::make_shared<Users>();
        testing::internal::CaptureStderr();
        ItchUtilities::getUser(recorder(users));
        settle();
        const std::string err = testing::internal::GetCapturedStderr();
        // A user arrives exactly when nothing is written; every failure writes a line and gives no
        // user.
        EXPECT_EQ(users->seen.size(), c.line.empty() ? 1u : 0u);
        if (c.libraryText) {
            // rfind from 0 equals 0 only when err begins with the expected start.
            EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, c.line);
        }
        EXPECT_EQ(err.find("itch-secret"), std::string::npos) << err;
    }
}

// A key holding a control byte is refused before anything is sent, as one
// with a line break is: one line without the key, no user, and the server
// sees nothing. A tab is refused too (HTTP allows one inside a value, but a
// key with a tab is a mistyped key). NUL cannot reach here: the environment
// ends the key there (the request writer's own test refuses it).
TEST_F(ItchLookupTest, AKeyWithAControlByteIsRefusedBeforeSending) {
    // This route would give a user, so any user seen would mean the refused key went out.
    server->route("/api/1/jwt/me", Route(200, R"({"user":{"display_name":"A","id":1}})"));
    const std::string line = "itch user lookup to " + server->host() +
                             "/api/1/jwt/me failed: Invalid value for header \"Authorization\"\n";
    struct Case {
        const char* what;
        std::string key;
    };
    const Case cases[] = {
        {"ESC", std::string(kKey) + "\x1b[31m"}, {"TAB", std::string(kKey) + "\t"},
        {"DEL", std::string(kKey) + "\x7f"},     {"CR", std::string(kKey) + "\r"},
        {"LF", std::string(kKey) + "\n"},        {"SOH first", "\x01" + std::string(kKey)},
        {"US", std::string(kKey) + "\x1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Env::set(ItchUtilities::apiKeyVariable, c.key);
        // The key is read back with its control byte intact; the refusal comes when the request is
        // built, not when the key is read.
        ASSERT_EQ(ItchUtilities::getApiKey(), c.key);
        auto users = std::make_shared<Users>();
        testing::internal::CaptureStderr();
        ItchUtilities::getUser(recorder(users));
        settle();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, line);
        EXPECT_TRUE(users->seen.empty());
    }
    // Afterwards the server holds only the good lookup, so none of the refused keys reached it.
    expectOnlyTheNextLookupReachesTheServer();
}

TEST_F(ItchLookupTest, FailuresOfBothClientsAtOnceWriteOneWholeLineEach) {
    // Four requests on two clients, whose workers fail at the same time.
    const std::string refused = "localhost:" + std::to_string(TestHttpsServer::closedPort());
    // Both clients fail the same way against a port with nothing listening, so their workers fail
    // at about the same time.
    OnlineConfig::setItchHost(refused);
    OnlineConfig::setScoreHost(refused);
    const std::string reason = " failed: Cannot connect to " + refused + ": Connection refused";
    const auto main = std::this_thread::get_id();
    std::vector<std::string> lines;
    bool onMain = true;
    // The log's trace function is swapped for one that records each line and its thread, then
    // restored before the checks.
    auto saved = orb::OrbG::log->_standardTraceFunction;
    orb::OrbG::log->_standardTraceFunction = [&](const std::string& text) {
        lines.push_back(text);
        onMain = onMain && std::this_thread::get_id() == main;
    };
    testing::internal::CaptureStderr();
    ItchUtilities::getUser(nullptr);
    score::ScoreClient::getToken(nullptr);
    score::ScoreClient::listScores(nullptr);
    score::ScoreClient::submit("tok", "Ann", 1, nullptr, "null");
    settle();
    const std::string err = testing::internal::GetCapturedStderr();
    orb::OrbG::log->_standardTraceFunction = saved;
    // Nothing goes to stderr directly; every failure line passes through the engine's log.
    EXPECT_EQ(err, "") << "every line goes through the engine's log";
    EXPECT_TRUE(onMain);
    // The four workers fail in no set order, so lines are sorted before being compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Score list request to " + refused + "/velora" + reason,
                         "Score submission to " + refused + "/velora" + reason,
                         "Score token request to " + refused + "/velora/token" + reason,
                         "itch user lookup to " + refused + "/api/1/jwt/me" + reason,
                     }));
}

}  // namespace
