// The score client against the local HTTPS server: the exact bytes of its
// three requests, what each reply becomes, and that every request ends in
// exactly one callback on the main thread (here: the test's own thread, which
// runs the hand-over as the main loop would).
#include "game/score/ScoreClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/score/AsyncHttpClient.h"
#include "game/score/Handover.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/net/HttpSettings.h"
#include "runtime/Json.h"
#include "support/net/HttpsServerTest.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"

namespace {

using hostkit::net::HttpSettings;
using orbtest::Route;
using orbtest::TestHttpsServer;
using score::AsyncHttpClient;
using score::Handover;
using score::OnlineConfig;
using score::ScoreClient;

// What one callback saw: how often it ran, on which thread, with what.
template <class T>
struct Seen {
    int calls = 0;
    bool onMainThread = true;
    std::optional<T> value;
};

template <class T>
auto recorder(const std::shared_ptr<Seen<T>>& seen) {
    const auto main = std::this_thread::get_id();
    return [seen, main](T v) {
        ++seen->calls;
        seen->onMainThread = seen->onMainThread && std::this_thread::get_id() == main;
        seen->value = std::move(v);
    };
}

void settle() { settleOnlineRequests(); }

// What standard error received while `start` made its requests and they
// ended and were handed over.
std::string stderrOf(const std::function<void()>& start) {
    testing::internal::CaptureStderr();
    start();
    settle();
    return testing::internal::GetCapturedStderr();
}

class ScoreClientTest : public orbtest::HttpsServerTest<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(useServer(1000));
        OnlineConfig::setScoreHost(server->host());
    }
    void TearDown() override {
        settle();
        ScoreClient::setClock(nullptr);
        OnlineConfig::reset();
        restoreHttpSettings();
    }

    std::string hostLine() const { return "Host: " + server->host() + "\r\n"; }
};

TEST_F(ScoreClientTest, TokenRequestBytesAndReplies) {
    struct Case {
        const char* what;
        Route route;
        std::string listener;  // "" is the main listener
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"200 with a body", Route(200, "tok-42"), "", "tok-42"},
        {"200 empty", Route(200, ""), "", ""},
        {"chunked", Route(200, "tok-chunked-0123456789", "chunked"), "", "tok-chunked-0123456789"},
        {"302 with a body, not followed", Route(302, "moved").header("Location", "/elsewhere"), "", "moved"},
        {"404", Route(404, "no such thing"), "", std::nullopt},
        {"500", Route(500, "oops"), "", std::nullopt},
        {"cut mid-body", Route(200, "tok-0123456789").cutAt(4), "", std::nullopt},
        {"stall after the handshake", Route().stalled(), "", std::nullopt},
        {"stall in the handshake", Route(), "silent", std::nullopt},
        {"untrusted certificate", Route(), "unknownca", std::nullopt},
        {"nothing listening", Route(), "closed", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route("/velora/token", c.route);
        if (c.listener == "closed") {
            OnlineConfig::setScoreHost("localhost:" + std::to_string(TestHttpsServer::closedPort()));
        } else {
            OnlineConfig::setScoreHost(server->host(c.listener.empty() ? "main" : c.listener));
        }
        auto seen = std::make_shared<Seen<std::optional<std::string>>>();
        ScoreClient::getToken(recorder(seen));
        settle();
        EXPECT_EQ(seen->calls, 1);
        EXPECT_TRUE(seen->onMainThread);
        ASSERT_TRUE(seen->value.has_value());
        EXPECT_EQ(*seen->value, c.expected);
    }
    // The request line and headers, exactly.
    server->clear();
    OnlineConfig::setScoreHost(server->host());
    server->route("/velora/token", Route(200, "t"));
    ScoreClient::getToken(nullptr);
    settle();
    auto log = server->requests(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].raw, "GET /velora/token HTTP/1.1\r\n" + hostLine() + "Connection: close\r\n\r\n");
}

