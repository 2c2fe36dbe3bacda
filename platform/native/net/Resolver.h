#pragma once
// Name resolution for outgoing connections, bounded by a deadline.
//
// The lookup runs on a helper thread of its own so that a slow resolver
// cannot hold a request past its time limit: when the deadline passes first,
// the caller gets a time-out at once and the helper's late answer is dropped.
// The lookup function is replaceable, so that tests can answer or fail names
// without any query leaving the machine.
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace native::net {

// One address to try, as a socket address.
struct Address {
    int family = 0;
    sockaddr_storage storage{};
    socklen_t length = 0;

    // An IPv4 or IPv6 literal ("127.0.0.1", "::1") with a port; throws NetError otherwise.
    static Address numeric(const std::string& ip, int port);
};

class Resolver {
public:
    // Returns the addresses of host:port in the order to try them, or throws
    // NetError with the text the caller should see.
    using Lookup = std::function<std::vector<Address>(const std::string& host, int port)>;

    // Resolves with the lookup in force. An IP literal is taken as it is,
    // with no lookup. Throws NetError ("Cannot resolve host ...", or "Timed
    // out resolving host ..." when the deadline passes first).
    static std::vector<Address> resolve(const std::string& host, int port,
                                        std::chrono::steady_clock::time_point deadline);

    // The system's resolver (getaddrinfo), TCP addresses of either family.
    static std::vector<Address> system(const std::string& host, int port);
    // The text of a failed lookup: "Cannot resolve host <host>: <reason>".
    static std::string failure(const std::string& host, const std::string& reason);

    // Puts `lookup` in place of the system's resolver while it lives (for
    // tests); the one it replaced comes back when it ends.
    class Override {
    public:
        explicit Override(Lookup lookup);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Lookup previous_;
    };
};

}  // namespace native::net
