/*
 * Runs the itch user lookup. getUser reads the key through getApiKey and sends it with
 * ItchClient::getMe. On a JSON reply it extracts the user with userOf before calling the callback
 * with the name and id.
 */
#include "game/itch/ItchUtilities.h"

#include <utility>

#include "game/itch/ItchClient.h"
#include "game/score/FailureReport.h"
#include "game/score/OnlineConfig.h"
#include "runtime/Env.h"

namespace itch {

std::optional<std::string> ItchUtilities::getApiKey() {
    auto key = runtime::Env::get(apiKeyVariable);
    // An empty value counts as no key, so no request goes out.
    if (!key || key->empty()) return std::nullopt;
    return key;
}

std::optional<ItchUtilities::User> ItchUtilities::userOf(const runtime::Dynamic& reply) {
    const runtime::Dynamic& user = reply["user"];
    if (!user.isRecord()) return std::nullopt;
    const runtime::Dynamic& name = user["display_name"];
    const runtime::Dynamic& id = user["id"];
    // JSON whole numbers within 32 bits read as ints; larger ones and
    // fractions read as floats and are refused.
    if (!name.isString() || !id.isInt()) return std::nullopt;
    return User{name.asString(), id.asInt()};
}

void ItchUtilities::getUser(runtime::Func<void(std::string, int)> callback) {
    std::optional<std::string> key = getApiKey();
    if (!key) return;
    // The URL is captured here only for the failure line written when the reply names no user.
    ItchClient::getMe(*key, [callback, url = score::OnlineConfig::itchMeUrl()](runtime::Dynamic reply) {
        auto user = userOf(reply);
        if (!user) {
            score::FailureReport::write(score::FailureReport::line(
                ItchClient::lookup, url,
                "the reply names no user with a text \"display_name\" and a 32-bit \"id\""));
            return;
        }
        // The name is moved out because user is not used after this.
        if (callback) callback(std::move(user->name), user->id);
    });
}

}  // namespace itch