TEST_F(ScoreClientTest, FromIsUtcMinus120DaysEncodedExactly) {
    struct Case {
        double clockMs;  // the clock reading, UTC
        const char* from;
        const char* query;
    };
    const Case cases[] = {
        // 2027-03-01 09:05:07.9: across the year's end; the fraction dropped, not rounded.
        {1803891907900.0, "2026-11-01 09:05:07", "from=2026-11-01%2009%3A05%3A07"},
        // 2026-12-14 02:00:00.25: across month boundaries.
        {1797213600250.0, "2026-08-16 02:00:00", "from=2026-08-16%2002%3A00%3A00"},
        // 2028-06-28 12:00:00: back to the leap day.
        {1845806400000.0, "2028-02-29 12:00:00", "from=2028-02-29%2012%3A00%3A00"},
    };
    server->route("/velora", Route(200, "[]"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(ScoreClient::fromText(c.clockMs), c.from);
        server->clear();
        server->route("/velora", Route(200, "[]"));
        const double reading = c.clockMs;
        ScoreClient::setClock([reading] { return reading; });
        ScoreClient::listScores(nullptr);
        settle();
        auto log = server->requests(1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].raw, "GET /velora?" + std::string(c.query) + " HTTP/1.1\r\n" + hostLine() +
                                  "Connection: close\r\n\r\n");
    }
}

