#include "hostkit/net/HttpSettings.h"

#include <mutex>
#include <optional>

#include "runtime/Env.h"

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
    if (auto file = runtime::Env::get(caFileVariable); file && !file->empty()) s.caFile = *file;
    return s;
}

HttpSettings HttpSettings::current() {
    Store& st = store();
    std::lock_guard<std::mutex> guard(st.mutex);
    if (!st.settings) st.settings = defaults();
    return *st.settings;
}

void HttpSettings::set(const HttpSettings& settings) {
    Store& st = store();
    std::lock_guard<std::mutex> guard(st.mutex);
    st.settings = settings;
}

void HttpSettings::configure(const runtime::Dynamic& parameters) {
    const runtime::Dynamic& file = parameters["caFile"];
    if (!file.isString() || file.asString().empty()) return;
    HttpSettings s = current();
    s.caFile = file.asString();
    set(s);
}

}  // namespace hostkit::net
