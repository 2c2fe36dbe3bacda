#pragma once
#include <optional>
#include <string>

namespace runtime::Env {

// The variable's value, or nothing when it is not set.
std::optional<std::string> get(const std::string& name);
void set(const std::string& name, const std::string& value);
void unset(const std::string& name);

}  // namespace runtime::Env
