#include "native/net/TlsConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "native/net/NetError.h"
#include "native/net/Resolver.h"
#include "runtime/Exception.h"
#include "runtime/File.h"

namespace native::net {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string tlsText(int code) {
    char buf[256];
    mbedtls_strerror(code, buf, sizeof buf);
    return buf;
}

// "line one\nline two\n" -> "line one; line two"
std::string joinLines(const char* text) {
    std::string out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            if (!cur.empty()) out += (out.empty() ? "" : "; ") + cur;
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) out += (out.empty() ? "" : "; ") + cur;
    return out;
}

bool ipLiteral(const std::string& host) {
    unsigned char buf[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), buf) == 1 || ::inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

}  // namespace

struct TlsConnection::Impl {
    int fd = -1;
    int timeoutMs = 10000;
    int requestTimeoutMs = 0;            // 0: no limit on the whole request
    SteadyClock::time_point requestEnd;  // when the whole request must have ended
    SteadyClock::time_point deadline;    // of the current phase, never past requestEnd
    bool requestBound = false;           // the phase ends with the request's limit
    bool timedOut = false;
    bool sessionOpen = false;
    std::string peer;  // "host:port" for messages

    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_x509_crt roots;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;

    Impl() {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        mbedtls_x509_crt_init(&roots);
        mbedtls_ssl_config_init(&config);
        mbedtls_ssl_init(&ssl);
    }
    ~Impl() {
        closeSocket();
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&config);
        mbedtls_x509_crt_free(&roots);
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }

    void closeSocket() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void startPhase(int ms) {
        deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
        requestBound = requestTimeoutMs > 0 && requestEnd <= deadline;
        if (requestBound) deadline = requestEnd;
        timedOut = false;
    }

    // The error for a time-out while doing `what` ("reading from host:port"):
    // the whole request's limit when that is what passed, else the phase's.
    NetError timeout(const std::string& what) const {
        if (requestBound) {
            return NetError("Timed out: the request to " + peer + " took longer than " +
                            std::to_string(requestTimeoutMs) + " ms");
        }
        return NetError("Timed out " + what);
    }

    // Milliseconds left before the current deadline, rounded up (0 when passed).
    int remainingMs() const {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

    // Waits until the socket is ready for `events`; false when the time is up.
    bool waitFor(short events) {
        for (;;) {
            pollfd p{fd, events, 0};
            int r = ::poll(&p, 1, remainingMs());
            if (r > 0) return true;
            if (r == 0) {
                timedOut = true;
                return false;
            }
            if (errno != EINTR) return true;  // let the following call report the error
        }
    }

    static int send(void* ctx, const unsigned char* buf, size_t len) {
        auto* self = static_cast<Impl*>(ctx);
        for (;;) {
            ssize_t n = ::send(self->fd, buf, len, MSG_NOSIGNAL);
            if (n >= 0) return static_cast<int>(n);
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!self->waitFor(POLLOUT)) return MBEDTLS_ERR_SSL_TIMEOUT;
                continue;
            }
            if (errno == EPIPE || errno == ECONNRESET) return MBEDTLS_ERR_NET_CONN_RESET;
            return MBEDTLS_ERR_NET_SEND_FAILED;
        }
    }

    static int receive(void* ctx, unsigned char* buf, size_t len, uint32_t /*timeout*/) {
        auto* self = static_cast<Impl*>(ctx);
        for (;;) {
            ssize_t n = ::recv(self->fd, buf, len, 0);
            if (n >= 0) return static_cast<int>(n);
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!self->waitFor(POLLIN)) return MBEDTLS_ERR_SSL_TIMEOUT;
                continue;
            }
            if (errno == ECONNRESET) return MBEDTLS_ERR_NET_CONN_RESET;
            return MBEDTLS_ERR_NET_RECV_FAILED;
        }
    }

    void connectSocket(const std::string& host, int port) {
        std::vector<Address> addresses;
        try {
            addresses = Resolver::resolve(host, port, deadline);
        } catch (const NetError& e) {
            if (e.text().rfind("Timed out", 0) == 0) {
                timedOut = true;
                throw timeout("resolving host " + host);
            }
            throw;
        }

        std::string lastError = "no address";
        for (const Address& a : addresses) {
            int s = ::socket(a.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
            if (s < 0) {
                lastError = std::strerror(errno);
                continue;
            }
            fd = s;
            int r = ::connect(s, reinterpret_cast<const sockaddr*>(&a.storage), a.length);
            if (r != 0 && errno == EINPROGRESS) {
                if (!waitFor(POLLOUT)) break;
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
                r = err == 0 ? 0 : -1;
                errno = err;
            }
            if (r == 0) {
                // The request goes out in a few small TLS records; without this,
                // Nagle's algorithm holds each for the peer's delayed ACK.
                int one = 1;
                ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                return;
            }
            lastError = std::strerror(errno);
            closeSocket();
        }
        closeSocket();
        if (timedOut) throw timeout("connecting to " + peer);
        throw NetError("Cannot connect to " + peer + ": " + lastError);
    }

    // Reads the trusted roots through the program's one file rule (a regular
    // file within its bound, opened without waiting on a pipe), so the file
    // costs the request no more than a read of a few hundred KiB.
    void loadRoots(const std::string& caFile) {
        if (caFile.empty()) throw NetError("No trusted root certificates configured");
        std::vector<std::uint8_t> data;
        try {
            data = runtime::File::readBytes(caFile, kMaxCaFileBytes);
        } catch (const runtime::Exception& e) {
            throw NetError("Cannot read trusted root certificates from " + caFile + ": " +
                           runtime::File::reason(e.text(), caFile));
        }
        // PEM text goes to the parser with its terminating NUL counted, DER as
        // it is (what the library's own file reader hands over).
        static constexpr std::string_view pemMark = "-----BEGIN ";
        const bool pem = std::search(data.begin(), data.end(), pemMark.begin(), pemMark.end()) != data.end();
        data.push_back(0);
        int rc = mbedtls_x509_crt_parse(&roots, data.data(), pem ? data.size() : data.size() - 1);
        // A positive result counts certificates of a bundle that could not be
        // used; the others still serve. Only a file with none is a failure.
        if (rc < 0 || roots.version == 0) {
            throw NetError("Cannot read trusted root certificates from " + caFile + ": " +
                           (rc < 0 ? tlsText(rc) : std::string("no usable certificate")));
        }
    }

    void handshake(const std::string& host) {
        static const char personal[] = "orb https client";
        int rc = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                       reinterpret_cast<const unsigned char*>(personal), sizeof personal - 1);
        if (rc != 0) throw NetError("Cannot seed the random generator: " + tlsText(rc));

        rc = mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                         MBEDTLS_SSL_PRESET_DEFAULT);
        if (rc != 0) throw NetError("TLS set-up failed: " + tlsText(rc));
        mbedtls_ssl_conf_authmode(&config, MBEDTLS_SSL_VERIFY_REQUIRED);
        mbedtls_ssl_conf_ca_chain(&config, &roots, nullptr);
        mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &drbg);
        mbedtls_ssl_conf_min_version(&config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
        mbedtls_ssl_conf_read_timeout(&config, static_cast<uint32_t>(timeoutMs));

        rc = mbedtls_ssl_setup(&ssl, &config);
        if (rc != 0) throw NetError("TLS set-up failed: " + tlsText(rc));
        // The name goes out as SNI and is checked against the certificate.
        rc = mbedtls_ssl_set_hostname(&ssl, host.c_str());
        if (rc != 0) throw NetError("TLS set-up failed: " + tlsText(rc));
        mbedtls_ssl_set_bio(&ssl, this, &Impl::send, nullptr, &Impl::receive);

        startPhase(timeoutMs);
        do {
            rc = mbedtls_ssl_handshake(&ssl);
        } while (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE);
        if (rc != 0) {
            if (timedOut || rc == MBEDTLS_ERR_SSL_TIMEOUT) throw timeout("in the TLS handshake with " + peer);
            uint32_t flags = mbedtls_ssl_get_verify_result(&ssl);
            if (rc == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED && flags != 0 && flags != uint32_t(-1)) {
                std::string why;
                if ((flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) && ipLiteral(host)) {
                    // Certificates are matched by DNS name only; a name mismatch
                    // for an address says nothing about the certificate itself.
                    why = "certificates are not matched against IP addresses; use the server's DNS name";
                    flags &= ~static_cast<uint32_t>(MBEDTLS_X509_BADCERT_CN_MISMATCH);
                }
                if (flags != 0) {
                    char info[512];
                    mbedtls_x509_crt_verify_info(info, sizeof info, "", flags);
                    why += (why.empty() ? "" : "; ") + joinLines(info);
                }
                throw NetError("TLS certificate verification failed for " + host + ": " + why);
            }
            throw NetError("TLS handshake with " + peer + " failed: " + tlsText(rc));
        }
        // Required verification already refuses a bad peer; this makes the rule
        // independent of how the library treats that mode.
        if (mbedtls_ssl_get_verify_result(&ssl) != 0) {
            throw NetError("TLS certificate verification failed for " + host);
        }
        sessionOpen = true;
    }
};

