#pragma once
// Runs tools/https_test_server.py for one test: a local HTTPS server on
// 127.0.0.1 with a throw-away certificate authority, whose answers the test
// scripts per path and whose received requests it can read back.
//
// The server stops when this object is destroyed, and also when the test
// program dies (it ends when its standard input closes).
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace orbtest {

struct Route {
    Route() = default;
    Route(int status, std::string body, std::string framing = "length")
        : status(status), body(std::move(body)), framing(std::move(framing)) {}
    Route& header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Route& chunkSize(int n) { return chunk = n, *this; }
    Route& cutAt(int n) { return cut = n, *this; }
    Route& delayed(double seconds) { return delay = seconds, *this; }
    Route& bodyDelayed(double seconds) { return bodyDelay = seconds, *this; }
    Route& stalled() { return stall = true, *this; }
    Route& trickled(double secondsPerByte, bool bodyOnly = false) {
        trickle = secondsPerByte;
        trickleBody = bodyOnly;
        return *this;
    }
    Route& endlessTrailers() { return endless = true, *this; }

    int status = 200;
    std::string reason;  // empty: "OK" below 400, else "Error"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string framing = "length";  // "length", "chunked", "close" or "none"
    int chunk = 7;                   // chunk size when chunked
    double delay = 0;                // seconds before answering
    double bodyDelay = 0;            // seconds between head and body
    int cut = -1;                    // send only this many body bytes, then close
    bool stall = false;              // never answer
    double trickle = 0;              // send everything one byte at a time, this many seconds apart
    bool trickleBody = false;        // trickle the body only, after the whole head
    bool endless = false;            // chunked: trailer lines after the last chunk, without end
};

struct Recorded {
    std::string listener;  // "main", "wronghost", "unknownca", "plain", "silent"
    std::string method;
    std::string target;
    std::string raw;  // the request bytes as received
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string handshakeError;
    double opened = 0;      // server clock, seconds
    double responded = -1;  // when the answer started (after any delay)
    double closed = 0;
};

class TestHttpsServer {
public:
    TestHttpsServer();  // throws std::runtime_error when the server cannot start
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    const std::string& caFile() const { return caFile_; }
    int port(const std::string& listener = "main") const;
    // "https://localhost:<port>" + pathAndQuery.
    std::string url(const std::string& pathAndQuery, const std::string& listener = "main") const;
    // "localhost:<port>", for settings that take a host.
    std::string host(const std::string& listener = "main") const;

    void route(const std::string& path, const Route& route);
    // The connections that have ended, after waiting up to `timeoutSec` for at
    // least `atLeast` of them.
    std::vector<Recorded> requests(std::size_t atLeast = 0, double timeoutSec = 5);
    void clear();

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    std::string command(const std::string& jsonLine);
    std::string readLine(int timeoutMs);

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    std::string buffered_;
    std::string caFile_;
    std::vector<std::pair<std::string, int>> ports_;
};

}  // namespace orbtest
