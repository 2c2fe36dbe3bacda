#include "game/itch/ItchClient.h"

#include <exception>
#include <optional>
#include <utility>

#include "game/score/Handover.h"
#include "game/score/OnlineConfig.h"
#include "runtime/Json.h"

namespace itch {

score::HttpClient& ItchClient::client() {
    static score::HttpClient* c = new score::HttpClient;
    return *c;
}

void ItchClient::getMe(const std::string& key, runtime::Func<void(runtime::Dynamic)> callback) {
    // Every outcome is posted, so the waiting callback is always settled; only
    // a JSON reply reaches it.
    runtime::Func<void(std::optional<runtime::Dynamic>)> onReply =
        [callback](std::optional<runtime::Dynamic> reply) {
            if (reply && callback) callback(std::move(*reply));
        };
    auto box = score::Handover::expect<std::optional<runtime::Dynamic>>(onReply);
    score::HttpRequest r;
    r.url = score::OnlineConfig::itchMeUrl();
    r.headers["Authorization"] = key;
    r.success = [box](int, std::optional<std::string> data) {
        std::optional<runtime::Dynamic> reply;
        try {
            reply = runtime::Json::parse(data.value_or(""));
        } catch (const std::exception&) {
            // Not JSON (an error page): nothing to report.
        }
        box->post(std::move(reply));
    };
    // The failure's text is dropped unread.
    r.error = [box](std::string) { box->post(std::nullopt); };
    client().get(r);
}

}  // namespace itch