TEST_F(ScoreClientTest, ListReplies) {
    struct Case {
        const char* what;
        Route route;
        bool list;            // a list is expected
        std::size_t entries;  // with this many entries
    };
    const std::vector<Case> cases = {
        {"[]", Route(200, "[]"), true, 0},
        {"a list", Route(200, R"([{"name":"Ann","value":120,"supporter":true},{"name":"Bo","value":7.5},3])"),
         true, 3},
        {"a list, chunked", Route(200, R"([{"name":"Ann","value":1}])", "chunked"), true, 1},
        {"{}", Route(200, "{}"), false, 0},
        {"null", Route(200, "null"), false, 0},
        {"a text", Route(200, R"("[]")"), false, 0},
        {"an HTML page", Route(200, "<!DOCTYPE html><html><body>Bad gateway</body></html>"), false, 0},
        {"an empty body", Route(200, ""), false, 0},
        {"a list cut short", Route(200, R"([{"name":"Ann"},)"), false, 0},
        {"500 with a list", Route(500, "[]"), false, 0},
        {"stall", Route().stalled(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route("/velora", c.route);
        auto seen = std::make_shared<Seen<std::optional<runtime::DynArray>>>();
        ScoreClient::listScores(recorder(seen));
        settle();
        EXPECT_EQ(seen->calls, 1);
        EXPECT_TRUE(seen->onMainThread);
        ASSERT_TRUE(seen->value.has_value());
        ASSERT_EQ(seen->value->has_value(), c.list);
        if (c.list) {
            EXPECT_EQ((*seen->value)->size(), c.entries);
        }
    }
    // Entries come unchanged, whatever they hold.
    server->clear();
    server->route("/velora",
                  Route(200, R"([{"name":"Ann","value":120,"supporter":true},{"name":"Bo","value":7.5},3])"));
    auto seen = std::make_shared<Seen<std::optional<runtime::DynArray>>>();
    ScoreClient::listScores(recorder(seen));
    settle();
    ASSERT_TRUE(seen->value && *seen->value);
    const runtime::DynArray& list = **seen->value;
    EXPECT_EQ(runtime::Json::stringify(runtime::Dynamic(list)),
              R"([{"name":"Ann","value":120,"supporter":true},{"name":"Bo","value":7.5},3])");
}

TEST_F(ScoreClientTest, ListRepliesAreBoundedWhileTheyAreRead) {
    // Up to the bound a reply is read as it is, long names and all (the list
    // screen cuts what it shows); past it the reply is refused as it arrives,
    // whatever its framing.
    const std::string entry100k = R"({"name":")" + std::string(100000, 'n') + R"(","value":1})";
    const std::string entry1m = R"({"name":")" + std::string(1000000, 'm') + R"(","value":2})";
    const std::string threeMegabytes = "[" + entry1m + "," + entry1m + "," + entry1m + "]";
    const std::size_t bound = ScoreClient::listBodyBytes;
    // One text member filling the body to the byte: ["xx...x"].
    auto filled = [](std::size_t bytes) { return "[\"" + std::string(bytes - 4, 'x') + "\"]"; };
    struct Case {
        const char* what;
        Route route;
        bool list;
    };
    const std::vector<Case> cases = {
        {"a 100 KB name among others", Route(200, "[" + entry100k + R"(,{"name":"Bo","value":2}])"), true},
        {"a 1 MB name", Route(200, "[" + entry1m + "]", "chunked").chunkSize(65536), true},
        {"exactly the bound", Route(200, filled(bound)), true},
        {"a byte over the bound", Route(200, filled(bound + 1)), false},
        {"3 MB, its length given", Route(200, threeMegabytes), false},
        {"3 MB, chunked", Route(200, threeMegabytes, "chunked").chunkSize(65536), false},
        {"3 MB, to the connection's end", Route(200, threeMegabytes, "close"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route("/velora", c.route);
        auto seen = std::make_shared<Seen<std::optional<runtime::DynArray>>>();
        ScoreClient::listScores(recorder(seen));
        settle();
        EXPECT_EQ(seen->calls, 1);
        ASSERT_TRUE(seen->value.has_value());
        EXPECT_EQ(seen->value->has_value(), c.list);
    }
}

TEST_F(ScoreClientTest, ANameIsSentWithAtMostTheFieldsCharacters) {
    const std::string east = "\xE6\x9D\xB1";  // one character, three bytes
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* what;
        std::string name;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ordinary", "Velora", "Velora"},
        {"20 characters", std::string(20, 'a'), std::string(20, 'a')},
        {"21 characters", std::string(21, 'a'), std::string(20, 'a')},
        {"1 MB", std::string(1 << 20, 'a'), std::string(20, 'a')},
        {"characters, not bytes", times(east, 25), times(east, 20)},
        {"bad bytes count one each", times("\xFF", 25), times("\xEF\xBF\xBD", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared whole, reported by size: a megabyte is no message.
        const std::string sent = ScoreClient::sentName(c.name);
        EXPECT_TRUE(sent == c.sent) << sent.size() << " bytes sent";
        EXPECT_EQ(ScoreClient::proof("t", c.name), ScoreClient::proof("t", c.sent));
        const std::string body = ScoreClient::submissionBody("t", c.name, 1, "null");
        EXPECT_TRUE(body == ScoreClient::submissionBody("t", c.sent, 1, "null")) << body.size() << " bytes";
    }

    // On the wire: a 1 MB name goes as its first 20 characters.
    server->route("/velora", Route(200, ""));
    auto seen = std::make_shared<Seen<bool>>();
    ScoreClient::submit("tok", std::string(1 << 20, 'z'), 5, recorder(seen), "null");
    settle();
    EXPECT_EQ(seen->value, true);
    auto log = server->requests(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].body == R"({"proof":")" + ScoreClient::proof("tok", std::string(20, 'z')) +
                                   R"(","itchUserId":"null","token":"tok","value":5,"name":")" +
                                   std::string(20, 'z') + R"("})")
        << log[0].body.size() << " bytes: " << log[0].body.substr(0, 200);
}

TEST_F(ScoreClientTest, SubmissionBodyAndProof) {
    // Proofs computed independently (MD5 of the UTF-8 bytes of token + name).
    struct Case {
        std::optional<std::string> token;
        std::string name;
        int value;
        std::string itchUserId;
        std::string body;
    };
    const Case cases[] = {
        {"tok-42", "Ann \"the \\ Ace\"", 1234, "98765",
         R"({"proof":"707bb01e22ab871c8b21b935890f3d73","itchUserId":"98765","token":"tok-42","value":1234,)"
         R"("name":"Ann \"the \\ Ace\""})"},
        {std::nullopt, "anonymous", -5, "null",
         R"({"proof":"f4965a6c3dc6ccf0943f937130d40dd4","itchUserId":"null","token":null,"value":-5,"name":"anonymous"})"},
        {std::nullopt, "Zo\xC3\xAB \xE6\x9D\xB1", 0, "null",
         R"({"proof":"17597e80ad7a060e2c7cce5c7ded763f","itchUserId":"null","token":null,"value":0,)"
         "\"name\":\"Zo\xC3\xAB \xE6\x9D\xB1\"}"},
        // A byte that is not UTF-8 becomes U+FFFD in the name and in its proof alike.
        {std::nullopt, "\xFF", 1, "null",
         R"({"proof":"47edc73f269fe979e5e6213a5fc6ef9b","itchUserId":"null","token":null,"value":1,)"
         "\"name\":\"\xEF\xBF\xBD\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScoreClient::submissionBody(c.token, c.name, c.value, c.itchUserId), c.body);
    }
    EXPECT_EQ(ScoreClient::proof(std::nullopt, ""), "37a6259cc0c1dae299a7866489dff0bd");  // MD5("null")
    EXPECT_EQ(ScoreClient::submissionBody("a", "\n\t\x01", 2147483647, "1"),
              R"({"proof":")" + ScoreClient::proof("a", "\n\t\x01") +
                  R"(","itchUserId":"1","token":"a","value":2147483647,"name":"\n\t\u0001"})");
}

