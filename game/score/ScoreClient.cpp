/*
 * Builds each score request as an HttpRequest and registers the caller's callback through
 * FailureReport::expect before sending. The request's completion functions run on the worker and
 * only post a Result into that mailbox, so callbacks and failure lines wait for the main thread.
 * sentName, proof and submissionBody depend only on their arguments. The list request's clock sits
 * in a mutex-guarded cell that setClock replaces.
 */
#include "game/score/ScoreClient.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "game/score/FailureReport.h"
#include "game/score/OnlineConfig.h"
#include "runtime/Calendar.h"
#include "runtime/Json.h"
#include "runtime/Md5.h"
#include "runtime/Utf8.h"

namespace score {

namespace {

struct ClockCell {
    std::mutex mutex;
    ScoreClient::Clock clock;
};

ClockCell& clockCell() {
    static ClockCell* c = new ClockCell;
    return *c;
}

double now() {
    ClockCell& c = clockCell();
    ScoreClient::Clock clock;
    {
        std::lock_guard<std::mutex> guard(c.mutex);
        clock = c.clock;
    }
    // The clock is copied under the lock and called outside it, so a slow clock never holds the
    // mutex; a null one falls back to the system calendar.
    return clock ? clock() : runtime::Calendar::nowMs();
}

}  // namespace

HttpClient& ScoreClient::client() {
    // Never deleted, so a worker still finishing a request at exit keeps a live client.
    static HttpClient* c = new HttpClient;
    return *c;
}

void ScoreClient::setClock(Clock clock) {
    ClockCell& c = clockCell();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.clock = std::move(clock);
}

std::string ScoreClient::sentName(const std::string& name) {
    // Cut first, so a long name is never decoded whole: a bad byte counts as
    // one character before it becomes U+FFFD and after.
    const std::string cut = runtime::Utf8::sub(name, 0, static_cast<long>(maxNameLength));
    // Valid text comes back as cut; otherwise decoding and re-encoding turns each bad byte into
    // U+FFFD, the cut having already counted it as one character.
    return runtime::Utf8::validate(cut) ? cut : runtime::Utf8::encode(runtime::Utf8::decode(cut));
}

std::string ScoreClient::proof(const std::optional<std::string>& token, const std::string& name) {
    return runtime::md5Hex(token.value_or("null") + sentName(name));
}

std::string ScoreClient::submissionBody(const std::optional<std::string>& token, const std::string& name,
                                        int value, const std::string& itchUserId) {
    // Cleaned once, and sentName leaves cleaned text unchanged, so the proof in the body equals
    // the proof(token, name) that submit() lists as a secret.
    const std::string clean = sentName(name);
    auto body = std::make_shared<runtime::Record>();
    body->set("proof", proof(token, clean));
    body->set("itchUserId", itchUserId);
    // An absent token is sent as JSON null, not as an empty string.
    body->set("token", token ? runtime::Dynamic(*token) : runtime::Dynamic());
    body->set("value", value);
    body->set("name", clean);
    return runtime::Json::stringify(runtime::Dynamic(std::move(body)));
}

std::string ScoreClient::fromText(double nowMs) {
    // 120 days is 1.0368e10 ms, so nowMs = 1.2e10 formats the instant 1.632e9 ms.
    return runtime::Calendar::formatUtc(nowMs - listDays * 86400.0 * 1000.0);
}

void ScoreClient::getToken(TokenCallback callback) {
    using Result = FailureReport::Result<std::optional<std::string>>;
    auto box = FailureReport::expect<std::optional<std::string>>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl() + "/token";
    // Every reported success is passed on, with a missing body read as the empty string.
    r.success = [box](int, std::optional<std::string> data) { box->post(Result{data.value_or(""), {}}); };
    r.error = [box, url = r.url](std::string reason) {
        box->post(Result{std::nullopt, FailureReport::line(tokenRequest, url, reason)});
    };
    client().get(r);
}

void ScoreClient::listScores(ListCallback callback) {
    using Result = FailureReport::Result<std::optional<runtime::DynArray>>;
    auto box = FailureReport::expect<std::optional<runtime::DynArray>>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl();
    r.params["from"] = fromText(now());
    r.maxBodyBytes = listBodyBytes;
    r.success = [box, url = r.url](int, std::optional<std::string> data) {
        Result result{std::nullopt, {}};
        // A parse error or a non-array reply becomes the failure line here on the worker, so the
        // callback gets either an array or absent.
        try {
            runtime::Dynamic reply = runtime::Json::parse(data.value_or(""));
            if (reply.isArray()) {
                result.value = reply.asArray();
            } else {
                result.failure = FailureReport::line(listRequest, url, "the reply is not a JSON array");
            }
        } catch (const std::exception&) {
            result.failure = FailureReport::line(listRequest, url, "the reply is not JSON");
        }
        box->post(std::move(result));
    };
    r.error = [box, url = r.url](std::string reason) {
        box->post(Result{std::nullopt, FailureReport::line(listRequest, url, reason)});
    };
    client().get(r);
}

void ScoreClient::submit(std::optional<std::string> token, std::string name, int value,
                         SubmitCallback callback, std::string itchUserId) {
    using Result = FailureReport::Result<bool>;
    auto box = FailureReport::expect<bool>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl();
    r.headers["Content-Type"] = "application/json";
    // The token and the proof made from it stay out of every line written.
    std::vector<std::string> secrets;
    // Collected before anything that can throw, so even the early failure line below hides the
    // token.
    if (token) secrets.push_back(*token);
    try {
        secrets.push_back(proof(token, name));
        r.body = submissionBody(token, name, value, itchUserId);
    } catch (const std::exception&) {
        // Nothing that can be sent: the submission fails without a request.
        // The writer's text is left out: it may quote the token's bytes.
        box->post(Result{
            false, FailureReport::line(submission, r.url, "the submission could not be written", secrets)});
        return;
    }
    r.success = [box, url = r.url, secrets](int status, std::optional<std::string>) {
        // Only a 2xx status counts as stored: a 302 posts false with the reason "Http Error #302".
        if (status >= 200 && status <= 299) {
            box->post(Result{true, {}});
        } else {
            box->post(Result{false, FailureReport::line(submission, url,
                                                        "Http Error #" + std::to_string(status), secrets)});
        }
    };
    r.error = [box, url = r.url, secrets](std::string reason) {
        box->post(Result{false, FailureReport::line(submission, url, reason, secrets)});
    };
    client().post(r);
}

}  // namespace score
