/*
 * Turns a collection type into a printable name: the kind in capitals, and USER with its text in
 * parentheses, so USER("walk") reads USER(walk).
 */
#include "orb/graphics/frames/OrbFrameCollectionType.h"

namespace orb::graphics::frames {

std::string OrbFrameCollectionType::toString() const {
    switch (kind) {
        case Kind::IMAGE:
            return "IMAGE";
        case Kind::TILES:
            return "TILES";
        case Kind::ATLAS:
            return "ATLAS";
        case Kind::FONT:
            return "FONT";
        case Kind::USER:
            return "USER(" + text + ")";
        case Kind::FILTER:
            return "FILTER";
    }
    // Reached only when kind holds a value outside the six enumerators.
    return "?";
}

}  // namespace orb::graphics::frames
