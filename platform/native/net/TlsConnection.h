#pragma once
// A TLS client connection over TCP, on mbed TLS. The server's certificate is
// always verified against the trusted roots, and its name against the host.
// Resolving the name, connecting, the handshake and every read and write are
// bounded by a time limit, and all of them together by the request's limit,
// so a peer that stalls or trickles ends in an error instead of a hang.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace native::net {

class TlsConnection {
public:
    TlsConnection();
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // The largest file of trusted roots read (a system's whole bundle is a
    // few hundred KiB).
    static constexpr std::size_t kMaxCaFileBytes = std::size_t(4) << 20;

    // Connects to host:port and completes the handshake, with SNI and name
    // verification for `host`, trusting the certificates in `caFile` (PEM or
    // DER). The roots are read first, and only from a regular file of at most
    // kMaxCaFileBytes: a pipe, a device or a folder fails at once, before
    // anything connects. `timeoutMs` bounds each step; `requestTimeoutMs` (0: none) bounds
    // everything from now until close(), and when it passes the error is
    // "Timed out: the request to host:port took longer than N ms". Throws
    // NetError with a readable text on any failure.
    void open(const std::string& host, int port, const std::string& caFile, int timeoutMs,
              int requestTimeoutMs = 0);
    // Writes all bytes. Throws NetError.
    void write(std::string_view data);
    // Reads up to `size` bytes; 0 when the peer has closed. Throws NetError.
    std::size_t read(char* buffer, std::size_t size);
    // Ends the session (best effort) and closes the socket. Safe to repeat.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace native::net
