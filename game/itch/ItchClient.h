#pragma once
// Asks the itch platform API who the user is: GET "https://" + the itch host
// + "/api/1/jwt/me" with the header "Authorization" set to the API key exactly
// as given. No instances; the one static client has its own lock, so the
// lookup may run while score requests do.
//
// The key travels only in that header: it is never logged, stored or put
// into a message. A lookup that fails writes one line on standard error
// ("itch user lookup to <host>/api/1/jwt/me failed: <reason>", see
// score::FailureReport), which never holds the key.
#include <string>

#include "game/score/HttpClient.h"
#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace itch {

class ItchClient {
public:
    // Made on first use, never destroyed (a lookup may still run at exit).
    static score::HttpClient& client();

    // What the request is called in the line its failure writes.
    static constexpr const char* lookup = "itch user lookup";

    // Sends the request. callback(reply) runs at most once, on the main thread
    // (see score::Handover), and only when the request succeeded and its body
    // is valid JSON; a failure or another body ends the lookup with its line
    // and no callback. The status is not looked at (a failing status is
    // already a failure).
    static void getMe(const std::string& key, runtime::Func<void(runtime::Dynamic)> callback);
};

}  // namespace itch
