#pragma once
// A test fixture over a local HTTPS server that the suite's tests share: the
// server starts once for the suite, and each test that calls useServer()
// finds it without routes or a request log and trusted by the platform's
// HTTPS settings: ASSERT_TRUE(useServer(timeoutMs)). restoreHttpSettings() puts the defaults back.
//
//   class ScoreTest : public orbtest::HttpsServerTest<> { ... };
//   class ScreenTest : public orbtest::HttpsServerTest<MenuFixture> { ... };
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "hostkit/net/Http.h"
#include "hostkit/net/HttpSettings.h"
#include "support/net/TestHttpsServer.h"

namespace orbtest {

template <class Base = ::testing::Test>
class HttpsServerTest : public Base {
protected:
    static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    // Clears the server's routes and log, and trusts its authority, with
    // `timeoutMs` as the limit of each read. Fails when the server did not
    // start: ASSERT_TRUE(useServer(...)).
    static ::testing::AssertionResult useServer(int timeoutMs) {
        if (!server) return ::testing::AssertionFailure() << "the test server did not start";
        server->clear();
        hostkit::net::HttpSettings s = hostkit::net::HttpSettings::defaults();
        s.caFile = server->caFile();
        s.timeoutMs = timeoutMs;
        hostkit::net::HttpSettings::set(s);
        return ::testing::AssertionSuccess();
    }
    // Every request the server has seen, for checks that something was not
    // sent: a request of its own to /mark goes last, and once the server has
    // logged it, whatever reached the server before is logged too. (The mark
    // is left out of the list.)
    static std::vector<Recorded> requestsUpToAMark() {
        hostkit::net::Http mark(server->url("/mark"));
        mark.request(false);
        std::vector<Recorded> log;
        for (std::size_t n = 1;; ++n) {
            log = server->requests(n);
            const bool marked =
                std::any_of(log.begin(), log.end(), [](const Recorded& r) { return r.target == "/mark"; });
            if (marked || log.size() < n) break;
        }
        log.erase(
            std::remove_if(log.begin(), log.end(), [](const Recorded& r) { return r.target == "/mark"; }),
            log.end());
        return log;
    }
    static void restoreHttpSettings() {
        hostkit::net::HttpSettings::set(hostkit::net::HttpSettings::defaults());
    }

    static inline std::unique_ptr<TestHttpsServer> server;
};

}  // namespace orbtest
