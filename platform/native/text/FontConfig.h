#pragma once
// Installed fonts through fontconfig: the device font names "_sans",
// "_serif" and "_typewriter" (and any family name) resolved to a font file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace native::text::FontConfig {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;  // the family fontconfig found
};

// The fontconfig family for a device font name: "_sans" is "sans-serif",
// "_serif" is "serif", "_typewriter" is "monospace"; other names unchanged.
std::string deviceFamily(const std::string& name);

// The installed face that fontconfig chooses for the family (after the
// device-name mapping), weight and slant; an unknown family gives the
// configuration's default face. Nothing when no font is installed at all.
// Results are cached per (name, bold, italic) for the whole process: the
// face found stays where the pointer points, and a name asked for again is
// answered from the cache without a copy.
const FontFile* match(std::string_view name, bool bold = false, bool italic = false);

// Every installed family (scalable faces), sorted, without duplicates.
std::vector<std::string> families();

}  // namespace native::text::FontConfig
