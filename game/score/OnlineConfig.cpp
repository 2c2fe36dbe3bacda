/*
 * Resolves each host on its first read from the environment or the built-in default and caches it
 * in one mutex-guarded store that is shared by every thread. A set call or configure() overwrites
 * the cached value, and reset() clears both so the next read resolves again. The URLs are rebuilt
 * from the current host on every call, so a host set later changes every later request.
 */
#include "game/score/OnlineConfig.h"

#include <mutex>
#include <optional>

#include "hostkit/net/HttpSettings.h"
#include "runtime/Env.h"

namespace score {

namespace {

struct Store {
    std::mutex mutex;
    std::optional<std::string> scoreHost;
    std::optional<std::string> itchHost;
};

// Read from request threads, possibly during exit: never destroyed.
Store& store() {
    static Store* s = new Store;
    return *s;
}

// An unset variable and one set to the empty string both give the fallback.
std::string fromEnvironment(const char* variable, const char* fallback) {
    auto value = runtime::Env::get(variable);
    return value && !value->empty() ? *value : std::string(fallback);
}

std::string textField(const runtime::Dynamic& record, const char* name) {
    const runtime::Dynamic& v = record[name];
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

std::string OnlineConfig::scoreHost() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Resolved under the lock, so two threads reading at once consult the environment once and see
    // the same value.
    if (!s.scoreHost) s.scoreHost = fromEnvironment(scoreHostVariable, defaultScoreHost);
    return *s.scoreHost;
}

std::string OnlineConfig::itchHost() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (!s.itchHost) s.itchHost = fromEnvironment(itchHostVariable, defaultItchHost);
    return *s.itchHost;
}

std::string OnlineConfig::scoreBaseUrl() { return "https://" + scoreHost() + "/velora"; }

std::string OnlineConfig::itchMeUrl() { return "https://" + itchHost() + "/api/1/jwt/me"; }

void OnlineConfig::setScoreHost(const std::string& host) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.scoreHost = host;
}

void OnlineConfig::setItchHost(const std::string& host) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.itchHost = host;
}

void OnlineConfig::configure(const runtime::Dynamic& parameters) {
    // A field that is missing, not a string, or empty reads as empty and leaves the current host
    // as it is.
    if (std::string host = textField(parameters, scoreHostParameter); !host.empty()) setScoreHost(host);
    if (std::string host = textField(parameters, itchHostParameter); !host.empty()) setItchHost(host);
    hostkit::net::HttpSettings::configure(parameters);
}

std::vector<std::string> OnlineConfig::parameterNames() {
    std::vector<std::string> names = {scoreHostParameter, itchHostParameter};
    for (const std::string& name : hostkit::net::HttpSettings::parameterNames()) names.push_back(name);
    return names;
}

void OnlineConfig::reset() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.scoreHost.reset();
    s.itchHost.reset();
}

}  // namespace score