TlsConnection::TlsConnection() : impl_(std::make_unique<Impl>()) {}

TlsConnection::~TlsConnection() = default;

void TlsConnection::open(const std::string& host, int port, const std::string& caFile, int timeoutMs,
                         int requestTimeoutMs) {
    close();
    impl_ = std::make_unique<Impl>();
    impl_->timeoutMs = timeoutMs > 0 ? timeoutMs : 1;
    impl_->requestTimeoutMs = requestTimeoutMs > 0 ? requestTimeoutMs : 0;
    impl_->requestEnd = SteadyClock::now() + std::chrono::milliseconds(impl_->requestTimeoutMs);
    impl_->peer = host + ":" + std::to_string(port);
    impl_->loadRoots(caFile);
    impl_->startPhase(impl_->timeoutMs);
    impl_->connectSocket(host, port);
    impl_->handshake(host);
}

void TlsConnection::write(std::string_view data) {
    Impl& c = *impl_;
    if (!c.sessionOpen) throw NetError("Connection closed");
    std::size_t done = 0;
    while (done < data.size()) {
        c.startPhase(c.timeoutMs);
        int rc = mbedtls_ssl_write(&c.ssl, reinterpret_cast<const unsigned char*>(data.data() + done),
                                   data.size() - done);
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        if (rc < 0) {
            if (c.timedOut || rc == MBEDTLS_ERR_SSL_TIMEOUT) throw c.timeout("writing to " + c.peer);
            if (rc == MBEDTLS_ERR_NET_CONN_RESET) throw NetError("Connection closed");
            throw NetError("Writing to " + c.peer + " failed: " + tlsText(rc));
        }
        done += static_cast<std::size_t>(rc);
    }
}

