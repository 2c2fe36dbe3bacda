#pragma once
// The itch user lookup: with an API key in the environment variable
// ITCHIO_API_KEY, asks the itch API for the user and reports the user's
// display name and id. Without the key nothing is sent at all.
//
// The key is read afresh each time, and never stored, logged or shown.
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace itch {

class ItchUtilities {
public:
    static constexpr const char* apiKeyVariable = "ITCHIO_API_KEY";

    struct User {
        std::string name;
        int id = 0;
    };

    // The key, or absent when the variable is not set (or set to nothing).
    static std::optional<std::string> getApiKey();

    // Starts the lookup. callback(name, id) runs at most once, on the main
    // thread, and only when the reply names a user (see userOf); every
    // failure leaves it uncalled and writes one line on standard error (a
    // reply that names no user as well), never with the key.
    static void getUser(runtime::Func<void(std::string, int)> callback);

    // The user a reply names: its member "user" must be an object whose
    // "display_name" is a text and whose "id" is a whole number that fits 32
    // bits. Anything else (no user, null, missing members, other types, an id
    // out of range or with a fraction) names nobody.
    static std::optional<User> userOf(const runtime::Dynamic& reply);
};

}  // namespace itch
