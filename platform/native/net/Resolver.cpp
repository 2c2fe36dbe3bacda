/*
 * Resolves a host name to socket addresses within a deadline by running the lookup on a detached
 * thread and waiting on a condition variable until that thread reports or time runs out. The
 * lookup used is getaddrinfo unless an Override has put another one in the process-wide Current
 * slot; each resolve copies it under the mutex before starting the thread. Caller and thread share
 * a Pending record through a shared_ptr, so a thread that answers after the caller has timed out
 * still writes into live memory.
 */
#include "native/net/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "native/net/NetError.h"

namespace native::net {

namespace {

struct Current {
    std::mutex mutex;
    Resolver::Lookup lookup;  // empty: the system's
};

// Helper threads may still run while the process exits, so this is never destroyed.
Current& current() {
    static Current* c = new Current;
    return *c;
}

Resolver::Lookup lookupInForce() {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    // A copy is returned, so the helper thread calls its own function even if an Override ends
    // meanwhile.
    return c.lookup ? c.lookup : Resolver::Lookup(&Resolver::system);
}

// What the caller and the helper thread share; the last one to leave frees it.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<Address> addresses;
    std::optional<std::string> error;
};

// Fills `out` from an IPv4 literal, else from an IPv6 one, with the port in network order; returns
// false for anything else, such as a host name.
bool numericAddress(const std::string& host, int port, Address& out) {
    sockaddr_in v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&out.storage, &v4, sizeof v4);
        out.family = AF_INET;
        out.length = sizeof v4;
        return true;
    }
    sockaddr_in6 v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&out.storage, &v6, sizeof v6);
        out.family = AF_INET6;
        out.length = sizeof v6;
        return true;
    }
    return false;
}

}  // namespace

Address Address::numeric(const std::string& ip, int port) {
    Address a;
    if (!numericAddress(ip, port, a)) throw NetError("Not an IP address: " + ip);
    return a;
}

std::string Resolver::failure(const std::string& host, const std::string& reason) {
    return "Cannot resolve host " + host + ": " + reason;
}

std::vector<Address> Resolver::system(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;  // IPv4 or IPv6, whichever the name has
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) throw NetError(failure(host, ::gai_strerror(rc)));
    std::vector<Address> out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        // Entries longer than the storage are skipped rather than copied past its end.
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Address addr;
        addr.family = a->ai_family;
        std::memcpy(&addr.storage, a->ai_addr, a->ai_addrlen);
        addr.length = a->ai_addrlen;
        out.push_back(addr);
    }
    ::freeaddrinfo(list);
    // A list in which every entry was skipped gives the same failure as an empty answer.
    if (out.empty()) throw NetError(failure(host, "no address"));
    return out;
}

std::vector<Address> Resolver::resolve(const std::string& host, int port,
                                       std::chrono::steady_clock::time_point deadline) {
    Address literal;
    if (numericAddress(host, port, literal)) return {literal};

    auto pending = std::make_shared<Pending>();
    Lookup lookup = lookupInForce();
    try {
        // The thread captures host, port and lookup by value and lets nothing escape: every
        // outcome, including an empty list from a replacement lookup, ends as either addresses or
        // an error text.
        std::thread([pending, lookup, host, port] {
            std::vector<Address> addresses;
            std::optional<std::string> error;
            try {
                addresses = lookup(host, port);
                if (addresses.empty()) error = failure(host, "no address");
            } catch (const NetError& e) {
                error = e.text();
            } catch (const std::exception& e) {
                error = failure(host, e.what());
            } catch (...) {
                error = failure(host, "lookup failed");
            }
            std::lock_guard<std::mutex> guard(pending->mutex);
            pending->addresses = std::move(addresses);
            pending->error = std::move(error);
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        throw NetError(failure(host, std::string("cannot start a lookup thread: ") + e.what()));
    }

    std::unique_lock<std::mutex> guard(pending->mutex);
    // The predicate covers a notify that comes before the wait and any spurious wakeup; on
    // time-out the thread keeps running, and its result is freed with the last Pending reference.
    if (!pending->done.wait_until(guard, deadline, [&] { return pending->finished; })) {
        throw NetError("Timed out resolving host " + host);
    }
    if (pending->error) throw NetError(*pending->error);
    return std::move(pending->addresses);
}

// Saves the lookup in force (empty meaning the system's) and installs the new one; the destructor
// puts the saved one back, so overrides that end in the reverse order of their creation each
// restore the one before.
Resolver::Override::Override(Lookup lookup) {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    previous_ = std::move(c.lookup);
    c.lookup = std::move(lookup);
}

Resolver::Override::~Override() {
    Current& c = current();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.lookup = std::move(previous_);
}

}  // namespace native::net
