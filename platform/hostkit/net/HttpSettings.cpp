/*
 * Keeps the process's one HttpSettings in a mutex-guarded store, filled with the defaults on first
 * read. configure() overlays program parameters on the settings in force. current() returns
 * copies, so a request keeps its settings even while another thread calls set().
 */
#include "hostkit/net/HttpSettings.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "runtime/Env.h"
#include "runtime/Exception.h"

namespace hostkit::net {

namespace {

struct Store {
    std::mutex mutex;
    std::optional<HttpSettings> settings;
};

// Request threads may read the settings while the process exits, so the store
// is never destroyed.
Store& store() {
    static Store* s = new Store;
    return *s;
}

}  // namespace

HttpSettings HttpSettings::defaults() {
    HttpSettings s;
    // An empty variable counts as unset and keeps the system bundle path.
    if (auto file = runtime::Env::get(caFileVariable); file && !file->empty()) s.caFile = *file;
    return s;
}

HttpSettings HttpSettings::current() {
    Store& st = store();
    std::lock_guard<std::mutex> guard(st.mutex);
    // Filled lazily under the lock, so ORB_CA_FILE is read at the first current() call.
    if (!st.settings) st.settings = defaults();
    return *st.settings;
}

void HttpSettings::set(const HttpSettings& settings) {
    Store& st = store();
    std::lock_guard<std::mutex> guard(st.mutex);
    st.settings = settings;
}

namespace {

// Seconds as text or a number, to whole milliseconds; nullopt when not above 0.
std::optional<int> secondsToMs(const runtime::Dynamic& value) {
    double seconds = 0;
    if (value.isNumber()) {
        seconds = value.asFloat();
    } else if (value.isString() && !value.asString().empty()) {
        const std::string& text = value.asString();
        char* end = nullptr;
        seconds = std::strtod(text.c_str(), &end);
        // strtod accepts leading blanks, but any text after the number, as in "1.5s", gives
        // nullopt; "1.5" gives 1500 ms.
        if (end != text.c_str() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 24 * 3600) return std::nullopt;
    // Rounds up, so 0.0001 s becomes 1 ms rather than 0; the one-day bound keeps the result within
    // int, at most 86,400,000 ms.
    return static_cast<int>(std::ceil(seconds * 1000));
}

}  // namespace

void HttpSettings::configure(const runtime::Dynamic& parameters) {
    // Starts from the settings in force, so fields the parameters do not mention keep their
    // values; a bad timeout throws before set(), leaving the store unchanged even when caFile was
    // given.
    HttpSettings s = current();
    const runtime::Dynamic& file = parameters[caFileParameter];
    if (file.isString() && !file.asString().empty()) s.caFile = file.asString();
    const runtime::Dynamic& timeout = parameters[requestTimeoutParameter];
    if (!timeout.isNull()) {
        std::optional<int> ms = secondsToMs(timeout);
        if (!ms) {
            throw runtime::Exception(std::string(requestTimeoutParameter) +
                                     " must be a number of seconds above 0 (at most a day), not \"" +
                                     timeout.toString() + "\"");
        }
        s.requestTimeoutMs = *ms;
    }
    set(s);
}

std::vector<std::string> HttpSettings::parameterNames() { return {caFileParameter, requestTimeoutParameter}; }

}  // namespace hostkit::net
