#pragma once
// A TLS client connection over TCP, on mbed TLS. The server's certificate is
// always verified against the trusted roots, and its name against the host.
// Connecting, the handshake and every read and write are bounded by a time
// limit, so a peer that stalls ends in an error instead of a hang.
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

    // Connects to host:port and completes the handshake, with SNI and name
    // verification for `host`, trusting the certificates in `caFile` (PEM or
    // DER). Throws NetError with a readable text on any failure.
    void open(const std::string& host, int port, const std::string& caFile, int timeoutMs);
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