std::size_t TlsConnection::read(char* buffer, std::size_t size) {
    Impl& c = *impl_;
    if (!c.sessionOpen) return 0;
    c.startPhase(c.timeoutMs);
    for (;;) {
        int rc = mbedtls_ssl_read(&c.ssl, reinterpret_cast<unsigned char*>(buffer), size);
        if (rc > 0) return static_cast<std::size_t>(rc);
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        // An orderly end: close_notify, or the socket closed after the data.
        if (rc == 0 || rc == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || rc == MBEDTLS_ERR_SSL_CONN_EOF) {
            c.sessionOpen = false;
            return 0;
        }
        if (c.timedOut || rc == MBEDTLS_ERR_SSL_TIMEOUT) throw c.timeout("reading from " + c.peer);
        if (rc == MBEDTLS_ERR_NET_CONN_RESET) throw NetError("Connection reset by " + c.peer);
        throw NetError("Reading from " + c.peer + " failed: " + tlsText(rc));
    }
}

void TlsConnection::close() {
    if (!impl_) return;
    Impl& c = *impl_;
    if (c.sessionOpen && c.fd >= 0) {
        // A short, best-effort goodbye; a peer that does not read must not hold us.
        c.startPhase(c.timeoutMs < 1000 ? c.timeoutMs : 1000);
        mbedtls_ssl_close_notify(&c.ssl);
    }
    c.sessionOpen = false;
    c.closeSocket();
}

}  // namespace native::net
