/*
 * Keeps a table of compiled-in resource spans sorted by name, filled by Registrar from generated
 * tables and by add at run time. The table is built on first use and never freed, so registrars
 * that run in other units' static initialisers can reach it. std::less<> lets lookups take a
 * string_view without building a string.
 */
#include "runtime/Resources.h"

#include <map>

namespace runtime::Resources {

namespace {
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& table() {
    static auto* t = new std::map<std::string, std::span<const std::uint8_t>, std::less<>>();
    return *t;
}
}  // namespace

std::optional<std::span<const std::uint8_t>> get(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

bool exists(std::string_view name) { return table().count(name) != 0; }

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& e : table()) out.push_back(e.first);
    return out;
}

// A name added again replaces its earlier span.
void add(std::string_view name, std::span<const std::uint8_t> bytes) { table()[std::string(name)] = bytes; }

Registrar::Registrar(const Entry* e) {
    for (; e->name; ++e)
        add(e->name, std::span<const std::uint8_t>(e->begin, static_cast<std::size_t>(e->end - e->begin)));
}

}  // namespace runtime::Resources
