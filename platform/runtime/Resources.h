#pragma once
// Resources compiled into the program (see cmake/OrbResources.cmake), looked
// up by exact name. The bytes are the program's own: never copied, never freed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::Resources {

struct Entry {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};

// The resource's bytes, or nothing when no resource has that name.
std::optional<std::span<const std::uint8_t>> get(std::string_view name);
bool exists(std::string_view name);
std::vector<std::string> names();
// Adds resources at run time (tests, tools). The memory must outlive its use.
void add(std::string_view name, std::span<const std::uint8_t> bytes);

// Registers a generated table (ends at an entry whose name is null).
struct Registrar {
    explicit Registrar(const Entry* table);
};

}  // namespace runtime::Resources
