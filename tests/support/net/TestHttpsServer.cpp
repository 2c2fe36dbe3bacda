/*
 * Starts a Python HTTPS server as a child with posix_spawn and talks to it over two pipes, one
 * JSON object per line: commands go to its standard input, replies come from its standard output.
 * The constructor reads a first line naming the CA file and the port of each listener. route,
 * requests and clear each send one command through command() and wait for one reply line from
 * readLine(), which keeps any bytes past a line end in buffered_ for the next call. The destructor
 * asks the server to quit, waits about two seconds, then kills it.
 */
#include "support/net/TestHttpsServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "support/SourcePaths.h"

extern char** environ;

namespace orbtest {

namespace {

// Characters outside the alphabet, such as '=' padding and line ends, are skipped. Bits gather six
// at a time and a byte comes out whenever eight are ready. Example: values 19 then 16 give bits
// 1232 and count 12, so (1232 >> 4) & 0xff = 77 comes out and count drops to 4. High bits of the
// unsigned accumulator may wrap, but the mask keeps each output byte right.
std::string decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

}  // namespace

TestHttpsServer::TestHttpsServer() {
    // A server that died must fail the test, not kill the test program.
    ::signal(SIGPIPE, SIG_IGN);

    // `in` carries commands to the child's standard input and `out` brings its output back.
    // O_CLOEXEC keeps other spawned programs from inheriting them, while the dup2 copies on 0 and
    // 1 stay open in the child.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string script = toolPath("https_test_server.py");
    // posix_spawn takes non-const char pointers, hence the arrays.
    char python[] = "/usr/bin/python3";
    char* argv[] = {python, script.data(), nullptr};
    int rc = ::posix_spawn(&pid_, python, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toServer_ = in[1];
    fromServer_ = out[0];
    // pid_ is reset so no unrelated process id is kept.
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start /usr/bin/python3: ") + std::strerror(rc));
    }

    // An empty line here means timeout or end-of-file; malformed JSON makes parse throw.
    std::string hello = readLine(30000);
    if (hello.empty()) throw std::runtime_error("the test HTTPS server did not start");
    auto j = nlohmann::json::parse(hello);
    caFile_ = j.at("ca").get<std::string>();
    // Listeners keep the order of the hello object; port() searches them linearly.
    for (auto& [name, port] : j.at("ports").items()) ports_.emplace_back(name, port.get<int>());
}

TestHttpsServer::~TestHttpsServer() {
    if (toServer_ >= 0) {
        // sizeof counts the terminating NUL, which is not sent.
        static const char quit[] = "{\"cmd\":\"quit\"}\n";
        (void)!::write(toServer_, quit, sizeof quit - 1);
        ::close(toServer_);
    }
    if (pid_ > 0) {
        // Give it a moment to remove its directory, then make sure it is gone.
        for (int i = 0; i < 100; ++i) {
            // WNOHANG polls without blocking; 100 tries 20 ms apart give about two seconds before
            // SIGKILL.
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    if (fromServer_ >= 0) ::close(fromServer_);
}

// Returns the next line without its '\n'. The deadline covers every poll and read together. A
// timeout, poll error, end-of-file or read error all return "", just like an empty line.
std::string TestHttpsServer::readLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fromServer_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        // A signal interrupting poll is not a failure; the loop retries with the time still left.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return "";
        char buf[65536];
        ssize_t n = ::read(fromServer_, buf, sizeof buf);
        if (n <= 0) return "";
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

// Partial writes are resumed. With SIGPIPE ignored, a dead server shows up here as a write error
// rather than ending the program.
std::string TestHttpsServer::command(const std::string& jsonLine) {
    std::string line = jsonLine + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(toServer_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the test HTTPS server has gone");
        done += static_cast<std::size_t>(n);
    }
    // The long limit leaves room for log commands, which wait on the server side for up to their
    // own timeout.
    std::string reply = readLine(60000);
    if (reply.empty()) throw std::runtime_error("the test HTTPS server did not answer");
    return reply;
}

int TestHttpsServer::port(const std::string& listener) const {
    for (const auto& [name, port] : ports_) {
        if (name == listener) return port;
    }
    throw std::runtime_error("no listener " + listener);
}

std::string TestHttpsServer::host(const std::string& listener) const {
    return "localhost:" + std::to_string(port(listener));
}

std::string TestHttpsServer::url(const std::string& pathAndQuery, const std::string& listener) const {
    return "https://" + host(listener) + pathAndQuery;
}

// Optional keys are sent only when set, so the server applies its own defaults otherwise.
void TestHttpsServer::route(const std::string& path, const Route& route) {
    nlohmann::json j;
    j["cmd"] = "route";
    j["path"] = path;
    j["status"] = route.status;
    if (!route.reason.empty()) j["reason"] = route.reason;
    j["headers"] = nlohmann::json::array();
    for (const auto& [name, value] : route.headers) j["headers"].push_back({name, value});
    j["body"] = route.body;
    j["framing"] = route.framing;
    j["chunk"] = route.chunk;
    if (route.delay > 0) j["delay"] = route.delay;
    if (route.bodyDelay > 0) j["body_delay"] = route.bodyDelay;
    if (route.cut >= 0) j["cut"] = route.cut;
    if (route.stall) j["stall"] = true;
    if (route.trickle > 0) j["trickle"] = route.trickle;
    if (route.trickleBody) j["trickle_body"] = true;
    if (route.endless) j["trailers"] = "endless";
    command(j.dump());
}

// Missing fields in a record take empty or zero values; responded falls back to -1.
std::vector<Recorded> TestHttpsServer::requests(std::size_t atLeast, double timeoutSec) {
    nlohmann::json j = {{"cmd", "log"}, {"min", atLeast}, {"timeout", timeoutSec}};
    auto reply = nlohmann::json::parse(command(j.dump()));
    std::vector<Recorded> out;
    for (const auto& r : reply.at("requests")) {
        Recorded rec;
        rec.listener = r.value("listener", "");
        rec.method = r.value("method", "");
        rec.target = r.value("target", "");
        rec.raw = decodeBase64(r.value("raw_b64", ""));
        rec.body = decodeBase64(r.value("body_b64", ""));
        if (r.contains("headers")) {
            for (const auto& h : r["headers"])
                rec.headers.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
        }
        rec.handshakeError = r.value("handshake_error", "");
        rec.opened = r.value("opened", 0.0);
        rec.responded = r.value("responded", -1.0);
        rec.closed = r.value("closed", 0.0);
        out.push_back(std::move(rec));
    }
    return out;
}

void TestHttpsServer::clear() { command("{\"cmd\":\"clear\"}"); }

// Binding to port 0 lets the kernel choose a free loopback port, which getsockname reads back
// before the socket is closed.
int TestHttpsServer::closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(s);  // bound but never listening: connections are refused
    return port;
}

}  // namespace orbtest
