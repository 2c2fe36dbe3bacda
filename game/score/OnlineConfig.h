#pragma once
// Where the game's online clients send their requests: the score server's
// host and the itch API host, each "name" or "name:port".
//
// Each host comes, in order of precedence, from the program parameters
// ("scoreHost", "itchHost"; see configure), the environment (VELORA_SCORE_HOST,
// VELORA_ITCH_HOST), or the built-in default. configure() also passes the
// parameter "caFile" on to hostkit::net::HttpSettings. Safe from any thread.
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace score {

class OnlineConfig {
public:
    static constexpr const char* defaultScoreHost = "scores.tarnwick.games";
    static constexpr const char* defaultItchHost = "itch.io";
    static constexpr const char* scoreHostVariable = "VELORA_SCORE_HOST";
    static constexpr const char* itchHostVariable = "VELORA_ITCH_HOST";
    static constexpr const char* scoreHostParameter = "scoreHost";
    static constexpr const char* itchHostParameter = "itchHost";

    static std::string scoreHost();
    static std::string itchHost();
    // "https://" + score host + "/velora": the base of every score request.
    static std::string scoreBaseUrl();
    // "https://" + itch host + "/api/1/jwt/me": the itch user lookup.
    static std::string itchMeUrl();

    static void setScoreHost(const std::string& host);
    static void setItchHost(const std::string& host);
    // Applies the program's parameters record (string fields "scoreHost"
    // and "itchHost", then HttpSettings' "caFile" and "requestTimeout");
    // absent or empty host fields change nothing.
    static void configure(const runtime::Dynamic& parameters);
    // Every parameter configure() reads: "scoreHost", "itchHost", then
    // HttpSettings' ("caFile", "requestTimeout"). The game takes no others.
    static std::vector<std::string> parameterNames();
    // Back to the environment and the defaults (for tests).
    static void reset();
};

}  // namespace score
