#pragma once
// The settings every HTTPS request of the process uses: which certificates
// are trusted, the time limits and the largest response body accepted.
//
// The trusted roots come, in order of precedence, from the program parameter
// "caFile" (see configure), the environment variable ORB_CA_FILE, or the
// system bundle. There is deliberately no setting that turns verification off:
// to talk to a private server, trust its certificate authority instead.
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace hostkit::net {

struct HttpSettings {
    static constexpr const char* systemRoots = "/etc/ssl/certs/ca-certificates.crt";
    static constexpr const char* caFileVariable = "ORB_CA_FILE";
    // The program parameters configure() reads.
    static constexpr const char* caFileParameter = "caFile";
    static constexpr const char* requestTimeoutParameter = "requestTimeout";

    std::string caFile = systemRoots;
    int timeoutMs = 10000;  // resolving, connecting, the handshake, each read and write
    // The whole request, from resolving the name to the last byte of the
    // response: a server that trickles bytes cannot hold a request longer.
    int requestTimeoutMs = 30000;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;

    // The settings in force (a copy; safe from any thread). Until set() or
    // configure() has run they are the defaults, with ORB_CA_FILE applied.
    static HttpSettings current();
    static void set(const HttpSettings& settings);
    // The built-in defaults with ORB_CA_FILE applied, read now.
    static HttpSettings defaults();
    // Applies the program's parameters record: a string field "caFile" names
    // the trusted-roots file; "requestTimeout" is the whole request's limit in
    // seconds (a number above 0, as text or number; anything else throws
    // runtime::Exception). Other fields are left to their owners.
    static void configure(const runtime::Dynamic& parameters);
    // The names of the parameters configure() reads, in that order.
    static std::vector<std::string> parameterNames();
};

}  // namespace hostkit::net