TEST_F(ScoreClientTest, SubmissionOnTheWireAndItsResults) {
    server->route("/velora", Route(201, "ignored"));
    auto seen = std::make_shared<Seen<bool>>();
    ScoreClient::submit("tok-42", "Ann \"the \\ Ace\"", 1234, recorder(seen), "98765");
    settle();
    EXPECT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->value, true);
    auto log = server->requests(1);
    ASSERT_EQ(log.size(), 1u);
    const std::string body =
        R"({"proof":"707bb01e22ab871c8b21b935890f3d73","itchUserId":"98765","token":"tok-42","value":1234,)"
        R"("name":"Ann \"the \\ Ace\""})";
    EXPECT_EQ(log[0].raw, "POST /velora HTTP/1.1\r\n" + hostLine() +
                              "Connection: close\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nContent-Type: application/json\r\n\r\n" + body);

    struct Case {
        const char* what;
        Route route;
        std::string listener;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"200", Route(200, ""), "main", true},
        {"299", Route(299, ""), "main", true},
        {"302", Route(302, "").header("Location", "/x"), "main", false},
        {"404", Route(404, "no"), "main", false},
        {"500 with a slow body", Route(500, "slow error page").bodyDelayed(2), "main", false},
        {"stall", Route().stalled(), "main", false},
        {"wrong certificate name", Route(), "wronghost", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route("/velora", c.route);
        OnlineConfig::setScoreHost(server->host(c.listener));
        auto result = std::make_shared<Seen<bool>>();
        ScoreClient::submit(std::nullopt, "anonymous", 10, recorder(result), "null");
        settle();
        EXPECT_EQ(result->calls, 1);
        EXPECT_TRUE(result->onMainThread);
        EXPECT_EQ(result->value, c.expected);
    }
}

TEST_F(ScoreClientTest, RequestsMadeTogetherRunOneAfterAnotherAndDeliverInOrder) {
    server->route("/velora/token", Route(200, "tok").delayed(0.3));
    server->route("/velora", Route(200, "[]"));
    std::vector<std::string> order;
    ScoreClient::getToken([&](std::optional<std::string>) { order.push_back("token"); });
    ScoreClient::listScores([&](std::optional<runtime::DynArray>) { order.push_back("list"); });
    ScoreClient::submit(
        "tok", "n", 1, [&](bool) { order.push_back("submit"); }, "null");
    EXPECT_TRUE(order.empty()) << "nothing completes before the main thread takes the results";
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"token", "list", "submit"}));
    auto log = server->requests(3);
    ASSERT_EQ(log.size(), 3u);
    std::sort(log.begin(), log.end(), [](const auto& a, const auto& b) { return a.opened < b.opened; });
    EXPECT_EQ(log[0].target, "/velora/token");
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_GE(log[i].opened, log[i - 1].closed) << "request " << i << " overlapped the one before";
}

