#pragma once
// The game's link to its online high-score server ("https://" + the score
// host + "/velora", see OnlineConfig). No instances: three operations, each
// one HTTPS request through the one static client, so the score requests run
// one after another. Each returns at once; its callback runs later, exactly
// once, on the main thread (handed over by Handover at the start of a frame).
//
//   getToken    GET /velora/token -> the body as it came ("" included), or
//               absent when the request failed (a status of 400 or more too).
//   listScores  GET /velora?from=<now in UTC - 120 days, "Y-MM-DD HH:MM:SS">
//               -> the entries of a JSON array, unchanged, or absent for any
//               other reply (not JSON, not an array, a failure, a body of
//               more than listBodyBytes, refused while it is read).
//   submit      POST /velora with Content-Type: application/json and the body
//               {"proof":..,"itchUserId":..,"token":..,"value":..,"name":..}
//               -> true for a status from 200 to 299, else false. The name
//               is sent as sentName makes it: at most maxNameLength
//               characters, as the name field allows.
// Nothing is retried. Each failure (of those above: absent, or false) also
// writes one line on standard error as it is handed over, naming the request,
// its host and path and the reason (see FailureReport); a submission's line
// never shows its token or proof.
#include <cstddef>
#include <optional>
#include <string>

#include "game/score/HttpClient.h"
#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace score {

class ScoreClient {
public:
    using TokenCallback = runtime::Func<void(std::optional<std::string>)>;
    using ListCallback = runtime::Func<void(std::optional<runtime::DynArray>)>;
    using SubmitCallback = runtime::Func<void(bool)>;
    // The clock of the list request: milliseconds since 1970 (UTC), fraction included.
    using Clock = runtime::Func<double()>;

    // What each request is called in the line its failure writes.
    static constexpr const char* tokenRequest = "Score token request";
    static constexpr const char* listRequest = "Score list request";
    static constexpr const char* submission = "Score submission";

    static constexpr double listDays = 120;
    // The longest list reply read: 2 MiB, some 25,000 entries of ordinary
    // names. A longer one is refused as it arrives, never held whole.
    static constexpr std::size_t listBodyBytes = std::size_t(2) << 20;
    // The most characters (code points) a submitted name has: the name
    // field's own limit.
    static constexpr std::size_t maxNameLength = 20;

    // The client of every score request; made on first use, never destroyed
    // (workers may still use it while the program exits).
    static HttpClient& client();

    static void getToken(TokenCallback callback);
    static void listScores(ListCallback callback);
    // token: the run's token, absent when the run has none (sent as JSON null,
    // and "null" in the proof); itchUserId: the itch user's id in decimal, or "null".
    static void submit(std::optional<std::string> token, std::string name, int value, SubmitCallback callback,
                       std::string itchUserId);

    // What the requests send, for any given input.
    // The name as a submission sends it: each byte that is not valid UTF-8
    // replaced by U+FFFD, then cut to its first maxNameLength characters.
    static std::string sentName(const std::string& name);
    // The lower-case hex MD5 of the token ("null" when absent) followed by
    // the name as sent.
    static std::string proof(const std::optional<std::string>& token, const std::string& name);
    // The submission's JSON text, members in protocol order, no whitespace,
    // with the name as sent (in the body and in the proof alike).
    static std::string submissionBody(const std::optional<std::string>& token, const std::string& name,
                                      int value, const std::string& itchUserId);
    // The list request's "from" value for a clock reading (before encoding).
    static std::string fromText(double nowMs);

    // Replaces the clock of the list request (null: the system clock).
    static void setClock(Clock clock);
};

}  // namespace score
