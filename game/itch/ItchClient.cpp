#include "game/itch/ItchClient.h"

#include <exception>
#include <optional>
#include <utility>

#include "game/score/FailureReport.h"
#include "game/score/OnlineConfig.h"
#include "runtime/Json.h"

namespace itch {

score::HttpClient& ItchClient::client() {
    static score::HttpClient* c = new score::HttpClient;
    return *c;
}

void ItchClient::getMe(const std::string& key, runtime::Func<void(runtime::Dynamic)> callback) {
    using Result = score::FailureReport::Result<std::optional<runtime::Dynamic>>;
    // Every outcome is posted, so the waiting callback is always settled; only
    // a JSON reply reaches it, and every other outcome writes its line.
    runtime::Func<void(std::optional<runtime::Dynamic>)> onReply =
        [callback](std::optional<runtime::Dynamic> reply) {
            if (reply && callback) callback(std::move(*reply));
        };
    auto box = score::FailureReport::expect<std::optional<runtime::Dynamic>>(onReply);
    score::HttpRequest r;
    r.url = score::OnlineConfig::itchMeUrl();
    r.headers["Authorization"] = key;
    r.success = [box, url = r.url](int, std::optional<std::string> data) {
        Result result{std::nullopt, {}};
        try {
            result.value = runtime::Json::parse(data.value_or(""));
        } catch (const std::exception&) {
            // Not JSON (an error page): nothing to hand on.
            result.failure = score::FailureReport::line(lookup, url, "the reply is not JSON");
        }
        box->post(std::move(result));
    };
    // The key goes with the error function only to be kept out of its line.
    r.error = [box, url = r.url, key](std::string reason) {
        box->post(Result{std::nullopt, score::FailureReport::line(lookup, url, reason, {key})});
    };
    client().get(r);
}

}  // namespace itch
