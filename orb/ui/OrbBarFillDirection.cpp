/*
 * Registers the fill directions with the runtime under their names and converts between a
 * direction and its name. Every conversion relies on the name table listing the names in the
 * enum's numeric order, so a direction's value indexes its name and a name's index is the
 * direction's value.
 */
#include "orb/ui/OrbBarFillDirection.h"

#include <iterator>

#include "runtime/EnumType.h"
#include "runtime/Registration.h"

namespace orb::ui {

namespace {

// Entry i is the name of the direction whose value is i, so reordering it would break both lookups
// and the registered enum.
constexpr const char* kNames[] = {"LEFT_TO_RIGHT",       "RIGHT_TO_LEFT",         "TOP_TO_BOTTOM",
                                  "BOTTOM_TO_TOP",       "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN",
                                  "VERTICAL_INSIDE_OUT", "VERTICAL_OUTSIDE_IN"};

}  // namespace

// Defines the runtime enum with the eight names in enum order.
RUNTIME_REGISTRATION(orb_ui_OrbBarFillDirection) {
    runtime::EnumType::define("orb.ui.OrbBarFillDirection", {{kNames[0]},
                                                             {kNames[1]},
                                                             {kNames[2]},
                                                             {kNames[3]},
                                                             {kNames[4]},
                                                             {kNames[5]},
                                                             {kNames[6]},
                                                             {kNames[7]}});
}

bool isHorizontal(OrbBarFillDirection direction) {
    switch (direction) {
        case OrbBarFillDirection::LEFT_TO_RIGHT:
        case OrbBarFillDirection::RIGHT_TO_LEFT:
        case OrbBarFillDirection::HORIZONTAL_INSIDE_OUT:
        case OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN:
            return true;
        // Any other value, including one outside the enum, counts as vertical.
        default:
            return false;
    }
}

const char* orbBarFillDirectionName(OrbBarFillDirection direction) {
    const auto i = static_cast<unsigned>(direction);
    // A value outside 0 to 7, possible through a cast, gives an empty string instead of reading
    // past the table.
    return i < std::size(kNames) ? kNames[i] : "";
}

std::optional<OrbBarFillDirection> orbBarFillDirectionFromName(std::string_view name) {
    // Exact, case-sensitive comparison in table order.
    for (unsigned i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<OrbBarFillDirection>(i);
    return std::nullopt;
}

}  // namespace orb::ui
