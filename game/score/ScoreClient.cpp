#include "game/score/ScoreClient.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "game/score/Handover.h"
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
    return clock ? clock() : runtime::Calendar::nowMs();
}

}  // namespace

HttpClient& ScoreClient::client() {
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
    return runtime::Utf8::validate(cut) ? cut : runtime::Utf8::encode(runtime::Utf8::decode(cut));
}

std::string ScoreClient::proof(const std::optional<std::string>& token, const std::string& name) {
    return runtime::md5Hex(token.value_or("null") + sentName(name));
}

std::string ScoreClient::submissionBody(const std::optional<std::string>& token, const std::string& name,
                                        int value, const std::string& itchUserId) {
    const std::string clean = sentName(name);
    auto body = std::make_shared<runtime::Record>();
    body->set("proof", proof(token, clean));
    body->set("itchUserId", itchUserId);
    body->set("token", token ? runtime::Dynamic(*token) : runtime::Dynamic());
    body->set("value", value);
    body->set("name", clean);
    return runtime::Json::stringify(runtime::Dynamic(std::move(body)));
}

std::string ScoreClient::fromText(double nowMs) {
    return runtime::Calendar::formatUtc(nowMs - listDays * 86400.0 * 1000.0);
}

void ScoreClient::getToken(TokenCallback callback) {
    auto box = Handover::expect<std::optional<std::string>>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl() + "/token";
    r.success = [box](int, std::optional<std::string> data) { box->post(data.value_or("")); };
    r.error = [box](std::string) { box->post(std::nullopt); };
    client().get(r);
}

void ScoreClient::listScores(ListCallback callback) {
    auto box = Handover::expect<std::optional<runtime::DynArray>>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl();
    r.params["from"] = fromText(now());
    r.maxBodyBytes = listBodyBytes;
    r.success = [box](int, std::optional<std::string> data) {
        std::optional<runtime::DynArray> list;
        try {
            runtime::Dynamic reply = runtime::Json::parse(data.value_or(""));
            if (reply.isArray()) list = reply.asArray();
        } catch (const std::exception&) {
            // Not JSON: no list.
        }
        box->post(std::move(list));
    };
    r.error = [box](std::string) { box->post(std::nullopt); };
    client().get(r);
}

void ScoreClient::submit(std::optional<std::string> token, std::string name, int value,
                         SubmitCallback callback, std::string itchUserId) {
    auto box = Handover::expect<bool>(std::move(callback));
    HttpRequest r;
    r.url = OnlineConfig::scoreBaseUrl();
    r.headers["Content-Type"] = "application/json";
    try {
        r.body = submissionBody(token, name, value, itchUserId);
    } catch (const std::exception&) {
        // Nothing that can be sent: the submission fails without a request.
        box->post(false);
        return;
    }
    r.success = [box](int status, std::optional<std::string>) { box->post(status >= 200 && status <= 299); };
    r.error = [box](std::string) { box->post(false); };
    client().post(r);
}

}  // namespace score
