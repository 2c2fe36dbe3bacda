#pragma once
// A test fixture over a local HTTPS server that the suite's tests share: the
// server starts once for the suite, and each test that calls useServer()
// finds it without routes or a request log and trusted by the platform's
// HTTPS settings: ASSERT_TRUE(useServer(timeoutMs)). restoreHttpSettings() puts the defaults back.
//
//   class ScoreTest : public orbtest::HttpsServerTest<> { ... };
//   class ScreenTest : public orbtest::HttpsServerTest<MenuFixture> { ... };
#include <gtest/gtest.h>

#include <memory>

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
    static void restoreHttpSettings() {
        hostkit::net::HttpSettings::set(hostkit::net::HttpSettings::defaults());
    }

    static inline std::unique_ptr<TestHttpsServer> server;
};

}  // namespace orbtest