TEST_F(ScoreClientTest, EachFailedRequestWritesOneLineNamingItWhereAndWhy) {
    const std::string main = server->host();
    const std::string untrusted = server->host("unknownca");
    const std::string refused = "localhost:" + std::to_string(TestHttpsServer::closedPort());
    enum class Kind { Token, List, Submit };
    struct Case {
        const char* what;
        Kind kind;
        Route route;
        std::string host;
        std::string line;          // what is written; "" for nothing
        bool libraryText = false;  // the line starts so, the library's text follows
        int requestTimeoutMs = 0;  // the whole request's limit; 0 leaves it
    };
    const std::string token = "Score token request to ", list = "Score list request to ",
                      submission = "Score submission to ";
    const std::vector<Case> cases = {
        {"token answered", Kind::Token, Route(200, "t"), main, ""},
        {"token refused", Kind::Token, Route(), refused,
         token + refused + "/velora/token failed: Cannot connect to " + refused + ": Connection refused\n"},
        {"token 404", Kind::Token, Route(404, "no"), main,
         token + main + "/velora/token failed: Http Error #404\n"},
        {"list answered", Kind::List, Route(200, "[]"), main, ""},
        {"list from an unknown authority", Kind::List, Route(), untrusted,
         list + untrusted + "/velora failed: TLS certificate verification failed for localhost: ", true},
        {"list never answered", Kind::List, Route().stalled(), main,
         list + main + "/velora failed: Timed out reading from " + main + "\n"},
        {"list past the whole request's limit", Kind::List, Route(200, "[]").trickled(0.05), main,
         list + main + "/velora failed: Timed out: the request to " + main + " took longer than 500 ms\n",
         false, 500},
        {"list reply {}", Kind::List, Route(200, "{}"), main,
         list + main + "/velora failed: the reply is not a JSON array\n"},
        {"list reply an HTML page", Kind::List, Route(200, "<html>Bad gateway</html>"), main,
         list + main + "/velora failed: the reply is not JSON\n"},
        {"list 503", Kind::List, Route(503, "[]"), main, list + main + "/velora failed: Http Error #503\n"},
        {"submission answered 201", Kind::Submit, Route(201, ""), main, ""},
        {"submission 500", Kind::Submit, Route(500, "oops"), main,
         submission + main + "/velora failed: Http Error #500\n"},
        {"submission 302", Kind::Submit, Route(302, "").header("Location", "/x"), main,
         submission + main + "/velora failed: Http Error #302\n"},
        {"submission refused", Kind::Submit, Route(), refused,
         submission + refused + "/velora failed: Cannot connect to " + refused + ": Connection refused\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        server->route(c.kind == Kind::Token ? "/velora/token" : "/velora", c.route);
        OnlineConfig::setScoreHost(c.host);
        HttpSettings s = HttpSettings::current();
        const HttpSettings before = s;
        if (c.requestTimeoutMs) s.requestTimeoutMs = c.requestTimeoutMs;
        HttpSettings::set(s);
        int calls = 0;
        const std::string err = stderrOf([&] {
            switch (c.kind) {
                case Kind::Token:
                    ScoreClient::getToken([&](std::optional<std::string>) { ++calls; });
                    break;
                case Kind::List:
                    ScoreClient::listScores([&](std::optional<runtime::DynArray>) { ++calls; });
                    break;
                case Kind::Submit:
                    ScoreClient::submit(
                        "tok", "Ann", 5, [&](bool) { ++calls; }, "null");
                    break;
            }
        });
        HttpSettings::set(before);
        EXPECT_EQ(calls, 1);
        if (c.libraryText) {
            EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(err.back(), '\n') << err;
        } else {
            EXPECT_EQ(err, c.line);
        }
    }
}

TEST_F(ScoreClientTest, AFailedSubmissionsLineShowsNeitherItsTokenNorItsProof) {
    const std::string token = "run-token-SECRET-5b2e90";
    const std::string proof = ScoreClient::proof(token, "Ann");
    server->route("/velora", Route(500, "no"));
    struct Case {
        const char* what;
        std::string host;
    };
    const std::vector<Case> cases = {
        {"an error status", server->host()},
        {"an unknown authority", server->host("unknownca")},
        {"the wrong certificate name", server->host("wronghost")},
        {"nothing listening", "localhost:" + std::to_string(TestHttpsServer::closedPort())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineConfig::setScoreHost(c.host);
        std::optional<bool> ok;
        const std::string err = stderrOf([&] {
            ScoreClient::submit(
                token, "Ann", 99, [&](bool v) { ok = v; }, "123");
        });
        EXPECT_EQ(ok, false);
        EXPECT_EQ(err.rfind("Score submission to " + c.host + "/velora failed: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find("SECRET"), std::string::npos) << err;
        EXPECT_EQ(err.find(proof), std::string::npos) << err;
    }
    // The request that failed with its status did carry both.
    auto log = server->requests(1);
    auto sent = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.listener == "main"; });
    ASSERT_NE(sent, log.end());
    EXPECT_NE(sent->body.find(token), std::string::npos);
    EXPECT_NE(sent->body.find(proof), std::string::npos);
}

}  // namespace
