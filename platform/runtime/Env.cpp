/*
 * Thin wrappers over the C environment calls: set always overwrites an existing value, and get
 * copies the value into a std::string.
 */
#include "runtime/Env.h"

#include <cstdlib>

namespace runtime::Env {

std::optional<std::string> get(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void set(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace runtime::Env
