/*
 * Maps the four border styles to their names and back by position in one name table, and registers
 * the enum under a runtime name.
 */
#include "orb/text/OrbTextBorderStyle.h"

#include <iterator>

#include "runtime/EnumType.h"
#include "runtime/Registration.h"

namespace orb::text {

namespace {
// The order must follow the enum values, since a value indexes this table: OUTLINE (2) gives
// "OUTLINE".
constexpr const char* kNames[] = {"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"};

}  // namespace

RUNTIME_REGISTRATION(orb_text_OrbTextBorderStyle) {
    runtime::EnumType::define("orb.text.OrbTextBorderStyle",
                              {{"NONE", 0}, {"SHADOW", 0}, {"OUTLINE", 0}, {"OUTLINE_FAST", 0}});
}

const char* orbTextBorderStyleName(OrbTextBorderStyle style) {
    const auto i = static_cast<unsigned>(style);
    // A value past the table gives an empty name rather than a read out of bounds.
    return i < std::size(kNames) ? kNames[i] : "";
}

std::string orbTextBorderStyleToString(OrbTextBorderStyle style) {
    std::string s = "OrbTextBorderStyle.";
    s += orbTextBorderStyleName(style);
    return s;
}

std::optional<OrbTextBorderStyle> orbTextBorderStyleFromName(std::string_view name) {
    // The match is exact and case-sensitive.
    for (unsigned i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<OrbTextBorderStyle>(i);
    return std::nullopt;
}

}  // namespace orb::text
